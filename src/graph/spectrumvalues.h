#pragma once

#include <cstdint>
#include <span>

#include "graph/channelvalues.h"
#include "model/parametermodel.h"

namespace vexo {

// The response graph's own copy of what it shows: the current channel's bands and filters and
// every channel's (for the overlays), in the graph's units (Hz, dB, Q, dB/oct). The window
// pushes model values in through the setters, which apply the graph's acceptance rules, and
// later reads dragged values back through the getters. User-interface thread only.
class SpectrumValues {
  public:
    // Current channel. n > 31 values are ignored as a whole; n <= 31 set bands 0..n-1.
    void SetCurrentBandQ(std::span<const double> q);
    // A frequency outside 20..20000 Hz leaves that band's frequency as it was.
    void SetCurrentBandFrequencies(std::span<const int32_t> hz);
    // GainCode 0..300 becomes 15 - code / 10 dB; any other code leaves the band's gain.
    void SetCurrentBandGains(std::span<const int32_t> codes);

    // Every channel, with the same acceptance rules.
    void SetAllBandQ(const PerBand<double>& q);
    void SetAllBandFrequencies(const PerBand<int32_t>& hz);
    void SetAllBandGains(const PerBand<int32_t>& codes);

    // The current channel's filters: cutoffs in Hz (high-pass first) stored as given, slope
    // indices converted to dB/oct with their off bits (SlopeFromIndex), types as given.
    void SetCrossover(int lowCut, int highCut, int hpSlopeIndex, int lpSlopeIndex, int hpType,
                      int lpType);
    void SetAllCrossovers(const PerChannel<int32_t>& lowCut, const PerChannel<int32_t>& highCut,
                          const PerChannel<int32_t>& hpSlopeIndex,
                          const PerChannel<int32_t>& lpSlopeIndex,
                          const PerChannel<int32_t>& hpType, const PerChannel<int32_t>& lpType);

    // The channel drawn as the curve (its colour; excluded from the overlays). Any number is
    // kept; one outside 0..11 is drawn red and excludes no overlay.
    void SetCurrentChannel(int channel) { graphChannel_ = channel; }
    int graphChannel() const { return graphChannel_; }

    // Everything the window's full refresh pushes, from `model` for its current channel.
    void TakeModel(const ParameterModel& model);

    const ChannelValues& current() const { return current_; }
    // Channel 0..11 (another number gives channel 0's values).
    const ChannelValues& channel(int channel) const;

    int HighPassCutoff() const { return current_.highPass.cutoff; }
    int LowPassCutoff() const { return current_.lowPass.cutoff; }
    const std::array<int, kBands>& BandFrequencies() const { return current_.frequency; }
    const std::array<double, kBands>& BandGains() const { return current_.gainDb; }
    const std::array<double, kBands>& BandQs() const { return current_.q; }

    bool operator==(const SpectrumValues&) const = default;

  private:
    ChannelValues current_;
    std::array<ChannelValues, kChannels> channels_{};
    int graphChannel_ = 0;
};

}  // namespace vexo
