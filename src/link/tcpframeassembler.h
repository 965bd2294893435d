#pragma once

#include <cstdint>
#include <span>

#include "link/rings.h"

namespace vexo {

// The receive state machine of the Wi-Fi link: turns the processor's byte stream into verified
// frames (A5, len 1..62, payload, checksum).
//
//   phase 0: 0xA5 starts a frame, any other byte is dropped;
//   phase 1: 1..62 is the payload length; 0 or above 62 returns to phase 0;
//   phase 2: payload bytes, summed;
//   phase 3: a byte equal to the sum completes the frame; in any case back to phase 0.
//
// There is no timeout between bytes: a frame cut short is completed by whatever bytes arrive
// next, and its checksum normally fails. One thread (the TCP receive thread) owns an instance.
class TcpFrameAssembler {
  public:
    enum class Phase : uint8_t { WaitStart = 0, Length = 1, Payload = 2, Checksum = 3 };

    // Takes one byte. Returns true when it completed a frame with a matching checksum; the
    // frame is then in frame() until the next call.
    bool feed(uint8_t byte) noexcept;

    // The last completed frame in the layout of a TcpReceiveRing slot: byte 0 = payload
    // length 1..62, bytes 1..length = payload (the start byte and checksum are not kept).
    const TcpReceiveSlot& frame() const noexcept { return frame_; }
    std::span<const uint8_t> frameBytes() const noexcept {
        return std::span<const uint8_t>(frame_).first(size_t(frame_[0]) + 1);
    }

    Phase phase() const noexcept { return phase_; }

  private:
    Phase phase_ = Phase::WaitStart;
    uint8_t rxPos_ = 1;  // next payload position in frame_, from 1
    uint8_t rxSum_ = 0;  // 8-bit running sum of the payload
    TcpReceiveSlot frame_{};
};

}  // namespace vexo
