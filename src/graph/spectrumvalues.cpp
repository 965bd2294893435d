/*
 * Holds the response graph's values twice: current_ for the channel drawn as the curve, and
 * channels_ with one entry per channel. The anonymous helpers convert and filter raw model values
 * into one ChannelValues. The public setters aim those helpers at current_ or at every entry of
 * channels_. TakeModel runs the whole refresh in order: the model's current channel into current_,
 * then every channel, then the graph channel number.
 */
#include "graph/spectrumvalues.h"

#include "graph/controlpoints.h"

namespace vexo {

namespace {

// Copies Q values unchecked; the span's size alone decides how many bands change, and
// SetCurrentBandQ bounds that size by kBands.
void setQs(ChannelValues& v, std::span<const double> q) {
    for (size_t b = 0; b < q.size(); ++b) v.q[b] = q[b];
}

void setFrequencies(ChannelValues& v, std::span<const int32_t> hz) {
    for (size_t b = 0; b < hz.size(); ++b) {
        // Each band is judged alone: 15 Hz in band 2 leaves band 2 as it was, while the other
        // bands still update.
        if (hz[b] >= 20 && hz[b] <= 20000) v.frequency[b] = hz[b];
    }
}

void setGains(ChannelValues& v, std::span<const int32_t> codes) {
    for (size_t b = 0; b < codes.size(); ++b) {
        // Code 0 gives 15 dB and code 150 gives 15 - 15.0 = 0 dB; a negative or too large code
        // keeps the old gain.
        if (codes[b] >= 0 && codes[b] <= kGainCodeMax) v.gainDb[b] = 15 - codes[b] / 10.0;
    }
}

void setCrossover(ChannelValues& v, int lowCut, int highCut, int hpSlopeIndex, int lpSlopeIndex,
                  int hpType, int lpType) {
    const FilterSlope hp = SlopeFromIndex(hpSlopeIndex);
    const FilterSlope lp = SlopeFromIndex(lpSlopeIndex);
    v.highPass = {lowCut, hp.slopeDb, hpType};
    v.lowPass = {highCut, lp.slopeDb, lpType};
    // The flags word is replaced whole, so an off bit left by an earlier call is cleared once that
    // filter's slope index turns it on.
    v.filterFlags = (hp.off ? kHighPassOffBit : 0u) | (lp.off ? kLowPassOffBit : 0u);
}

}  // namespace

void SpectrumValues::SetCurrentBandQ(std::span<const double> q) {
    if (q.size() <= size_t(kBands)) setQs(current_, q);
}

void SpectrumValues::SetCurrentBandFrequencies(std::span<const int32_t> hz) {
    if (hz.size() <= size_t(kBands)) setFrequencies(current_, hz);
}

void SpectrumValues::SetCurrentBandGains(std::span<const int32_t> codes) {
    if (codes.size() <= size_t(kBands)) setGains(current_, codes);
}

void SpectrumValues::SetAllBandQ(const PerBand<double>& q) {
    for (size_t c = 0; c < size_t(kChannels); ++c) setQs(channels_[c], q[c]);
}

void SpectrumValues::SetAllBandFrequencies(const PerBand<int32_t>& hz) {
    for (size_t c = 0; c < size_t(kChannels); ++c) setFrequencies(channels_[c], hz[c]);
}

void SpectrumValues::SetAllBandGains(const PerBand<int32_t>& codes) {
    for (size_t c = 0; c < size_t(kChannels); ++c) setGains(channels_[c], codes[c]);
}

void SpectrumValues::SetCrossover(int lowCut, int highCut, int hpSlopeIndex, int lpSlopeIndex,
                                  int hpType, int lpType) {
    setCrossover(current_, lowCut, highCut, hpSlopeIndex, lpSlopeIndex, hpType, lpType);
}

void SpectrumValues::SetAllCrossovers(const PerChannel<int32_t>& lowCut,
                                      const PerChannel<int32_t>& highCut,
                                      const PerChannel<int32_t>& hpSlopeIndex,
                                      const PerChannel<int32_t>& lpSlopeIndex,
                                      const PerChannel<int32_t>& hpType,
                                      const PerChannel<int32_t>& lpType) {
    for (size_t c = 0; c < size_t(kChannels); ++c) {
        setCrossover(channels_[c], lowCut[c], highCut[c], hpSlopeIndex[c], lpSlopeIndex[c],
                     hpType[c], lpType[c]);
    }
}

void SpectrumValues::TakeModel(const ParameterModel& m) {
    const int32_t c = m.currentChannel;
    // An out-of-range current channel skips only current_; every channel is still refreshed below.
    if (c >= 0 && c < kChannels) {
        const size_t i = size_t(c);
        SetCurrentBandQ(m.bandQ[i]);
        SetCurrentBandFrequencies(m.bandFreq[i]);
        SetCurrentBandGains(m.bandGain[i]);
        SetCrossover(m.lowCutFreq[i], m.highCutFreq[i], m.highPassSlope[i], m.lowPassSlope[i],
                     m.highPassType[i], m.lowPassType[i]);
    }
    SetAllBandQ(m.bandQ);
    SetAllBandFrequencies(m.bandFreq);
    SetAllBandGains(m.bandGain);
    SetAllCrossovers(m.lowCutFreq, m.highCutFreq, m.highPassSlope, m.lowPassSlope, m.highPassType,
                     m.lowPassType);
    // Set last and stored as given, so graphChannel() may hold a number that matched no channel
    // above.
    SetCurrentChannel(c);
}

const ChannelValues& SpectrumValues::channel(int channel) const {
    // A number outside the range, such as -1, reads index 0 instead of indexing outside channels_.
    return channels_[channel >= 0 && channel < kChannels ? size_t(channel) : 0];
}

}  // namespace vexo
