/*
 * Builds and checks the frames defined in the header: an 8-bit additive checksum over the payload,
 * framed with a length byte.
 */
#include "link/frame.h"

#include <algorithm>

namespace vexo {

uint8_t frameChecksum(std::span<const uint8_t> payload) {
    uint8_t sum = 0;
    // Sums wrap modulo 256: payload bytes 0xF0 and 0x20 add to 0x110, so the checksum is 0x10.
    for (uint8_t b : payload) sum = uint8_t(sum + b);
    return sum;
}

void buildUsbReport(std::span<const uint8_t> payload, UsbReport& report) {
    report[0] = 0;
    report[1] = uint8_t(payload.size());
    std::copy(payload.begin(), payload.end(), report.begin() + 2);
    report[2 + payload.size()] = frameChecksum(payload);
}

size_t buildTcpFrame(uint8_t start, std::span<const uint8_t> payload, std::span<uint8_t> out) {
    out[0] = start;
    out[1] = uint8_t(payload.size());
    std::copy(payload.begin(), payload.end(), out.begin() + 2);
    out[2 + payload.size()] = frameChecksum(payload);
    // Start byte, length byte and checksum add 3: a 5-byte payload gives an 8-byte frame.
    return payload.size() + 3;
}

std::optional<std::span<const uint8_t>> usbReportPayload(const UsbReport& report) {
    const size_t len = report[1];
    // The length is checked before the span is formed, so payload plus checksum stays within the
    // 65 bytes: 2 + 62 + 1 = 65.
    if (len == 0 || len > kUsbMaxPayload) return std::nullopt;
    const std::span<const uint8_t> payload(report.data() + 2, len);
    if (frameChecksum(payload) != report[2 + len]) return std::nullopt;
    return payload;
}

}  // namespace vexo
