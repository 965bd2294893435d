/*
 * Advances the receive state machine by one byte: the length goes to slot byte 0 and the payload
 * bytes after it, while an 8-bit running sum is kept for the byte after the payload.
 */
#include "link/tcpframeassembler.h"

#include "link/frame.h"

namespace vexo {

bool TcpFrameAssembler::feed(uint8_t byte) noexcept {
    switch (phase_) {
        case Phase::WaitStart:
            if (byte == kTcpStartFromDevice) phase_ = Phase::Length;
            return false;
        case Phase::Length:
            if (byte == 0 || byte > kReplyMaxPayload) {
                phase_ = Phase::WaitStart;
                return false;
            }
            frame_[0] = byte;
            rxPos_ = 1;
            rxSum_ = 0;
            phase_ = Phase::Payload;
            return false;
        case Phase::Payload:
            frame_[rxPos_] = byte;
            rxSum_ = uint8_t(rxSum_ + byte);
            // Checked before the increment: with length 3, the byte stored at position 3 is the
            // last payload byte.
            if (rxPos_ == frame_[0]) phase_ = Phase::Checksum;
            ++rxPos_;
            return false;
        case Phase::Checksum:
            phase_ = Phase::WaitStart;
            return byte == rxSum_;
    }
    return false;
}

}  // namespace vexo
