#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vexo {

// Frames on the two transports.
//
// USB HID report, both directions, always 65 bytes:
//   [0] report number 0, [1] len 1..62, [2 .. 1+len] payload, [2+len] checksum, rest unused.
// TCP frame to the processor:   0x5A, len 1..131, payload, checksum  (len + 3 bytes)
// TCP frame from the processor: 0xA5, len 1..62,  payload, checksum
// The checksum is the low 8 bits of the sum of the payload bytes.

inline constexpr size_t kUsbReportSize = 65;
inline constexpr size_t kUsbMaxPayload = 62;
inline constexpr size_t kTcpMaxPayload = 131;   // towards the processor
inline constexpr size_t kReplyMaxPayload = 62;  // from the processor, both transports
inline constexpr size_t kTcpFrameMaxSize = kTcpMaxPayload + 3;  // 134
inline constexpr uint8_t kTcpStartToDevice = 0x5A;
inline constexpr uint8_t kTcpStartFromDevice = 0xA5;

using UsbReport = std::array<uint8_t, kUsbReportSize>;

// Low 8 bits of the sum of `payload`.
uint8_t frameChecksum(std::span<const uint8_t> payload);

// Writes report number, length, payload and checksum into `report`; bytes after the checksum
// are left as they were. Requires 1 <= payload.size() <= 62.
void buildUsbReport(std::span<const uint8_t> payload, UsbReport& report);

// Writes a TCP frame starting with `start` into `out` and returns its size (payload + 3).
// Requires out.size() >= payload.size() + 3 and payload.size() <= 255.
size_t buildTcpFrame(uint8_t start, std::span<const uint8_t> payload, std::span<uint8_t> out);

// The payload of a received USB report, or nothing when its length byte is 0 or above 62 or
// its checksum does not match.
std::optional<std::span<const uint8_t>> usbReportPayload(const UsbReport& report);

}  // namespace vexo
