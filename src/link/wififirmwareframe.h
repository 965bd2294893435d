#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>

#include "link/doorbell.h"

namespace vexo {

// The 518-byte frame that carries one firmware block over Wi-Fi, outside the send ring:
//   [0] 0x5A  [1] 0xFF  [2] 253  [3] block high  [4] block low  [5..516] 512 image bytes
//   [517] low 8 bits of the sum of bytes 2..516
// Data positions beyond the end of the image hold 0xFF.
//
// The buffer is handed between the Wi-Fi parser (which fills it in answer to a block request)
// and the TCP sender (which sends it before any ring frame) by an atomic state, so neither ever
// touches it while the other does: empty -> filling (parser) -> pending -> sending (sender) ->
// empty. The buffer is fixed for the life of the process.
class WifiFirmwareFrame {
  public:
    static constexpr size_t kSize = 518;
    static constexpr size_t kBlockSize = 512;
    using Bytes = std::array<uint8_t, kSize>;

    // `senderBell` is the doorbell the TCP sender sleeps on (the TCP send ring's readable bell).
    explicit WifiFirmwareFrame(Doorbell& senderBell) : senderBell_(senderBell) {}

    // --- Parser side ---------------------------------------------------------------------

    // Builds the frame of `block` with `data` (at most 512 bytes; the rest is 0xFF) and marks it
    // pending for the sender. A frame still waiting to be sent is replaced (the processor asked
    // again); while the sender is sending, this waits for it to finish. Returns false, having
    // built nothing, when `stop` is requested meanwhile.
    bool publishBlock(uint16_t block, std::span<const uint8_t> data, std::stop_token stop = {});

    // Drops a frame that the sender has not taken yet. A frame being sent is not affected.
    void cancelPending() noexcept;

    // --- TCP sender side -----------------------------------------------------------------

    // The pending frame, now owned by the sender, or nullptr when none is pending.
    const Bytes* takePending() noexcept;
    // Ends the send of the frame from takePending(): with `retry` (the socket would block) it
    // becomes pending again, otherwise the buffer is free.
    void finishSend(bool retry) noexcept;

    // --- Any thread ----------------------------------------------------------------------
    bool pending() const noexcept { return state_.load() == State::Pending; }

  private:
    enum class State : uint8_t { Empty, Filling, Pending, Sending };

    Doorbell& senderBell_;
    Doorbell freed_;  // rung when the sender hands the buffer back
    std::atomic<State> state_{State::Empty};
    Bytes bytes_{};
};

}  // namespace vexo
