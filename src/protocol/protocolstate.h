#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "protocol/atomicbytes.h"

namespace vexo {

inline constexpr int kSlots = 7;         // preset slots 0..6 on the processor
inline constexpr size_t kNameSize = 20;  // name fields exchanged with the processor
inline constexpr size_t kFirmwareVersionSize = 14;
inline constexpr size_t kMediaVersionSize = 11;

using NameText = AtomicBytes<kNameSize>;

enum class ReadbackState : int { Idle, Requested };

// What the processor has told the console, shared between the parser threads (which fill it)
// and the user-interface thread (which shows it and sends some of it back). Every field is an
// atomic; the parsers publish a text before the flag that announces it.
struct ProtocolState {
    std::atomic<bool> deviceInfoReceived{false};    // a DeviceInfoReply since the link came up
    std::atomic<bool> mediaVersionReceived{false};  // a MediaVersionReply since the link came up
    AtomicBytes<kFirmwareVersionSize> firmwareVersion;  // ANSI, shown up to its first zero
    AtomicBytes<kMediaVersionSize> mediaVersion;        // ANSI
    std::atomic<int32_t> reportedSaveSlot{0};   // 0..7, shown as "SaveMode: %i" with value + 1
    std::atomic<int32_t> currentSlot{0};        // 0..7, also the slot of save and load commands
    std::atomic<uint8_t> configurationByte{0};  // bit 0 no-signal mute, bit 6 no AUX3/AUX4
    std::atomic<bool> noSignalMute{false};      // bit 0 of configurationByte as last reported
    std::array<NameText, kSlots> slotNames;     // slots 0..6
    std::array<NameText, 12> channelNames;      // CH1..CH12
    std::atomic<int32_t> readbackWatchdog{0};   // 100 ms ticks since the last EqUser packet
    std::atomic<ReadbackState> readbackState{ReadbackState::Idle};
    std::atomic<bool> followUpSent{false};  // FollowUpRequest sent in this automatic read-back
};

}  // namespace vexo
