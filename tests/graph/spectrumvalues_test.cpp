/*
 * Checks how SpectrumValues turns the parameter model's integer codes into what the graph draws.
 * Gain codes become decibels, frequencies and Q values pass through, and crossover slope indices
 * become dB per octave with off bits. Each setter has a current-channel form and an all-channels
 * PerBand form, and the tests run both on the same inputs. A code outside its accepted range
 * leaves the band as it was, so most cases first set a known value and then push the one under
 * test. TakeModel reads every channel from a ParameterModel at once and picks the current one from
 * its currentChannel.
 */
#include "graph/spectrumvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graph/controlpoints.h"

namespace vexo {
namespace {

TEST(SpectrumValues, GainCodesBecomeDecibels) {
    struct Case {
        int code;
        double db;  // NAN: the band keeps its previous gain
    };
    // Gain is (150 - code) / 10 dB: code 125 gives 2.5, 0 gives +15 and 300 gives -15, the ends of
    // the accepted range; 301, -1 and 1000 lie outside it.
    const Case cases[] = {{150, 0},   {125, 2.5}, {175, -2.5}, {0, 15},    {300, -15},
                          {117, 3.3}, {301, NAN}, {-1, NAN},   {1000, NAN}};
    for (const Case& c : cases) {
        SpectrumValues v;
        const std::vector<int32_t> before(kBands, 140);  // +1 dB everywhere
        v.SetCurrentBandGains(before);
        std::vector<int32_t> codes(kBands, 140);
        // Only band 7 changes, so a refused code shows up as band 7 still reading the 1.0 dB of
        // code 140.
        codes[7] = c.code;
        v.SetCurrentBandGains(codes);
        EXPECT_DOUBLE_EQ(v.BandGains()[7], std::isnan(c.db) ? 1.0 : c.db) << "code " << c.code;
        PerBand<int32_t> all{};
        for (auto& channel : all) channel.fill(140);
        v.SetAllBandGains(all);
        // Same check through the all-channels setter, on channel 4 only.
        all[4][7] = c.code;
        v.SetAllBandGains(all);
        EXPECT_DOUBLE_EQ(v.channel(4).gainDb[7], std::isnan(c.db) ? 1.0 : c.db)
            << "code " << c.code;
    }
}

TEST(SpectrumValues, EveryGainCodeComesBackAsItself) {
    // The window takes a gain back as trunc(150 - dB x 10): a pushed code must survive it.
    SpectrumValues v;
    for (int code = 0; code <= kGainCodeMax; ++code) {
        std::vector<int32_t> codes(kBands, code);
        v.SetCurrentBandGains(codes);
        // Truncation, not rounding: code 117 reads as 3.3 dB, and 150 - 33 must give back exactly
        // 117, for every code up to kGainCodeMax.
        EXPECT_EQ(int(150 - v.BandGains()[0] * 10), code);
    }
}

TEST(SpectrumValues, FrequenciesOutsideTheAudioBandAreIgnored) {
    // The accepted range is 20 to 20000 Hz inclusive; 19, 20001 and 0 fall outside it, so band 30
    // keeps the 1000 Hz set just before.
    const std::array<std::pair<int, int>, 6> cases = {
        {{20, 20}, {20000, 20000}, {777, 777}, {19, 1000}, {20001, 1000}, {0, 1000}}};
    for (const auto& [hz, expected] : cases) {
        SpectrumValues v;
        std::vector<int32_t> f(kBands, 1000);
        v.SetCurrentBandFrequencies(f);
        f[30] = hz;
        v.SetCurrentBandFrequencies(f);
        EXPECT_EQ(v.BandFrequencies()[30], expected) << hz;
        PerBand<int32_t> all{};
        for (auto& channel : all) channel.fill(1000);
        v.SetAllBandFrequencies(all);
        all[11][30] = hz;
        v.SetAllBandFrequencies(all);
        EXPECT_EQ(v.channel(11).frequency[30], expected) << hz;
    }
}

TEST(SpectrumValues, MoreThanThirtyOneValuesAreIgnoredFewerSetTheFirstBands) {
    SpectrumValues v;
    v.SetCurrentBandQ(std::vector<double>(kBands, 2.0));
    // A vector longer than kBands is dropped whole, not cut down, so band 0 keeps 2.0.
    v.SetCurrentBandQ(std::vector<double>(kBands + 1, 5.0));
    EXPECT_EQ(v.BandQs()[0], 2.0);
    // A shorter vector writes only its own bands: 7 and 8 land in bands 0 and 1, and band 2 keeps
    // 2.0.
    v.SetCurrentBandQ(std::vector<double>{7.0, 8.0});
    EXPECT_EQ(v.BandQs()[0], 7.0);
    EXPECT_EQ(v.BandQs()[1], 8.0);
    EXPECT_EQ(v.BandQs()[2], 2.0);
    v.SetCurrentBandGains(std::vector<int32_t>(kBands + 1, 0));
    // Code 0 would read +15 dB, so 0.0 shows the over-long gain vector was ignored as well.
    EXPECT_EQ(v.BandGains()[0], 0.0);
}

TEST(SpectrumValues, CrossoverSlopesBecomeDbPerOctaveAndOffBits) {
    struct Case {
        int hpIndex, lpIndex;
        int hpDb, lpDb;
        uint32_t flags;
    };
    // Slope index i in 0..7 gives 6 x (i + 1) dB per octave (3 gives 24, 7 gives 48); index 8, and
    // anything outside 0..8 such as -1 or 9, gives 0 dB and sets that filter's off bit.
    const Case cases[] = {{3, 7, 24, 48, 0},
                          {8, 0, 0, 6, kHighPassOffBit},
                          {1, 8, 12, 0, kLowPassOffBit},
                          {8, 8, 0, 0, kHighPassOffBit | kLowPassOffBit},
                          {-1, 9, 0, 0, kHighPassOffBit | kLowPassOffBit}};
    for (const Case& c : cases) {
        SpectrumValues v;
        // The last two arguments become the high- and low-pass types, 0 and 1 here.
        v.SetCrossover(80, 25000, c.hpIndex, c.lpIndex, 0, 1);
        EXPECT_EQ(v.current().highPass, (FilterValues{80, c.hpDb, 0})) << c.hpIndex;
        // Cutoffs are stored as given; the shapes decide what an out-of-range one means.
        EXPECT_EQ(v.current().lowPass, (FilterValues{25000, c.lpDb, 1})) << c.lpIndex;
        EXPECT_EQ(v.current().filterFlags, c.flags) << c.hpIndex << "/" << c.lpIndex;
        EXPECT_EQ(v.HighPassCutoff(), 80);
        EXPECT_EQ(v.LowPassCutoff(), 25000);
    }
}

TEST(SpectrumValues, TakesTheModelsCurrentChannelAndEveryChannel) {
    ParameterModel m;
    resetToDefaults(m);
    m.currentChannel = 2;
    for (int c = 0; c < kChannels; ++c) {
        const size_t i = size_t(c);
        m.bandGain[i][5] = 100 + c;
        m.bandFreq[i][5] = 500 + c;
        m.bandQ[i][5] = 1.0 + c / 10.0;
        m.lowCutFreq[i] = 40 + c;
        m.highCutFreq[i] = 9000 + c;
        m.highPassSlope[i] = c % 9;
        m.lowPassType[i] = c % 2;
    }
    SpectrumValues v;
    v.TakeModel(m);
    EXPECT_EQ(v.graphChannel(), 2);
    EXPECT_EQ(v.current(), v.channel(2));
    for (int c = 0; c < kChannels; ++c) {
        const ChannelValues& ch = v.channel(c);
        // Code 100 + c reads as 15 - (100 + c) / 10 dB; channel 2's code 102 gives 4.8 dB.
        EXPECT_DOUBLE_EQ(ch.gainDb[5], 15 - (100 + c) / 10.0) << c;
        EXPECT_EQ(ch.frequency[5], 500 + c) << c;
        EXPECT_DOUBLE_EQ(ch.q[5], 1.0 + c / 10.0) << c;
        EXPECT_EQ(ch.highPass.cutoff, 40 + c) << c;
        EXPECT_EQ(ch.lowPass.cutoff, 9000 + c) << c;
        EXPECT_EQ(ch.highPass.slopeDb, c % 9 == 8 ? 0 : 6 * (c % 9 + 1)) << c;
        EXPECT_EQ(ch.lowPass.type, c % 2) << c;
        // Band 0 was never set, so it shows the 20 Hz and kDefaultQ left by resetToDefaults.
        EXPECT_EQ(ch.frequency[0], 20) << c;
        EXPECT_DOUBLE_EQ(ch.q[0], kDefaultQ) << c;
    }
    // A code the graph refuses leaves what it showed.
    m.bandGain[2][5] = 400;
    m.bandFreq[2][5] = 5;
    // Gain code 400 and 5 Hz are out of range, so channel 2 band 5 keeps the 4.8 dB and 502 Hz
    // from the first TakeModel.
    v.TakeModel(m);
    EXPECT_DOUBLE_EQ(v.current().gainDb[5], 15 - 102 / 10.0);
    EXPECT_EQ(v.current().frequency[5], 502);
}

}  // namespace
}  // namespace vexo
