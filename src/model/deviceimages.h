#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/modelchanges.h"
#include "model/parametermodel.h"

namespace vexo {

// Byte images of the processor's two parameter blocks. 16- and 24-bit fields are big-endian.
inline constexpr size_t kEqUserSize = 2371;
inline constexpr size_t kEqUser2Size = 405;
using EqUserImage = std::array<uint8_t, kEqUserSize>;
using EqUser2Image = std::array<uint8_t, kEqUser2Size>;

// Byte positions of EqUser, for the few callers (tests, the simulator) that address fields.
namespace equser {
inline constexpr size_t kFrontRecord = 19;  // CH1..CH6 records of 194 bytes
inline constexpr size_t kFrontRecordSize = 194;
inline constexpr size_t kRearRecord = 1183;  // CH7..CH12 records of 198 bytes
inline constexpr size_t kRearRecordSize = 198;
inline constexpr size_t kMaster = 18;
size_t recordOffset(int channel);
size_t delayOffset(int channel);
size_t outputByteOffset(int channel);
size_t bandFreqOffset(int channel, int band);
size_t bandGainOffset(int channel, int band);
size_t bandQOffset(int channel, int band);
size_t highPassTypeOffset(int channel);
size_t lowCutOffset(int channel);
size_t highPassSlopeOffset(int channel);
size_t lowPassTypeOffset(int channel);
size_t highCutOffset(int channel);
size_t lowPassSlopeOffset(int channel);
}  // namespace equser

namespace equser2 {
inline constexpr size_t kHighLevelMix = 48;
constexpr size_t routingOffset(int channel) { return 3 * size_t(channel); }
constexpr size_t inputVolumeOffset(int channel, int column) {
    return 50 + 16 * size_t(channel) + size_t(column);
}
}  // namespace equser2

// Writes every modelled field of EqUser from the model; reserved bytes are left as they are.
// Q is written as Q x 100 rounded to the nearest integer.
void buildEqUser(const ParameterModel& m, EqUserImage& image);

// Reads every modelled field of EqUser into the model, limiting out-of-range values, and
// reports the channels and fields whose values changed.
ModelChanges applyEqUser(const EqUserImage& image, ParameterModel& m);

// Writes the routing masks, the high-level mix byte and the input volumes of EqUser2.
void buildEqUser2(const ParameterModel& m, EqUser2Image& image);

// Reads the routing masks, the high-level mix and the input volumes of EqUser2 as they come.
ModelChanges applyEqUser2(const EqUser2Image& image, ParameterModel& m);

}  // namespace vexo
