#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vexo::sim {

// Cuts the console's TCP byte stream into payloads: 0x5A, len 1..131, payload, checksum; and
// the firmware frame 0x5A, 0xFF, then 515 payload bytes (253, block high, block low, 512 image
// bytes) and the checksum of those 515. Bytes before a start byte are skipped; a frame with
// a length byte of 0 or 132..254, or a wrong checksum, is a bad frame and parsing goes on
// with the next byte. Used by one thread at a time.
class TcpFrameParser {
  public:
    static constexpr uint8_t kStart = 0x5A;
    static constexpr uint8_t kFirmwareMarker = 0xFF;
    static constexpr size_t kFirmwarePayloadSize = 515;

    // Called with each good payload; returning false stops the parse and drops the bytes
    // left in this call.
    using OnPayload = std::function<bool(std::span<const uint8_t>)>;

    using OnBadFrame = std::function<void()>;

    // Parses `bytes`, which continue the bytes of the previous call, calling `onPayload` and
    // `onBadFrame` (when given) in stream order. Returns the number of bad frames in this call.
    uint32_t feed(std::span<const uint8_t> bytes, const OnPayload& onPayload,
                  const OnBadFrame& onBadFrame = {});

    // Forgets a frame begun but not completed (a new connection).
    void reset();

  private:
    enum class Phase { Start, Length, Payload, Checksum };
    Phase phase_ = Phase::Start;
    size_t expected_ = 0;
    uint8_t sum_ = 0;
    std::vector<uint8_t> payload_;
};

}  // namespace vexo::sim
