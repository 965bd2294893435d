#pragma once

#include <array>
#include <cstdint>

#include "model/channelset.h"
#include "model/modelchanges.h"
#include "model/shared.h"
#include "model/tables.h"

namespace vexo {

template <typename T>
using PerChannel = std::array<T, kChannels>;
template <typename T>
using PerBand = std::array<std::array<T, kBands>, kChannels>;

// The one record of every setting the console edits, draws, mirrors to the processor and
// saves. Written on the user-interface thread only, except deviceModel and inputSource, which
// the parser threads also set when the processor reports them (hence Shared).
struct ParameterModel {
    // Per channel and band.
    PerBand<int32_t> bandFreq{};       // Hz, 20..20000
    PerBand<int32_t> bandGain{};       // GainCode 0..300, 150 = 0 dB (the band is bypassed)
    PerBand<double> bandQ{};           // 0.1..10.0; may hold a typed value not in QTable
    PerBand<int32_t> bandQIndex{};     // cursor into QTable for stepping the Q
    PerBand<int32_t> bandGainSaved{};  // the gain a bypass put aside

    // Per channel.
    PerChannel<int32_t> lowCutFreq{};   // high-pass cutoff, Hz
    PerChannel<int32_t> highCutFreq{};  // low-pass cutoff, Hz
    PerChannel<int32_t> highPassType{};
    PerChannel<int32_t> lowPassType{};
    PerChannel<int32_t> highPassSlope{};  // SlopeIndex, 8 = off
    PerChannel<int32_t> lowPassSlope{};
    PerChannel<int32_t> channelAtten{};  // 0..60 dB, 60 = OFF
    PerChannel<int32_t> channelAttenSaved{};
    PerChannel<int32_t> channelDelay{};  // DelaySteps, samples at 48 kHz

    // Scalars.
    int32_t currentChannel = 0;
    int32_t phaseInvertMask = 0;  // bit n = channel n inverted
    int32_t muteMask = 0;         // see muteBit(); the master bit sits between CH6 and CH7
    int32_t masterAtten = 0;
    int32_t masterAttenSaved = 0;
    bool delayInCm = false;
    bool peqMode = true;
    Shared<int32_t> deviceModel = 5;  // 0..5, chosen at start-up, overridden by the processor

    // Ties between channels.
    PerChannel<int32_t> linkGroupMask{};             // group g: bitmask of member channels
    std::array<int32_t, kBridgePairs> bridgeMode{};  // per pair CH1/CH2 .. CH11/CH12
    int32_t quadLinkMode = 0;                        // 0 off, 1..4 CH1..CH4 linked

    // Graph mirrors: the values last handed to the response graph.
    PerBand<int32_t> shownFreq{};
    PerBand<int32_t> shownGain{};
    PerBand<double> shownQ{};
    PerChannel<int32_t> shownLowCut{};
    PerChannel<int32_t> shownHighCut{};

    // Inputs: source, routing, mix and the input volume matrix.
    Shared<int32_t> inputSource = 1;     // source code; the processor reports it too
    int32_t shownInputSource = 1;        // the source the window last displayed
    PerChannel<uint32_t> routingMask{};  // bit i = input i feeds the output (bits 0..15)
    int32_t highLevelMixVolume = 0;
    bool highLevelMixOn = false;
    bool aux34Absent = false;  // the processor has no AUX3/AUX4 inputs
    std::array<std::array<int32_t, kInputs>, kChannels> inputVolume{};  // [channel][column]

    // Distances of the delay calculator, in DelaySteps.
    PerChannel<int32_t> calcDistances{};
};

// The mute bit of an output: CH1..CH6 use bits 0..5, CH7..CH12 bits 7..12.
constexpr int32_t muteBit(int channel) { return 1 << (channel < 6 ? channel : channel + 1); }
inline constexpr int32_t kMasterMuteBit = 0x40;

// Channels offered by a processor model: 6 (model 0), 8 (model 1), 10 (models 3, 5), else 12.
int channelCount(int deviceModel);

// Bridge pair p holds channels 2p and 2p+1.
constexpr int bridgePairOf(int channel) { return channel / 2; }
constexpr int bridgePartner(int channel) { return channel ^ 1; }
bool isBridged(const ParameterModel& m, int channel);

// The channels that receive a value set on `channel`, by the first rule that applies:
// its lowest-numbered link group; the CH1-CH4 link; its bridged pair; the channel alone.
ChannelSet linkedChannels(const ParameterModel& m, int channel);

// Attenuation writers that keep the invariant "mute bit set exactly when the value is 60".
void setChannelAtten(ParameterModel& m, int channel, int atten);
void setMasterAtten(ParameterModel& m, int atten);

// Loaded or read-back attenuation: a value outside 0..60 is ignored. Returns whether taken.
bool setAttenFromLoadedData(ParameterModel& m, int channel, int value);

// The first QTable index whose value is >= q (111 when q is above every entry).
int qIndexFor(double q);

// Sets a band's Q as typed or dragged; its stepping cursor follows (qIndexFor).
void setBandQ(ParameterModel& m, int channel, int band, double q);

// The default routing masks for m.deviceModel and m.aux34Absent.
void applyDefaultRouting(ParameterModel& m);

// Puts every setting back to its default (links, bridges and the CH1-CH4 link stay;
// deviceModel, inputSource and aux34Absent describe the processor and stay too).
ModelChanges resetToDefaults(ParameterModel& m);

}  // namespace vexo
