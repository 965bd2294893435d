#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vexo::sim {

inline constexpr size_t kFirmwareVersionSize = 14;
inline constexpr size_t kMediaVersionSize = 11;
using FirmwareVersion = std::array<uint8_t, kFirmwareVersionSize>;
using MediaVersion = std::array<uint8_t, kMediaVersionSize>;

// The processor model that the console derives from a firmware version text: character 2 'A'
// gives 5 when character 1 is '4', else 3; 'G' gives 4, '8' gives 1, '6' gives 0, anything
// else 2. Any thread.
int deviceModelForVersion(const FirmwareVersion& version);

// A firmware version text from which the console derives `deviceModel`; nothing when the
// model is outside 0..5. Any thread.
std::optional<FirmwareVersion> versionTextForModel(int deviceModel);

// `text` as a zero-padded 14-byte version field; nothing when it is longer than 14 bytes.
std::optional<FirmwareVersion> firmwareVersionText(std::string_view text);

// The media version text the simulator reports.
MediaVersion defaultMediaVersion();

// A version field as text, up to its first zero byte.
std::string_view versionString(std::span<const uint8_t> field);

}  // namespace vexo::sim
