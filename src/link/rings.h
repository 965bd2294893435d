#pragma once

#include <array>
#include <cstdint>

#include "link/frame.h"
#include "link/spscring.h"

namespace vexo {

// The four 50-slot rings between the user interface, the link threads and the parsers.

inline constexpr uint32_t kRingSlots = 50;

// One TCP frame towards the processor. length = frame bytes to send (payload + 3); 0 means the
// slot holds nothing to send and the sender only advances past it.
struct TcpSendSlot {
    uint32_t length = 0;
    std::array<uint8_t, kTcpFrameMaxSize> bytes{};
};

// One verified frame from the processor: byte 0 = payload length 1..62, then the payload.
inline constexpr size_t kTcpReceiveSlotSize = 1 + kReplyMaxPayload;  // 63
using TcpReceiveSlot = std::array<uint8_t, kTcpReceiveSlotSize>;

// sendCommand -> HID writer thread: complete 65-byte reports.
using HidSendRing = SpscRing<UsbReport, kRingSlots>;
// HID reader thread -> USB parser: reports exactly as the device delivered them.
using HidReceiveRing = SpscRing<UsbReport, kRingSlots>;
// sendCommand -> TCP sender thread.
using TcpSendRing = SpscRing<TcpSendSlot, kRingSlots>;
// TCP receive thread -> Wi-Fi parser.
using TcpReceiveRing = SpscRing<TcpReceiveSlot, kRingSlots>;

}  // namespace vexo
