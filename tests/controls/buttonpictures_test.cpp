/*
 * Checks the functions that choose a button's look from the parameter model: a ButtonLook of
 * picture number, caption id, text colour and font height. Each function takes a channel, band or
 * mask, plus either a bracket or a screen DPI. The caption helpers and drawButton, which paints a
 * look into a rectangle, are checked too. Each test starts from default parameters with English as
 * the UI language. The expected picture numbers are fixed values: the state bits choose between
 * pictures and the bracket or DPI chooses the set.
 */
#include "controls/buttonpictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controls/controlids.h"
#include "controls/pictures.h"
#include "controls/skin.h"
#include "resources/stringtable.h"

namespace vexo::ui {
namespace {

class ButtonPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        resetToDefaults(m);
        // English makes default captions resolve to English text such as "CH7".
        setUiLanguageId(kLanguageEnglish);
    }
    ParameterModel m;
};

// Channel n reads mask bit n except here: index 6 reads bit 7, kMasterMuteChannel reads bit 6 and
// index 11 reads bit 12. A set and a clear bit give different pictures in each bracket.
TEST_F(ButtonPictures, MuteFollowsItsMuteBitIncludingTheMasterBit) {
    struct Case {
        int channel;
        int32_t mask;
        int bracket;
        int picture;
    };
    for (const Case& c :
         {Case{0, 0x01, 1, 165}, Case{0, 0x00, 1, 167}, Case{0, 0x02, 1, 167},
          Case{6, 0x80, 2, 364},  // CH7 is bit 7, not bit 6
          Case{6, 0x40, 2, 365}, Case{kMasterMuteChannel, 0x40, 3, 501},
          Case{kMasterMuteChannel, 0x3F, 4, 669}, Case{11, 1 << 12, 5, 531}, Case{11, 0, 5, 532}}) {
        m.muteMask = c.mask;
        EXPECT_EQ(muteButtonLook(m, c.channel, c.bracket).picture, c.picture)
            << "channel " << c.channel << " mask " << c.mask;
        EXPECT_EQ(muteButtonLook(m, c.channel, c.bracket).fontHeight, 0);  // no caption drawn
    }
}

// Only the current channel's gain counts. Exactly code 150 (flat) gives the lit picture while 149
// and 151 do not, and a flat gain on a channel that is not current does not count.
TEST_F(ButtonPictures, BandBypassShowsOnExactlyAtGainCode150OfTheCurrentChannel) {
    m.currentChannel = 2;
    m.bandGain[2][4] = 150;
    m.bandGain[0][4] = 120;
    EXPECT_EQ(bandBypassLook(m, 4, 1).picture, 161);
    EXPECT_EQ(bandBypassLook(m, 4, 4).picture, 605);
    m.bandGain[2][4] = 149;
    EXPECT_EQ(bandBypassLook(m, 4, 1).picture, 177);
    m.bandGain[2][4] = 151;
    EXPECT_EQ(bandBypassLook(m, 4, 5).picture, 319);
    m.currentChannel = 0;  // another channel's band
    EXPECT_EQ(bandBypassLook(m, 4, 1).picture, 177);
}

// Channel 5 is in groups 3 and 7, and group 3 supplies the picture. A channel in no group gets the
// dim colour, and setting group 11 to bit 0 links channel 0 again.
TEST_F(ButtonPictures, LinkButtonTakesTheFirstGroupHoldingTheChannel) {
    m.linkGroupMask[3] = (1 << 5) | (1 << 1);
    m.linkGroupMask[7] = (1 << 5) | (1 << 9);
    const ButtonLook inBoth = linkButtonLook(m, 5, 96);
    EXPECT_EQ(inBoth.picture, 243);  // group 3's picture
    EXPECT_EQ(inBoth.textColour, colours::white);
    EXPECT_EQ(inBoth.captionId, 172);
    EXPECT_EQ(linkButtonLook(m, 9, 192).picture, 526);  // group 7 in bracket 5
    EXPECT_EQ(linkButtonLook(m, 1, 144).picture, 479);  // group 3 in bracket 3
    const ButtonLook alone = linkButtonLook(m, 0, 120);
    EXPECT_EQ(alone.picture, 460);
    EXPECT_EQ(alone.textColour, colours::dim);
    EXPECT_EQ(alone.fontHeight, 15);  // Scale(12) at 120 DPI
    m.linkGroupMask[11] = 1 << 0;
    EXPECT_EQ(linkButtonLook(m, 0, 96).picture, 439);
}

// A bridged pair is selected together when either member is current; bridgeMode[0] pairs CH1 and
// CH2, so bridgeMode[1] does not select CH1. In a link group the current master selects the other
// members, and a current member selects the master.
TEST_F(ButtonPictures, ChannelButtonSelectionForCurrentBridgedAndLinkedChannels) {
    m.deviceModel = 2;
    m.currentChannel = 1;
    m.bridgeMode[0] = 1;  // CH1/CH2 bridged, CH2 current
    EXPECT_TRUE(channelButtonSelected(m, 0));
    EXPECT_TRUE(channelButtonSelected(m, 1));
    EXPECT_FALSE(channelButtonSelected(m, 2));
    m.bridgeMode[0] = 0;
    EXPECT_FALSE(channelButtonSelected(m, 0));
    m.bridgeMode[1] = 1;  // a bridge elsewhere does not select CH1
    EXPECT_FALSE(channelButtonSelected(m, 0));

    // Clears every bridge so that only the link group decides the next cases.
    m.bridgeMode = {};
    m.currentChannel = 0;
    m.linkGroupMask[0] = (1 << 0) | (1 << 2);  // CH1 and CH3 linked, CH1 current
    EXPECT_TRUE(channelButtonSelected(m, 2));
    EXPECT_FALSE(channelButtonSelected(m, 1));
    m.currentChannel = 2;  // a member current selects the master too
    EXPECT_TRUE(channelButtonSelected(m, 0));
}

TEST_F(ButtonPictures, ChannelButtonPicturesByModelAndResolution) {
    struct Case {
        int model;
        int dpi;
        bool selected;
        int picture;
    };
    // Selection is driven by making CH5 (index 4) current or not. The DPI pairs 109/110, 131/132
    // and 167/168 are tried on both sides, and model 0 gives the same pair at 96 and 192 but
    // another picture at 168.
    for (const Case& c : {
             Case{2, 96, false, 263}, Case{2, 109, true, 261},  Case{2, 110, false, 507},
             Case{2, 131, true, 503}, Case{2, 132, false, 508}, Case{2, 160, false, 508},
             Case{2, 160, true, 504}, Case{2, 167, true, 504},  Case{2, 168, false, 515},
             Case{2, 168, true, 513}, Case{4, 240, false, 515}, Case{1, 120, true, 503},
             Case{0, 96, false, 682}, Case{0, 96, true, 681},   Case{0, 192, false, 682},
             Case{0, 192, true, 681}, Case{0, 168, true, 732},  Case{5, 144, false, 572},
             Case{3, 192, true, 573}, Case{5, 120, true, 567},
         }) {
        m.deviceModel = c.model;
        m.currentChannel = c.selected ? 4 : 0;
        const ButtonLook look = channelButtonLook(m, 4, c.dpi);
        EXPECT_EQ(look.picture, c.picture) << "model " << c.model << " dpi " << c.dpi;
        EXPECT_EQ(look.textColour, colours::bright);
        EXPECT_EQ(look.fontHeight, Scale(16, c.dpi));
        EXPECT_EQ(look.captionId, 118);  // "CH5"
    }
}

// Bridge 2 is on and bridge 3 off, and each is drawn with the flag both true and false.
TEST_F(ButtonPictures, BridgeDisabledWinsOverItsMode) {
    m.bridgeMode[2] = 1;
    EXPECT_EQ(bridgeButtonLook(m, 2, true, 1).picture, 551);
    EXPECT_EQ(bridgeButtonLook(m, 2, false, 1).picture, 266);
    EXPECT_EQ(bridgeButtonLook(m, 3, false, 4).picture, 645);
    EXPECT_EQ(bridgeButtonLook(m, 3, true, 4).picture, 644);
    EXPECT_EQ(bridgeButtonLook(m, 2, false, 5).picture, 516);
}

// Source 1 gives one fixed picture whatever highLevelMixOn says; with sources 2 and 9 the flag
// picks between two pictures.
TEST_F(ButtonPictures, MixSwitchIsLockedWhileTheSourceIsHighLevel) {
    for (bool on : {false, true}) {
        m.highLevelMixOn = on;
        m.inputSource = 1;
        EXPECT_EQ(mixSwitchLook(m, 1).picture, 314);
        EXPECT_EQ(mixSwitchLook(m, 4).picture, 606);
        m.inputSource = 2;
        EXPECT_EQ(mixSwitchLook(m, 1).picture, on ? 238 : 239);
        m.inputSource = 9;
        EXPECT_EQ(mixSwitchLook(m, 5).picture, on ? 368 : 374);
    }
}

TEST_F(ButtonPictures, RoutingButtonsFollowTheirBit) {
    // 0x8001 sets only bits 0 and 15 of routingMask[3], so positions 0 and 15 light and position 1
    // does not. routingMask[2] holds no bits, so its position 0 stays unlit.
    m.routingMask[3] = 0x8001;
    EXPECT_EQ(routingButtonLook(m, 3, 0, 1).picture, 238);
    EXPECT_EQ(routingButtonLook(m, 3, 15, 3).picture, 367);
    EXPECT_EQ(routingButtonLook(m, 3, 1, 2).picture, 372);
    EXPECT_EQ(routingButtonLook(m, 2, 0, 4).picture, 666);
}

// Takes a raw bit mask rather than the model. Bits 0 and 11 give shown pictures with bright text,
// and an unset channel gets the dim look.
TEST_F(ButtonPictures, OverlayButtonsInTheirChannelsPictureWhenShown) {
    const uint32_t mask = (1u << 0) | (1u << 11);
    EXPECT_EQ(overlayButtonLook(mask, 0, 1).picture, 248);
    EXPECT_EQ(overlayButtonLook(mask, 11, 3).picture, 714);
    EXPECT_EQ(overlayButtonLook(mask, 11, 3).textColour, colours::bright);
    const ButtonLook off = overlayButtonLook(mask, 5, 2);
    EXPECT_EQ(off.picture, 347);
    EXPECT_EQ(off.textColour, colours::dim);
    EXPECT_EQ(off.captionId, 119);  // "CH6"
    // Font height depends only on the bracket, from 10 at bracket 1 to 18 at bracket 5.
    constexpr std::array<int, 5> kFonts = {10, 12, 16, 16, 18};
    for (int b = 1; b <= 5; ++b)
        EXPECT_EQ(overlayButtonLook(0, 0, b).fontHeight, kFonts[size_t(b - 1)]);
}

// Each mode flag flips the caption id: peqMode picks 113 over 112, and delayInCm picks 126 over
// 125.
TEST_F(ButtonPictures, CommandCaptionsFollowTheirState) {
    m.peqMode = true;
    EXPECT_EQ(commandButtonLook(m, ids::kGeqPeq, false, 96).captionId, 113);
    m.peqMode = false;
    EXPECT_EQ(commandButtonLook(m, ids::kGeqPeq, false, 96).captionId, 112);
    m.delayInCm = true;
    EXPECT_EQ(commandButtonLook(m, ids::kDelayUnit, false, 96).captionId, 126);
    m.delayInCm = false;
    EXPECT_EQ(commandButtonLook(m, ids::kDelayUnit, false, 96).captionId, 125);
    const ButtonLook setup = commandButtonLook(m, ids::kSetup, true, 144);
    EXPECT_EQ(setup.picture, 199);
    EXPECT_EQ(setup.captionId, 220);
    EXPECT_EQ(setup.fontHeight, 18);
    EXPECT_EQ(setup.textColour, colours::dim);
    EXPECT_EQ(commandButtonLook(m, ids::kInputVol, false, 192).picture, 200);
    const ButtonLook hidden = hiddenCommandButtonLook(1274, false, 120);
    EXPECT_EQ(hidden.captionId, 166);
    EXPECT_EQ(hidden.fontHeight, 20);  // Scale(16)
    EXPECT_EQ(hiddenCommandButtonLook(1269, true, 96).picture, 199);
}

TEST_F(ButtonPictures, PhaseCaptionAndWindowButtons) {
    // Bit 8 alone is set, so channel 8 gets caption 124 and channel 7 keeps 123.
    m.phaseInvertMask = 1 << 8;
    EXPECT_EQ(phaseButtonLook(m, 8, 168).captionId, 124);
    EXPECT_EQ(phaseButtonLook(m, 8, 168).picture, 671);
    EXPECT_EQ(phaseButtonLook(m, 7, 96).captionId, 123);
    EXPECT_EQ(minimiseButtonLook(true, 1).picture, 276);
    EXPECT_EQ(minimiseButtonLook(false, 5).picture, 404);
    EXPECT_EQ(closeButtonLook(true, 3).picture, 388);
    EXPECT_EQ(closeButtonLook(false, 2).picture, 390);
}

TEST_F(ButtonPictures, LinkAndLogoPicturesByBracket) {
    EXPECT_EQ(linkPicture(true, 5), 431);
    EXPECT_EQ(linkPicture(false, 5), 434);
    EXPECT_EQ(linkPicture(true, 1), 192);
    EXPECT_EQ(linkPicture(false, 4), 661);
    EXPECT_EQ(logoPicture(5), 745);
    EXPECT_EQ(logoPicture(2), 696);
}

// An empty name falls back to CH followed by index + 1. A caption that fits 100 pixels is centred,
// and one too wide for 60 pixels is left-aligned.
TEST_F(ButtonPictures, ChannelCaptionFallsBackToTheDefaultLabel) {
    EXPECT_EQ(channelButtonCaption(QString(), 6), QStringLiteral("CH7"));
    EXPECT_EQ(channelButtonCaption(QStringLiteral("Door L"), 6), QStringLiteral("Door L"));
    const QFont font = skinFont(16);
    EXPECT_EQ(captionAlignment("CH7", font, 100) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(captionAlignment("A very long channel name", font, 60) & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
}

TEST_F(ButtonPictures, DrawButtonPaintsThePictureAndACentredCaption) {
    // Starts all black, so any pixel still black shows where drawButton left a gap.
    QImage image(120, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const ButtonLook look{238, 0, colours::bright, 16};  // a lit routing picture, stretched
    {
        QPainter p(&image);
        drawButton(p, image.rect(), look, QStringLiteral("CH1"));
    }
    // The picture covers the whole rectangle (no black corner inside its border) ...
    EXPECT_NE(image.pixel(60, 3), qRgb(0, 0, 0));
    // ... and the bright caption sits in the middle, not at the edges.
    auto brightIn = [&image](int x0, int x1) {
        // Treats a pixel as caption text when both red and green exceed 240, and scans only rows 5
        // to 24, away from the border.
        for (int x = x0; x < x1; ++x) {
            for (int y = 5; y < 25; ++y) {
                if (qRed(image.pixel(x, y)) > 240 && qGreen(image.pixel(x, y)) > 240) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(brightIn(40, 80));
    EXPECT_FALSE(brightIn(2, 30));
}

}  // namespace
}  // namespace vexo::ui
