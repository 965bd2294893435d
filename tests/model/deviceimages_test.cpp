/*
 * Checks how ParameterModel is turned into two fixed-size byte images and back. buildEqUser and
 * buildEqUser2 write the model into an EqUserImage or EqUser2Image, and applyEqUser and
 * applyEqUser2 read an image into the model and return a ModelChanges record of what moved. The
 * fixture resets the model to defaults before each test and holds zero-filled images, so a test
 * that reads before building sees zeros. The tests pin field offsets and encodings, clamping of
 * out-of-range bytes, change flags, bytes the model leaves alone, and byte-exact round trips of
 * random valid images.
 */
#include "model/deviceimages.h"

#include <gtest/gtest.h>

#include <random>

namespace vexo {
namespace {

class ImagesTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaults(m); }

    // The high byte comes first: bytes 01 B0 at offset 143 read as 432.
    uint32_t at16(size_t offset) const { return uint32_t(eq[offset]) << 8 | eq[offset + 1]; }

    ParameterModel m;
    EqUserImage eq{};
    EqUser2Image eq2{};
};

// CH1 to CH6 share one block starting at 0: two-byte delays at 0..10, one output byte per channel
// from 12, then band fields from 19. CH7 onwards starts a second block at 1183, in which the
// high-pass slope and cutoff sit 191 and 192 bytes into the record; the image ends with CH12's
// low-pass slope and cutoff at 2368 and 2369.
TEST_F(ImagesTest, FieldOffsetsMatchTheProcessorLayout) {
    using namespace equser;
    struct Case {
        const char* what;
        size_t actual;
        size_t expected;
    };
    const Case cases[] = {
        {"CH1 delay", delayOffset(0), 0},
        {"CH6 delay", delayOffset(5), 10},
        {"CH1 output byte", outputByteOffset(0), 12},
        {"CH3 output byte", outputByteOffset(2), 14},
        {"CH1 band 0 frequency", bandFreqOffset(0, 0), 19},
        {"CH1 band 0 gain", bandGainOffset(0, 0), 81},
        {"CH1 band 0 Q", bandQOffset(0, 0), 143},
        {"CH6 low-pass cutoff", highCutOffset(5), 1180},
        {"CH6 low-pass slope", lowPassSlopeOffset(5), 1182},
        {"CH7 delay", delayOffset(6), 1183},
        {"CH7 output byte", outputByteOffset(6), 1185},
        {"CH7 band 0 frequency", bandFreqOffset(6, 0), 1187},
        {"CH7 high-pass slope", highPassSlopeOffset(6), 1183 + 191},
        {"CH7 high-pass cutoff", lowCutOffset(6), 1183 + 192},
        {"CH12 low-pass slope", lowPassSlopeOffset(11), 2368},
        {"CH12 low-pass cutoff", highCutOffset(11), 2369},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(ImagesTest, DefaultModelBuildsFlatBandsAndOffFilters) {
    buildEqUser(m, eq);
    // Band 0 defaults to frequency 20, gain code 150 (0.0 in formatGain) and Q 432, which is 4.32
    // × 100.
    EXPECT_EQ(at16(19), 20u);    // 00 14
    EXPECT_EQ(at16(81), 150u);   // 00 96
    EXPECT_EQ(at16(143), 432u);  // 01 B0
    for (int c = 0; c < kChannels; ++c) {
        EXPECT_EQ(eq[equser::outputByteOffset(c)], 0) << c;
        // The off slope of a default filter is written as byte 8.
        EXPECT_EQ(eq[equser::highPassSlopeOffset(c)], 8) << c;
        EXPECT_EQ(eq[equser::lowPassSlopeOffset(c)], 8) << c;
    }
}

TEST_F(ImagesTest, OutputByteCarriesPhaseAndAttenuation) {
    // The output byte holds the phase flag in bit 7 and the attenuation in the low bits: CH3
    // inverted at 12 dB gives 0x80 | 12 = 0x8C at offset 14.
    m.phaseInvertMask = 1 << 2;
    setChannelAtten(m, 2, 12);
    m.phaseInvertMask |= 1 << 8;
    setChannelAtten(m, 8, 60);
    buildEqUser(m, eq);
    EXPECT_EQ(eq[14], 0x8C);
    EXPECT_EQ(eq[equser::outputByteOffset(8)], 0x80 | 60);
}

TEST_F(ImagesTest, QIsRoundedSoReadBackValuesRoundTrip) {
    // 0.29, 0.58, 1.15, 2.26 and 4.06 times 100 fall just below a whole number.
    for (double q : {0.29, 0.58, 1.15, 2.26, 4.06}) {
        m.bandQ[0][0] = q;
        buildEqUser(m, eq);
        EXPECT_EQ(at16(143), uint32_t(std::lround(q * 100))) << q;
    }
    // Every Q the processor can report comes back unchanged: connecting alone changes nothing.
    for (uint32_t v = 10; v <= 1000; ++v) {
        eq[143] = uint8_t(v >> 8);
        eq[144] = uint8_t(v);
        applyEqUser(eq, m);
        buildEqUser(m, eq);
        ASSERT_EQ(at16(143), v);
    }
}

// Each out-of-range value is pulled to its nearest limit: frequency 10→20 and 30000→20000, gain
// 400→300, Q code 5→0.1 (index 0) and 2000→10.0 (index 111), slope 9→8, filter type 2→1, cutoffs
// 5→20 and 65535→20000.
TEST_F(ImagesTest, ApplyLimitsOutOfRangeValues) {
    buildEqUser(m, eq);
    auto put16 = [&](size_t at, uint32_t v) {
        eq[at] = uint8_t(v >> 8);
        eq[at + 1] = uint8_t(v);
    };
    put16(equser::bandFreqOffset(0, 0), 10);
    put16(equser::bandFreqOffset(0, 1), 30000);
    put16(equser::bandGainOffset(0, 2), 400);
    put16(equser::bandQOffset(0, 3), 5);
    put16(equser::bandQOffset(0, 4), 2000);
    eq[equser::highPassSlopeOffset(7)] = 9;
    eq[equser::lowPassTypeOffset(7)] = 2;
    put16(equser::lowCutOffset(7), 5);
    put16(equser::highCutOffset(7), 65535);
    // 0x7F is no phase with attenuation 127, beyond 60; 0xFD keeps the phase bit while its
    // attenuation 125 is taken as 0.
    eq[equser::outputByteOffset(3)] = 0x7F;
    eq[equser::outputByteOffset(9)] = 0xFD;  // phase, attenuation 125
    eq[equser::kMaster] = 0x7F;

    applyEqUser(eq, m);
    EXPECT_EQ(m.bandFreq[0][0], 20);
    EXPECT_EQ(m.bandFreq[0][1], 20000);
    EXPECT_EQ(m.bandGain[0][2], 300);
    EXPECT_DOUBLE_EQ(m.bandQ[0][3], 0.1);
    EXPECT_EQ(m.bandQIndex[0][3], 0);
    EXPECT_DOUBLE_EQ(m.bandQ[0][4], 10.0);
    EXPECT_EQ(m.bandQIndex[0][4], 111);
    EXPECT_EQ(m.highPassSlope[7], 8);
    EXPECT_EQ(m.lowPassType[7], 1);
    EXPECT_EQ(m.lowCutFreq[7], 20);
    EXPECT_EQ(m.highCutFreq[7], 20000);
    EXPECT_EQ(m.channelAtten[3], 0);  // a channel takes an impossible value as 0 dB
    EXPECT_EQ(m.channelAtten[9], 0);
    EXPECT_TRUE(m.phaseInvertMask & (1 << 9));
    EXPECT_EQ(m.masterAtten, 60);  // the master takes it as silent
    EXPECT_EQ(m.muteMask, kMasterMuteBit);
}

// A channel attenuation of 60 sets its mute bit; CH7 (index 6) maps to 0x80 because the bit order
// skips 0x40, and lowering CH7 to 3 clears its bit alone.
TEST_F(ImagesTest, ApplyKeepsMuteBitsInStepWithAttenuations) {
    buildEqUser(m, eq);
    eq[equser::outputByteOffset(6)] = 60;
    eq[equser::outputByteOffset(0)] = 60;
    applyEqUser(eq, m);
    EXPECT_EQ(m.muteMask, 0x80 | 0x1);
    eq[equser::outputByteOffset(6)] = 3;
    applyEqUser(eq, m);
    EXPECT_EQ(m.muteMask, 0x1);
}

// An image built from the model reads back with no flags set; each later edit then touches one
// kind of field on one channel.
TEST_F(ImagesTest, ApplyReportsWhatChanged) {
    buildEqUser(m, eq);
    EXPECT_FALSE(applyEqUser(eq, m).any());

    eq[equser::bandGainOffset(4, 7) + 1] = 140;
    // 0x80 on CH11 only sets phase while attenuation stays 0, so the phase flag is set and the
    // output flag is not.
    eq[equser::outputByteOffset(10)] = 0x80;
    eq[equser::delayOffset(1) + 1] = 48;
    eq[equser::lowPassSlopeOffset(11)] = 3;
    eq[equser::kMaster] = 7;
    const ModelChanges c = applyEqUser(eq, m);
    EXPECT_EQ(c.bands, 1 << 4);
    EXPECT_EQ(c.phase, 1 << 10);
    EXPECT_EQ(c.output, 0);
    EXPECT_EQ(c.delay, 1 << 1);
    EXPECT_EQ(c.crossover, 1 << 11);
    EXPECT_TRUE(c.master);
    EXPECT_EQ(m.channelDelay[1], 48);
}

TEST_F(ImagesTest, ReservedBytesGoBackAsRead) {
    // A fixed seed keeps the random bytes reproducible; the bytes the model does not own must come
    // back unchanged after building.
    std::mt19937 rng(7);
    for (auto& b : eq) b = uint8_t(rng());
    const EqUserImage before = eq;
    buildEqUser(m, eq);
    for (int c = 6; c < kChannels; ++c) {
        const size_t reserved = equser::recordOffset(c) + 3;
        EXPECT_EQ(eq[reserved], before[reserved]) << "CH" << c + 1;
    }

    for (auto& b : eq2) b = uint8_t(rng());
    const EqUser2Image before2 = eq2;
    buildEqUser2(m, eq2);
    for (size_t i = 36; i < 48; ++i) EXPECT_EQ(eq2[i], before2[i]) << i;
    EXPECT_EQ(eq2[49], before2[49]);
    for (size_t i = 242; i < kEqUser2Size; ++i) ASSERT_EQ(eq2[i], before2[i]) << i;
}

// Routing takes three bytes per channel from offset 0, so channel 1 occupies bytes 3..5; input
// volumes start at 50 with 16 bytes per channel row.
TEST_F(ImagesTest, RoutingMaskIs24BitBigEndian) {
    m.routingMask[1] = 0x12A5C3;
    m.inputVolume[11][15] = 60;
    buildEqUser2(m, eq2);
    EXPECT_EQ(eq2[3], 0x12);
    EXPECT_EQ(eq2[4], 0xA5);
    EXPECT_EQ(eq2[5], 0xC3);
    EXPECT_EQ(eq2[50 + 16 * 11 + 15], 60);
}

TEST_F(ImagesTest, HighLevelMixByte) {
    m.highLevelMixVolume = 20;
    m.highLevelMixOn = true;
    buildEqUser2(m, eq2);
    // Byte 48 packs the on switch into bit 7 and the volume into the low bits.
    EXPECT_EQ(eq2[48], 0x80 | 20);

    m.highLevelMixOn = false;
    buildEqUser2(m, eq2);
    EXPECT_EQ(eq2[48], 20);

    // A processor reporting a volume above 60 keeps it, and the switch still reaches it.
    eq2[48] = 0x80 | 100;
    applyEqUser2(eq2, m);
    EXPECT_TRUE(m.highLevelMixOn);
    EXPECT_EQ(m.highLevelMixVolume, 100);
    buildEqUser2(m, eq2);
    EXPECT_EQ(eq2[48], 0x80 | 100);
    m.highLevelMixOn = false;
    buildEqUser2(m, eq2);
    EXPECT_EQ(eq2[48], 100);
}

TEST_F(ImagesTest, Apply2ReportsChangedRoutingRows) {
    buildEqUser2(m, eq2);
    EXPECT_FALSE(applyEqUser2(eq2, m).any());
    // Byte 14 is the last of channel 4's three routing bytes (12..14), so flipping its low bit
    // flags routing row 4 only; byte 50 is input volume [0][0].
    eq2[3 * 4 + 2] ^= 0x01;
    eq2[50] = 9;
    const ModelChanges c = applyEqUser2(eq2, m);
    EXPECT_EQ(c.routing, 1 << 4);
    EXPECT_TRUE(c.inputVolumes);
    EXPECT_FALSE(c.highLevelMix);
    EXPECT_EQ(m.inputVolume[0][0], 9);
}

// A random image whose every modelled field holds a value the model can represent.
EqUserImage randomValidEqUser(std::mt19937& rng) {
    using namespace equser;
    // Every byte starts random so the unmodelled bytes vary between rounds, then each modelled
    // field is overwritten with a value inside its accepted range so apply-then-build must be
    // byte-exact.
    EqUserImage img{};
    for (auto& b : img) b = uint8_t(rng());
    auto put16 = [&](size_t at, uint32_t v) {
        img[at] = uint8_t(v >> 8);
        img[at + 1] = uint8_t(v);
    };
    auto in = [&](int lo, int hi) { return uint32_t(std::uniform_int_distribution(lo, hi)(rng)); };
    for (int c = 0; c < kChannels; ++c) {
        put16(delayOffset(c), in(0, 65535));
        // Attenuation 0..60 in the low bits plus a random phase bit 7.
        img[outputByteOffset(c)] = uint8_t(in(0, 60) | (in(0, 1) << 7));
        for (int b = 0; b < kBands; ++b) {
            put16(bandFreqOffset(c, b), in(20, 20000));
            put16(bandGainOffset(c, b), in(0, 300));
            put16(bandQOffset(c, b), in(10, 1000));
        }
        img[highPassTypeOffset(c)] = uint8_t(in(0, 1));
        img[lowPassTypeOffset(c)] = uint8_t(in(0, 1));
        img[highPassSlopeOffset(c)] = uint8_t(in(0, 8));
        img[lowPassSlopeOffset(c)] = uint8_t(in(0, 8));
        put16(lowCutOffset(c), in(20, 20000));
        put16(highCutOffset(c), in(20, 20000));
    }
    img[kMaster] = uint8_t(in(0, 60));
    return img;
}

TEST_F(ImagesTest, ValidImagesRoundTripThroughTheModel) {
    std::mt19937 rng(2024);
    // 200 rounds from seed 2024; the EqUser2 image is filled with fully random bytes, so that
    // round trip requires every byte value in it to come back unchanged.
    for (int round = 0; round < 200; ++round) {
        const EqUserImage original = randomValidEqUser(rng);
        EqUserImage rebuilt = original;
        applyEqUser(original, m);
        buildEqUser(m, rebuilt);
        ASSERT_EQ(rebuilt, original) << "round " << round;

        EqUser2Image original2;
        for (auto& b : original2) b = uint8_t(rng());
        EqUser2Image rebuilt2 = original2;
        applyEqUser2(original2, m);
        buildEqUser2(m, rebuilt2);
        ASSERT_EQ(rebuilt2, original2) << "round " << round;
    }
}

}  // namespace
}  // namespace vexo
