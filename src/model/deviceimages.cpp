/*
 * Converts between the parameter model and byte images of the processor's two parameter blocks.
 * The equser helpers find each field by adding a field offset to the start of the channel's
 * record, and both the record layout and the record size differ between the first six channels and
 * the rest. For the first six channels, the delay and output byte sit in a header area instead.
 * The build functions write model values into an image the caller already holds, leaving every
 * other byte untouched. The apply functions read an image back, limit out-of-range values, store
 * them in the model and return a ModelChanges whose channel bitmasks and flags name what differed.
 */
#include "model/deviceimages.h"

#include <algorithm>
#include <cmath>

namespace vexo {

namespace equser {

// Layout of a front (CH1..CH6) and a rear (CH7..CH12) channel record. The rear record holds
// the delay and output byte itself and orders its crossover fields differently.
struct RecordLayout {
    // Byte offsets of each field from the start of a record.
    size_t bandFreq, bandGain, bandQ;
    size_t highPassType, lowCut, highPassSlope, lowPassType, highCut, lowPassSlope;
};
constexpr RecordLayout kFront = {0, 62, 124, 186, 187, 189, 190, 191, 193};
// Rear records begin with a two-byte delay and an output byte, so their band tables start 4 bytes
// later and their crossover fields are ordered differently.
constexpr RecordLayout kRear = {4, 66, 128, 190, 192, 191, 194, 196, 195};

// Channels 0..5 use the front layout; every other channel uses the rear one.
constexpr const RecordLayout& layout(int channel) { return channel < 6 ? kFront : kRear; }

// Example: channel 2 starts at 19 + 194 x 2 = 407, and channel 7 at 1183 + 198 x 1 = 1381.
size_t recordOffset(int channel) {
    return channel < 6 ? kFrontRecord + kFrontRecordSize * size_t(channel)
                       : kRearRecord + kRearRecordSize * size_t(channel - 6);
}
size_t delayOffset(int channel) {
    // Front delays are 16-bit pairs at bytes 0..11 (channel 3 at byte 6); a rear delay is the
    // first pair of its record.
    return channel < 6 ? 2 * size_t(channel) : recordOffset(channel);
}
size_t outputByteOffset(int channel) {
    // Front output bytes are 12..17, just before the master byte at 18; a rear output byte is the
    // third byte of its record.
    return channel < 6 ? 12 + size_t(channel) : recordOffset(channel) + 2;
}
size_t bandFreqOffset(int channel, int band) {
    // Each band value is a 16-bit pair, so band b sits 2 x b bytes into its table.
    return recordOffset(channel) + layout(channel).bandFreq + 2 * size_t(band);
}
size_t bandGainOffset(int channel, int band) {
    return recordOffset(channel) + layout(channel).bandGain + 2 * size_t(band);
}
size_t bandQOffset(int channel, int band) {
    return recordOffset(channel) + layout(channel).bandQ + 2 * size_t(band);
}
size_t highPassTypeOffset(int channel) {
    return recordOffset(channel) + layout(channel).highPassType;
}
size_t lowCutOffset(int channel) { return recordOffset(channel) + layout(channel).lowCut; }
size_t highPassSlopeOffset(int channel) {
    return recordOffset(channel) + layout(channel).highPassSlope;
}
size_t lowPassTypeOffset(int channel) {
    return recordOffset(channel) + layout(channel).lowPassType;
}
size_t highCutOffset(int channel) { return recordOffset(channel) + layout(channel).highCut; }
size_t lowPassSlopeOffset(int channel) {
    return recordOffset(channel) + layout(channel).lowPassSlope;
}

}  // namespace equser

namespace {

template <size_t N>
void put16(std::array<uint8_t, N>& image, size_t offset, uint32_t value) {
    // Big-endian; only the low 16 bits of value are stored.
    image[offset] = uint8_t(value >> 8);
    image[offset + 1] = uint8_t(value);
}

template <size_t N>
uint32_t get16(const std::array<uint8_t, N>& image, size_t offset) {
    return uint32_t(image[offset]) << 8 | image[offset + 1];
}

// Q x 100 as written to the processor, rounded so that every value it reports round-trips.
uint32_t encodeQ(double q) {
    // Example: Q 0.707 gives 70.7, which rounds to 71; the result is then limited to 0..65535.
    const long v = std::lround(q * 100.0);
    return uint32_t(std::clamp(v, 0L, 65535L));
}

// Stores `value` into `field`, recording `bit` in `changed` when it differs.
template <typename T, typename U>
void take(T& field, U value, uint16_t& changed, uint16_t bit) {
    // Both the comparison and the store use the value converted to the field's type.
    if (field != T(value)) {
        field = T(value);
        changed |= bit;
    }
}

}  // namespace

void buildEqUser(const ParameterModel& m, EqUserImage& image) {
    using namespace equser;
    for (int c = 0; c < kChannels; ++c) {
        put16(image, delayOffset(c), uint32_t(m.channelDelay[c]));
        // The low 7 bits of the output byte hold the attenuation, and bit 7 holds the channel's
        // phase-invert bit.
        uint8_t output = uint8_t(m.channelAtten[c]);
        if (m.phaseInvertMask & (1 << c)) output |= 0x80;
        image[outputByteOffset(c)] = output;
        for (int b = 0; b < kBands; ++b) {
            put16(image, bandFreqOffset(c, b), uint32_t(m.bandFreq[c][b]));
            put16(image, bandGainOffset(c, b), uint32_t(m.bandGain[c][b]));
            put16(image, bandQOffset(c, b), encodeQ(m.bandQ[c][b]));
        }
        // Filter types and slopes take one byte each, and cutoffs take a 16-bit pair.
        image[highPassTypeOffset(c)] = uint8_t(m.highPassType[c]);
        put16(image, lowCutOffset(c), uint32_t(m.lowCutFreq[c]));
        image[highPassSlopeOffset(c)] = uint8_t(m.highPassSlope[c]);
        image[lowPassTypeOffset(c)] = uint8_t(m.lowPassType[c]);
        put16(image, highCutOffset(c), uint32_t(m.highCutFreq[c]));
        image[lowPassSlopeOffset(c)] = uint8_t(m.lowPassSlope[c]);
    }
    image[kMaster] = uint8_t(m.masterAtten);
}

ModelChanges applyEqUser(const EqUserImage& image, ParameterModel& m) {
    using namespace equser;
    ModelChanges changes;
    for (int c = 0; c < kChannels; ++c) {
        // Bit c marks channel c in every per-field mask of changes.
        const uint16_t bit = uint16_t(1u << c);

        take(m.channelDelay[c], int32_t(get16(image, delayOffset(c))), changes.delay, bit);

        const uint8_t output = image[outputByteOffset(c)];
        const int32_t phase = (output & 0x80) ? (1 << c) : 0;
        if ((m.phaseInvertMask & (1 << c)) != phase) {
            m.phaseInvertMask = (m.phaseInvertMask & ~(1 << c)) | phase;
            changes.phase |= bit;
        }
        int atten = output & 0x7F;
        // A channel attenuation of 61..127 is read as 0, full level.
        if (atten > kAttenOff) atten = 0;
        const int32_t muteBefore = m.muteMask & muteBit(c);
        // The output also counts as changed when the channel's mute bit does not match whether the
        // new level is the off level.
        if (m.channelAtten[c] != atten || muteBefore != (atten == kAttenOff ? muteBit(c) : 0)) {
            changes.output |= bit;
        }
        // This is applied whether or not anything changed.
        setChannelAtten(m, c, atten);

        for (int b = 0; b < kBands; ++b) {
            const int32_t freq = std::clamp<int32_t>(int32_t(get16(image, bandFreqOffset(c, b))),
                                                     kMinFreq, kMaxFreq);
            take(m.bandFreq[c][b], freq, changes.bands, bit);
            const int32_t gain =
                std::min<int32_t>(int32_t(get16(image, bandGainOffset(c, b))), kGainCodeMax);
            take(m.bandGain[c][b], gain, changes.bands, bit);
            // Example: a raw value of 5 gives 0.05, which is raised to 0.1; a raw value of 71
            // gives 0.71.
            const double q = std::clamp(get16(image, bandQOffset(c, b)) / 100.0, 0.1, 10.0);
            take(m.bandQ[c][b], q, changes.bands, bit);
            // The Q index is recomputed from the stored Q every time and is never reported as a
            // change.
            m.bandQIndex[c][b] = qIndexFor(q);
        }

        // Filter types are limited to 0 or 1, and slopes to kSlopeOff.
        take(m.highPassType[c], std::min<int32_t>(image[highPassTypeOffset(c)], 1),
             changes.crossover, bit);
        take(m.lowPassType[c], std::min<int32_t>(image[lowPassTypeOffset(c)], 1), changes.crossover,
             bit);
        take(m.highPassSlope[c], std::min<int32_t>(image[highPassSlopeOffset(c)], kSlopeOff),
             changes.crossover, bit);
        take(m.lowPassSlope[c], std::min<int32_t>(image[lowPassSlopeOffset(c)], kSlopeOff),
             changes.crossover, bit);
        take(m.lowCutFreq[c],
             std::clamp<int32_t>(int32_t(get16(image, lowCutOffset(c))), kMinFreq, kMaxFreq),
             changes.crossover, bit);
        take(m.highCutFreq[c],
             std::clamp<int32_t>(int32_t(get16(image, highCutOffset(c))), kMinFreq, kMaxFreq),
             changes.crossover, bit);
    }

    // The master takes an out-of-range value as 60 (silent), unlike the channels.
    const int master = std::min<int>(image[kMaster], kAttenOff);
    const bool masterMuteBefore = (m.muteMask & kMasterMuteBit) != 0;
    // Like a channel, the master counts as changed when its level differs or its mute bit does not
    // match whether the level is the off level.
    changes.master = m.masterAtten != master || masterMuteBefore != (master == kAttenOff);
    setMasterAtten(m, master);
    return changes;
}

void buildEqUser2(const ParameterModel& m, EqUser2Image& image) {
    using namespace equser2;
    for (int c = 0; c < kChannels; ++c) {
        // Only the low 24 bits of each routing mask are written, as three big-endian bytes at 3 x
        // channel.
        const uint32_t mask = m.routingMask[c];
        const size_t at = routingOffset(c);
        image[at] = uint8_t(mask >> 16);
        image[at + 1] = uint8_t(mask >> 8);
        image[at + 2] = uint8_t(mask);
    }
    uint8_t& mix = image[kHighLevelMix];
    // A volume of 0..60 replaces the whole byte, which clears bit 7 before the switch sets it
    // again.
    if (m.highLevelMixVolume >= 0 && m.highLevelMixVolume <= kAttenOff) {
        mix = uint8_t(m.highLevelMixVolume);
    } else {
        // A volume outside 0..60 (as some processors report it) keeps its bits 0..6; bit 7
        // still follows the switch, so turning the mix off always reaches the processor.
        mix &= 0x7F;
    }
    if (m.highLevelMixOn) mix |= 0x80;
    for (int c = 0; c < kChannels; ++c) {
        for (int j = 0; j < kInputs; ++j) {
            // Each channel has 16 bytes of input volumes, starting at byte 50.
            image[inputVolumeOffset(c, j)] = uint8_t(m.inputVolume[c][j]);
        }
    }
}

ModelChanges applyEqUser2(const EqUser2Image& image, ParameterModel& m) {
    using namespace equser2;
    ModelChanges changes;
    for (int c = 0; c < kChannels; ++c) {
        const size_t at = routingOffset(c);
        const uint32_t mask =
            uint32_t(image[at]) << 16 | uint32_t(image[at + 1]) << 8 | image[at + 2];
        take(m.routingMask[c], mask, changes.routing, uint16_t(1u << c));
    }
    const uint8_t mix = image[kHighLevelMix];
    const bool on = (mix & 0x80) != 0;
    if (on != m.highLevelMixOn) {
        m.highLevelMixOn = on;
        changes.highLevelMix = true;
    }
    // The volume is taken as 0..127 with no limit, so a value above 60 stays in the model, and
    // buildEqUser2 later keeps its bits.
    if (m.highLevelMixVolume != (mix & 0x7F)) {
        m.highLevelMixVolume = mix & 0x7F;
        changes.highLevelMix = true;
    }
    for (int c = 0; c < kChannels; ++c) {
        for (int j = 0; j < kInputs; ++j) {
            // Input volumes are stored as read, 0..255, and any change sets a single flag rather
            // than a per-channel bit.
            const int32_t v = image[inputVolumeOffset(c, j)];
            if (m.inputVolume[c][j] != v) {
                m.inputVolume[c][j] = v;
                changes.inputVolumes = true;
            }
        }
    }
    return changes;
}

}  // namespace vexo
