/*
 * Free functions that read and write a ParameterModel: they work out which channels a change
 * reaches, keep each attenuation in step with its mute bit, map a Q value to its stepping index,
 * and restore defaults. setChannelAtten and setMasterAtten are the writers that keep mute bits
 * consistent; setAttenFromLoadedData validates and then delegates to setChannelAtten.
 * resetToDefaults ends with applyDefaultRouting, whose masks come from per-model tables chosen by
 * deviceModel and aux34Absent, and it returns a change record that repaints everything.
 */
#include "model/parametermodel.h"

#include <algorithm>

namespace vexo {

// Models 3 and 5 share the ten-channel count; every unlisted model number, including 2, 4 and
// out-of-range values, counts as twelve.
int channelCount(int deviceModel) {
    switch (deviceModel) {
        case 0:
            return 6;
        case 1:
            return 8;
        case 3:
        case 5:
            return 10;
        default:
            return 12;
    }
}

bool isBridged(const ParameterModel& m, int channel) {
    return m.bridgeMode[bridgePairOf(channel)] == 1;
}

ChannelSet linkedChannels(const ParameterModel& m, int channel) {
    const uint32_t bit = 1u << channel;
    // Groups are scanned from 0, so a channel listed in several groups takes the lowest-numbered
    // one, and group bits above CH12 are masked off.
    for (int g = 0; g < kLinkGroups; ++g) {
        if (uint32_t(m.linkGroupMask[g]) & bit) {
            return ChannelSet(uint16_t(m.linkGroupMask[g] & 0x0FFF));
        }
    }
    // The CH1-CH4 link covers only channels 0..3 and only modes 1..4; any other mode value counts
    // as off.
    if (m.quadLinkMode >= 1 && m.quadLinkMode <= 4 && channel <= 3) {
        return ChannelSet(0x000F);
    }
    if (isBridged(m, channel)) {
        // Example: channel 5 lies in pair 2, so with that pair bridged the set is 0x3 << 4 = 0x30,
        // channels 4 and 5.
        return ChannelSet(uint16_t(0x3u << (2 * bridgePairOf(channel))));
    }
    return ChannelSet::of(channel);
}

void setChannelAtten(ParameterModel& m, int channel, int atten) {
    m.channelAtten[channel] = atten;
    // For channel 6 (CH7) the mute bit is bit 7, 0x80, because bit 6 belongs to the master.
    if (atten == kAttenOff) {
        m.muteMask |= muteBit(channel);
    } else {
        m.muteMask &= ~muteBit(channel);
    }
}

void setMasterAtten(ParameterModel& m, int atten) {
    m.masterAtten = atten;
    if (atten == kAttenOff) {
        m.muteMask |= kMasterMuteBit;
    } else {
        m.muteMask &= ~kMasterMuteBit;
    }
}

bool setAttenFromLoadedData(ParameterModel& m, int channel, int value) {
    // Bounds are inclusive, so 60 is taken and mutes the channel, while -1 or 61 leaves the model
    // untouched.
    if (value < 0 || value > kAttenOff) {
        return false;
    }
    setChannelAtten(m, channel, value);
    return true;
}

int qIndexFor(double q) {
    // The first entry not below q wins: 1.43 lands on 1.45 at index 51, 4.32 on 87, anything under
    // 0.10 on 0, and anything above 10.0 falls past the end and is clamped to 111.
    const auto it = std::lower_bound(QTable.begin(), QTable.end(), q);
    return it == QTable.end() ? kQIndexCount - 1 : int(it - QTable.begin());
}

void setBandQ(ParameterModel& m, int channel, int band, double q) {
    m.bandQ[channel][band] = q;
    m.bandQIndex[channel][band] = qIndexFor(q);
}

namespace {

// Default routing masks by layout column; see applyDefaultRouting.
struct RoutingDefault {
    uint32_t normal;
    uint32_t withoutAux34;
};
using RoutingColumn = std::array<RoutingDefault, kChannels>;

constexpr RoutingDefault same(uint32_t v) { return {v, v}; }

// Outputs a model does not offer get mask 0, so no input feeds them.
constexpr RoutingColumn kSixChannels = {
    same(0x0541), same(0x0A82), {0x4504, 0x0544}, {0x8A08, 0x0A88}, same(0x0541), same(0x0A82),
    same(0),      same(0),      same(0),          same(0),          same(0),      same(0)};
constexpr RoutingColumn kModel1 = {same(0x0541), same(0x0A82), same(0x4504), same(0x8A08),
                                   same(0x0550), same(0x0AA0), same(0x4501), same(0x8A02),
                                   same(0),      same(0),      same(0),      same(0)};
constexpr RoutingColumn kTenChannels = {same(0x0541),     same(0x0A82),     {0x4504, 0x0544},
                                        {0x8A08, 0x0A88}, same(0x0541),     same(0x0A82),
                                        {0x4504, 0x0544}, {0x8A08, 0x0A88}, same(0x0541),
                                        same(0x0A82),     same(0),          same(0)};
constexpr RoutingColumn kT6 = {same(0x0541), same(0x0A82), {0x4504, 0x0544}, {0x8A08, 0x0A88},
                               same(0x0550), same(0x0AA0), {0x5500, 0x1540}, {0xAA00, 0x2A80},
                               same(0x0541), same(0x0A82), same(0),          same(0)};
constexpr RoutingColumn kTwelveChannels = {same(0x0541), same(0x0A82), same(0x4504), same(0x8A08),
                                           same(0x0550), same(0x0AA0), same(0x5500), same(0xAA00),
                                           same(0x0541), same(0x0A82), same(0x4504), same(0x8A08)};

// Models 2, 4 and any unlisted value take the twelve-channel column, matching channelCount's
// default.
const RoutingColumn& routingColumnFor(int deviceModel) {
    switch (deviceModel) {
        case 0:
            return kSixChannels;
        case 1:
            return kModel1;
        case 5:
            return kTenChannels;
        case 3:
            return kT6;
        default:
            return kTwelveChannels;
    }
}

}  // namespace

void applyDefaultRouting(ParameterModel& m) {
    const RoutingColumn& column = routingColumnFor(m.deviceModel);
    for (int c = 0; c < kChannels; ++c) {
        m.routingMask[c] = m.aux34Absent ? column[c].withoutAux34 : column[c].normal;
    }
}

ModelChanges resetToDefaults(ParameterModel& m) {
    for (int c = 0; c < kChannels; ++c) {
        for (int b = 0; b < kBands; ++b) {
            // Values and their graph mirrors are set together, so the graph matches the reset
            // model.
            m.bandFreq[c][b] = m.shownFreq[c][b] = DefaultBandFreqs[b];
            m.bandGain[c][b] = m.shownGain[c][b] = kGainCodeFlat;
            m.bandGainSaved[c][b] = kGainCodeFlat;
            m.bandQ[c][b] = m.shownQ[c][b] = kDefaultQ;
            m.bandQIndex[c][b] = kDefaultQIndex;
        }
        m.lowCutFreq[c] = m.shownLowCut[c] = kMinFreq;
        m.highCutFreq[c] = m.shownHighCut[c] = kMaxFreq;
        m.highPassType[c] = m.lowPassType[c] = 0;
        m.highPassSlope[c] = m.lowPassSlope[c] = kSlopeOff;
        // channelAtten is written directly, not through setChannelAtten; mute bits stay consistent
        // because every value becomes 0 and muteMask is cleared below.
        m.channelAtten[c] = m.channelAttenSaved[c] = 0;
        m.channelDelay[c] = 0;
        m.inputVolume[c].fill(0);
        m.calcDistances[c] = 0;
    }
    m.currentChannel = 0;
    m.phaseInvertMask = 0;
    m.muteMask = 0;
    m.masterAtten = m.masterAttenSaved = 0;
    m.delayInCm = false;
    m.peqMode = true;
    m.highLevelMixVolume = 0;
    // Routing is rebuilt from deviceModel and aux34Absent, which the reset leaves unchanged.
    applyDefaultRouting(m);
    return ModelChanges::all();
}

}  // namespace vexo
