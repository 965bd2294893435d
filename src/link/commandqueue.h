#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "link/linkstate.h"
#include "link/rings.h"

namespace vexo {

// What became of a command handed to sendCommand.
enum class SendResult {
    Queued,            // in the send ring of the chosen transport
    DroppedByUpgrade,  // code 1..28 while a firmware upgrade runs: dropped silently
    TooLongForUsb,     // more than 62 bytes while USB is connected: dropped
    TooLongForTcp,     // more than 131 bytes towards the Wi-Fi ring: dropped
    RingFull,          // the ring already holds 49 unsent frames: refused, nothing overwritten
    Refused,           // the builder refused its arguments (or an empty payload): nothing built
};

// The single entry point through which every command towards the processor is queued.
class CommandQueue {
  public:
    CommandQueue(const LinkState& link, HidSendRing& usb, TcpSendRing& tcp)
        : link_(link), usb_(usb), tcp_(tcp) {}

    // Frames `payload` (command byte first) for the transport in use and queues it:
    //  1. USB report into HidSendRing when usbConnected is set, otherwise a TCP frame into
    //     TcpSendRing, even while no link is up (it waits there for the Wi-Fi link);
    //  2. while upgradeActive is set, a command code of 28 or less is dropped;
    //  3. a payload above 62 bytes (USB) or 131 bytes (TCP) is dropped;
    //  4. the frame is written into the slot at the write index and published.
    // Returns what happened; the caller decides what to show. An empty payload is Refused.
    // Never allocates and never blocks. Any thread: the user interface normally, a parser
    // thread during a firmware upgrade; producers are serialised by a small gate, so the
    // moment an upgrade starts cannot let two threads fill the same slot.
    SendResult sendCommand(std::span<const uint8_t> payload) noexcept;

  private:
    SendResult queue(std::span<const uint8_t> payload) noexcept;

    const LinkState& link_;
    HidSendRing& usb_;
    TcpSendRing& tcp_;
    std::atomic_flag producing_;
};

}  // namespace vexo
