/*
 * Checks the ParameterModel helpers: what resetToDefaults clears and keeps, how linkedChannels
 * picks the channels tied to one channel, how the attenuation setters keep muteMask in step, how a
 * typed Q maps to a QTable index, and default routing and channel count per device model. The
 * fixture resets the model before each test; table tests reset again per case so cases do not leak
 * into each other.
 */
#include "model/parametermodel.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexo {
namespace {

// The expectations compare in iteration order, which they list ascending.
std::vector<int> members(ChannelSet s) { return {s.begin(), s.end()}; }

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaults(m); }
    ParameterModel m;
};

TEST_F(ModelTest, ResetGivesFlatBandsAtTheirDefaultFrequencies) {
    for (int c = 0; c < kChannels; ++c) {
        for (int b = 0; b < kBands; ++b) {
            ASSERT_EQ(m.bandGain[c][b], 150);
            ASSERT_EQ(m.bandFreq[c][b], DefaultBandFreqs[b]);
            ASSERT_DOUBLE_EQ(m.bandQ[c][b], 4.32);
            ASSERT_EQ(m.bandQIndex[c][b], 87);
            ASSERT_EQ(m.shownGain[c][b], 150);
        }
        EXPECT_EQ(m.highPassSlope[c], kSlopeOff);
        EXPECT_EQ(m.lowPassSlope[c], kSlopeOff);
        EXPECT_EQ(m.lowCutFreq[c], 20);
        EXPECT_EQ(m.highCutFreq[c], 20000);
    }
    EXPECT_TRUE(m.peqMode);
    EXPECT_EQ(m.muteMask, 0);
}

// Reset clears band, attenuation, mute, current channel and distance state, but keeps link groups,
// bridge and quad modes, deviceModel and inputSource, and reports everything as changed; routing
// then follows the kept six-channel model.
TEST_F(ModelTest, ResetKeepsTiesAndProcessorFacts) {
    m.linkGroupMask[0] = 0b101;
    m.bridgeMode[2] = 1;
    m.quadLinkMode = 2;
    m.deviceModel = 0;
    m.inputSource = 5;
    m.bandGain[3][4] = 10;
    m.channelAtten[2] = 60;
    m.muteMask = muteBit(2);
    m.currentChannel = 7;
    m.calcDistances[5] = 100;
    const ModelChanges changes = resetToDefaults(m);
    EXPECT_TRUE(changes.everything);
    EXPECT_EQ(m.linkGroupMask[0], 0b101);
    EXPECT_EQ(m.bridgeMode[2], 1);
    EXPECT_EQ(m.quadLinkMode, 2);
    EXPECT_EQ(m.deviceModel, 0);
    EXPECT_EQ(m.inputSource, 5);
    EXPECT_EQ(m.bandGain[3][4], 150);
    EXPECT_EQ(m.channelAtten[2], 0);
    EXPECT_EQ(m.muteMask, 0);
    EXPECT_EQ(m.currentChannel, 0);
    EXPECT_EQ(m.calcDistances[5], 0);
    EXPECT_EQ(m.routingMask[4], 0x0541u);  // CH5 of the six-channel model (0x0550 elsewhere)
}

// Precedence runs link group, then quad link, then bridge pair, then the channel alone; the
// lowest-numbered group containing the channel wins. bridgeMode[p] ties channels 2p and 2p+1, so
// pair 5 is CH11/CH12, and in these cases quad link ties only CH1 to CH4.
TEST_F(ModelTest, LinkedChannelsTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        std::array<int32_t, 3> groups;  // groups 0..2
        int bridgePair;                 // -1 = none
        int quad;
        int channel;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"alone", {0, 0, 0}, -1, 0, 4, {4}},
        {"bridge pair", {0, 0, 0}, 0, 0, 1, {0, 1}},
        {"group wins over bridge", {0b101, 0, 0}, 0, 0, 0, {0, 2}},
        {"lowest group wins", {0, 0b11000, 0b01100}, -1, 0, 3, {3, 4}},
        {"quad link", {0, 0, 0}, -1, 3, 2, {0, 1, 2, 3}},
        {"quad link ignores CH5", {0, 0, 0}, -1, 3, 4, {4}},
        {"quad wins over bridge", {0, 0, 0}, 1, 1, 3, {0, 1, 2, 3}},
        {"group wins over quad", {0b1001, 0, 0}, -1, 1, 0, {0, 3}},
        {"bridge of CH11/CH12", {0, 0, 0}, 5, 0, 11, {10, 11}},
    };
    for (const auto& c : cases) {
        resetToDefaults(m);
        // The explicit clears stop these fields from keeping values across cases, since reset
        // keeps them.
        m.linkGroupMask = {};
        m.bridgeMode = {};
        for (int g = 0; g < 3; ++g) m.linkGroupMask[g] = c.groups[g];
        if (c.bridgePair >= 0) m.bridgeMode[c.bridgePair] = 1;
        m.quadLinkMode = c.quad;
        EXPECT_EQ(members(linkedChannels(m, c.channel)), c.expected) << c.what;
    }
}

TEST_F(ModelTest, MuteBitsSkipTheMasterBit) {
    const int32_t expected[kChannels] = {0x1,  0x2,   0x4,   0x8,   0x10,  0x20,
                                         0x80, 0x100, 0x200, 0x400, 0x800, 0x1000};
    // 0x40 is skipped because setMasterAtten(60) uses it for the master, so CH7 onwards sit one
    // bit higher.
    for (int c = 0; c < kChannels; ++c) EXPECT_EQ(muteBit(c), expected[c]) << c;

    setChannelAtten(m, 6, 60);
    EXPECT_EQ(m.muteMask, 0x80);
    setMasterAtten(m, 60);
    EXPECT_EQ(m.muteMask, 0x80 | 0x40);
    // Only 60 mutes; dropping a channel to 59 clears its bit.
    setChannelAtten(m, 6, 59);
    setMasterAtten(m, 0);
    EXPECT_EQ(m.muteMask, 0);
}

TEST_F(ModelTest, LoadedAttenuationOutsideTheRangeIsIgnored) {
    setChannelAtten(m, 2, 12);
    // Values outside 0..60 are refused with false and leave the stored attenuation and mute bit as
    // they were.
    EXPECT_FALSE(setAttenFromLoadedData(m, 2, 61));
    EXPECT_FALSE(setAttenFromLoadedData(m, 2, -1));
    EXPECT_EQ(m.channelAtten[2], 12);
    EXPECT_TRUE(setAttenFromLoadedData(m, 2, 60));
    EXPECT_EQ(m.channelAtten[2], 60);
    EXPECT_EQ(m.muteMask, muteBit(2));
}

TEST_F(ModelTest, TypedQMovesTheCursorToTheFirstEntryNotBelow) {
    // The typed 4.3 is stored exactly while the cursor goes to index 87 (4.32), the first entry
    // not below it; 0.33 likewise lands on 0.34 at index 22.
    setBandQ(m, 0, 5, 4.3);
    EXPECT_DOUBLE_EQ(m.bandQ[0][5], 4.3);
    EXPECT_EQ(m.bandQIndex[0][5], 87);
    EXPECT_EQ(qIndexFor(0.33), 22);  // 0.34
    EXPECT_EQ(qIndexFor(0.1), 0);
    EXPECT_EQ(qIndexFor(10.0), 111);
    EXPECT_EQ(qIndexFor(1.41), 50);
}

TEST_F(ModelTest, DefaultRoutingFollowsModelAndAuxInputs) {
    struct Case {
        int model;
        bool noAux34;
        int channel;
        uint32_t mask;
    };
    // Masks depend on deviceModel and aux34Absent; channels past a model's channel count get 0, as
    // CH7 on model 0 and CH11 on model 5.
    const Case cases[] = {
        {0, false, 2, 0x4504}, {0, true, 2, 0x0544},  {0, true, 3, 0x0A88},  {0, false, 6, 0},
        {1, true, 2, 0x4504},  {1, false, 6, 0x4501}, {1, false, 7, 0x8A02}, {5, true, 6, 0x0544},
        {5, false, 8, 0x0541}, {5, false, 10, 0},     {3, true, 6, 0x1540},  {3, false, 7, 0xAA00},
        {3, false, 4, 0x0550}, {2, true, 11, 0x8A08}, {4, false, 6, 0x5500}, {2, false, 4, 0x0550},
    };
    for (const auto& c : cases) {
        m.deviceModel = c.model;
        m.aux34Absent = c.noAux34;
        applyDefaultRouting(m);
        EXPECT_EQ(m.routingMask[c.channel], c.mask)
            << "model " << c.model << " aux34Absent " << c.noAux34 << " CH" << c.channel + 1;
    }
}

// The counts follow the device model number: 6, 8, 12, 10, 12 and 10 for models 0 to 5.
TEST(ChannelCount, ByModel) {
    EXPECT_EQ(channelCount(0), 6);
    EXPECT_EQ(channelCount(1), 8);
    EXPECT_EQ(channelCount(2), 12);
    EXPECT_EQ(channelCount(3), 10);
    EXPECT_EQ(channelCount(4), 12);
    EXPECT_EQ(channelCount(5), 10);
}

}  // namespace
}  // namespace vexo
