#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "sim/simstate.h"
#include "sim/simversion.h"

namespace vexo::sim {

// The transport a payload came over. It decides the firmware block size (56 bytes in a USB
// report, 512 in the Wi-Fi firmware frame) and how the processor announces upgrade mode.
enum class Link { Usb, Wifi };

// How the processor tells a USB console that it is ready for a firmware: an UpgradeModeNotice
// on the same link, or by disappearing and reappearing with the upgrade product number.
enum class UsbUpgradeAnnounce { Notice, Replug };

using Payload = std::vector<uint8_t>;

// What the processor does in answer to one payload.
struct Answer {
    std::vector<Payload> replies;  // in the order they go out
    // The processor restarts after this answer: the USB device disappears and reappears with
    // the product number of its new mode, a Wi-Fi connection is closed.
    bool restart = false;
};

struct SimConfig {
    FirmwareVersion firmwareVersion = *versionTextForModel(5);
    MediaVersion mediaVersion = defaultMediaVersion();
    bool noAux34 = false;  // configuration bit 6, and the default routing without AUX3/AUX4
    UsbUpgradeAnnounce usbUpgradeAnnounce = UsbUpgradeAnnounce::Notice;
    bool startInUpgradeMode = false;  // as after an interrupted upgrade
};

// The simulated processor: its state and its side of the protocol, independent of the
// transport. It never trusts the console: a payload with an unknown code, a wrong length or
// an out-of-range field is counted and changes nothing. Every member may be called from any
// thread; one mutex guards the state.
class SimProcessor {
  public:
    static constexpr size_t kUsbBlockSize = 56;
    static constexpr size_t kWifiBlockSize = 512;
    static constexpr uint32_t kMaxBlocks = 65535;  // block 65535 would read as the end (255, 255)

    explicit SimProcessor(SimConfig config = {});

    // Handles one payload (command code first) as received over `link` and returns the replies
    // to send. A refused or unknown payload gives no reply.
    Answer handle(std::span<const uint8_t> payload, Link link);

    // Counts a frame that failed its length or checksum check on a transport.
    void noteBadFrame();

    // A copy of the whole state.
    SimState snapshot() const;

    // Waits until `condition` holds for the state (checked after every change) or `timeout`
    // passes; returns whether it held.
    bool waitFor(const std::function<bool(const SimState&)>& condition,
                 std::chrono::milliseconds timeout) const;

    // Whether the processor is in firmware-upgrade mode (its USB product number then is 22607).
    bool inUpgradeMode() const;

    // The model the console derives from the version text.
    int deviceModel() const;

    const SimConfig& config() const { return config_; }

  private:
    bool handleLocked(std::span<const uint8_t> p, Link link, Answer& answer);
    void factoryResetLocked();
    void appendReadback(Answer& answer) const;
    void appendReadback2(Answer& answer) const;
    void appendNames(Answer& answer) const;
    bool writeChunk(std::span<const uint8_t> p, std::span<uint8_t> image);
    bool startUpgrade(std::span<const uint8_t> p, Link link, Answer& answer);
    bool takeBlock(std::span<const uint8_t> p, Answer& answer);
    bool takeChecksum(std::span<const uint8_t> p, Answer& answer);

    const SimConfig config_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    SimState state_;
    size_t blockSize_ = kUsbBlockSize;  // of the transfer under way
};

}  // namespace vexo::sim
