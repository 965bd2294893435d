/*
 * Turns the console's TCP byte stream into checked payloads with a four-phase state machine
 * (start, length, payload, checksum) whose state carries over between feed() calls, so a frame may
 * be split across any number of reads. Good payloads go to the caller's callback in stream order;
 * bad length bytes and wrong checksums are counted and reported, and the parser then hunts for the
 * next start byte.
 */
#include "sim/tcpframeparser.h"

#include "link/frame.h"

namespace vexo::sim {

uint32_t TcpFrameParser::feed(std::span<const uint8_t> bytes, const OnPayload& onPayload,
                              const OnBadFrame& onBadFrame) {
    uint32_t bad = 0;
    // Counts the bad frame for this call's return value and notifies the caller in the same stream
    // position.
    const auto badFrame = [&] {
        ++bad;
        if (onBadFrame) onBadFrame();
    };
    for (uint8_t b : bytes) {
        switch (phase_) {
            case Phase::Start:
                if (b == kStart) phase_ = Phase::Length;
                break;
            case Phase::Length:
                // The firmware marker takes priority over the normal length range, so 0xFF always
                // means a 515-byte payload.
                if (b == kFirmwareMarker) {
                    expected_ = kFirmwarePayloadSize;
                } else if (b >= 1 && b <= kTcpMaxPayload) {
                    expected_ = b;
                } else {
                    badFrame();
                    phase_ = Phase::Start;
                    break;
                }
                payload_.clear();
                sum_ = 0;
                phase_ = Phase::Payload;
                break;
            case Phase::Payload:
                payload_.push_back(b);
                // Wraps modulo 256, e.g. payload bytes 0x80 and 0x90 sum to 0x10.
                sum_ = uint8_t(sum_ + b);
                if (payload_.size() == expected_) phase_ = Phase::Checksum;
                break;
            case Phase::Checksum:
                // The phase is reset before the callback runs, so a stop from onPayload still
                // leaves the parser ready for the next frame.
                phase_ = Phase::Start;
                if (b != sum_) {
                    badFrame();
                } else if (!onPayload(payload_)) {
                    return bad;
                }
                break;
        }
    }
    return bad;
}

void TcpFrameParser::reset() {
    phase_ = Phase::Start;
    payload_.clear();
}

}  // namespace vexo::sim
