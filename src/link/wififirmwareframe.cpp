/*
 * Hands the single firmware-block frame between the Wi-Fi parser and the TCP sender through a
 * four-state atomic handshake. The parser claims the buffer by compare-exchange, fills it, marks
 * it pending and rings the sender's bell. The sender takes it, sends it and returns it through
 * finishSend, which rings freed_ for a parser waiting to publish.
 */
#include "link/wififirmwareframe.h"

#include <algorithm>

#include "link/frame.h"

namespace vexo {

namespace {
constexpr uint8_t kFirmwareBlockCode = 253;
constexpr size_t kDataOffset = 5;
}  // namespace

bool WifiFirmwareFrame::publishBlock(uint16_t block, std::span<const uint8_t> data,
                                     std::stop_token stop) {
    for (;;) {
        // The ticket is taken before the state is read, so a ring that lands between the load and
        // the wait is not missed.
        const uint32_t ticket = freed_.ticket();
        State s = state_.load(std::memory_order_acquire);
        if (s == State::Empty || s == State::Pending) {
            if (state_.compare_exchange_strong(s, State::Filling, std::memory_order_acq_rel)) {
                break;
            }
            continue;
        }
        // Filling or Sending: sleep until the buffer is handed back, or give up on stop.
        if (!freed_.wait(ticket, stop)) return false;
    }
    bytes_[0] = kTcpStartToDevice;
    bytes_[1] = 0xFF;
    bytes_[2] = kFirmwareBlockCode;
    bytes_[3] = uint8_t(block >> 8);
    bytes_[4] = uint8_t(block);
    const size_t n = std::min(data.size(), kBlockSize);
    std::copy_n(data.begin(), n, bytes_.begin() + kDataOffset);
    // Example: 300 data bytes fill positions 5..304, and 305..516 become 0xFF; end() - 1 keeps the
    // checksum byte out.
    std::fill(bytes_.begin() + kDataOffset + ptrdiff_t(n), bytes_.end() - 1, uint8_t(0xFF));
    // kSize - 3 bytes starting at index 2 cover bytes 2..516.
    bytes_[kSize - 1] = frameChecksum(std::span<const uint8_t>(bytes_).subspan(2, kSize - 3));
    // Release ordering makes the finished bytes visible to the sender's acquire in takePending.
    state_.store(State::Pending, std::memory_order_release);
    senderBell_.ring();
    return true;
}

void WifiFirmwareFrame::cancelPending() noexcept {
    State s = State::Pending;
    // Only a Pending frame is dropped; Filling and Sending stay as they are.
    if (state_.compare_exchange_strong(s, State::Empty, std::memory_order_acq_rel)) {
        freed_.ring();
    }
}

const WifiFirmwareFrame::Bytes* WifiFirmwareFrame::takePending() noexcept {
    State s = State::Pending;
    if (!state_.compare_exchange_strong(s, State::Sending, std::memory_order_acq_rel)) {
        return nullptr;
    }
    return &bytes_;
}

void WifiFirmwareFrame::finishSend(bool retry) noexcept {
    state_.store(retry ? State::Pending : State::Empty, std::memory_order_release);
    freed_.ring();
}

}  // namespace vexo
