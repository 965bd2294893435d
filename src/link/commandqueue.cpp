#include "link/commandqueue.h"

#include <thread>

namespace vexo {

namespace {

constexpr uint8_t kLastOrdinaryCode = 28;

// Holds the producer role of the send rings for one command. Uncontended it costs one atomic
// exchange; it is contended only in the instant an upgrade starts on a parser thread.
class ProducerTurn {
  public:
    explicit ProducerTurn(std::atomic_flag& flag) : flag_(flag) {
        while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~ProducerTurn() { flag_.clear(std::memory_order_release); }
    ProducerTurn(const ProducerTurn&) = delete;
    ProducerTurn& operator=(const ProducerTurn&) = delete;

  private:
    std::atomic_flag& flag_;
};

}  // namespace

SendResult CommandQueue::sendCommand(std::span<const uint8_t> payload) noexcept {
    if (payload.empty()) return SendResult::Refused;
    ProducerTurn turn(producing_);
    return queue(payload);
}

SendResult CommandQueue::queue(std::span<const uint8_t> payload) noexcept {
    const bool usb = link_.usbConnected();
    if (link_.upgradeActive() && payload[0] <= kLastOrdinaryCode) {
        return SendResult::DroppedByUpgrade;
    }
    if (usb) {
        if (payload.size() > kUsbMaxPayload) return SendResult::TooLongForUsb;
        UsbReport* slot = usb_.claim();
        if (slot == nullptr) return SendResult::RingFull;
        buildUsbReport(payload, *slot);
        usb_.publish();
        return SendResult::Queued;
    }
    if (payload.size() > kTcpMaxPayload) return SendResult::TooLongForTcp;
    TcpSendSlot* slot = tcp_.claim();
    if (slot == nullptr) return SendResult::RingFull;
    slot->length = uint32_t(buildTcpFrame(kTcpStartToDevice, payload, slot->bytes));
    tcp_.publish();
    return SendResult::Queued;
}

}  // namespace vexo
