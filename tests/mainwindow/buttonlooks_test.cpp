// The pictures and captions the window's owner-drawn buttons take from the model, read from
// the buttons themselves (the look each one reports), and the texts of the window in the
// interface language chosen at start-up.

#include <gtest/gtest.h>

#include <QLabel>
#include <set>

#include "controls/controlids.h"
#include "mainwindow/skinbutton.h"
#include "resources/str.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

using ui::ids::kChannelButton;
using ui::ids::kLinkButton;
using ui::ids::kMuteButton;
using ui::ids::kPhaseButton;

// Reads the look the button itself reports; if no such button is found, a default look is
// returned, so the comparison fails instead of the test crashing.
ui::ButtonLook lookOf(const ConsoleWindowRig& rig, int id) {
    auto* button = rig.control<ui::SkinButton>(id);
    return button ? button->currentLook() : ui::ButtonLook{};
}

// ---- Mute buttons ---------------------------------------------------------------------------

struct MuteCase {
    // Picture numbers expected at this DPI for a muted and for a sounding button.
    int dpi;
    int muted;
    int sounding;
};

class MuteLook : public ::testing::TestWithParam<MuteCase> {};

// A channel muted through the model shows the muted picture on its own button only; after the
// window's refresh the button also knows it is muted, so a click brings the sound back.
TEST_P(MuteLook, FollowsTheModelPerChannelAndAClickUnmutes) {
    const MuteCase& m = GetParam();
    // Option 3 selects the twelve-channel model, so all twelve mute buttons exist.
    ConsoleWindowRig rig(atDpi(m.dpi, confirmOption(3)));  // twelve channels
    ASSERT_TRUE(rig.start());
    for (int c = 0; c < 12; ++c) {
        SCOPED_TRACE("CH" + std::to_string(c + 1));
        // The saved level of 7 is set before muting so that the first click can be checked to
        // bring 7 back.
        rig.model.channelAttenSaved[c] = 7;
        setChannelAtten(rig.model, c, kAttenOff);
        // Button pictures follow the model only after refreshAll.
        rig.window->refreshAll();
        for (int other = 0; other < 12; ++other) {
            EXPECT_EQ(lookOf(rig, kMuteButton[size_t(other)]).picture,
                      other == c ? m.muted : m.sounding)
                << "mute button of CH" << other + 1;
        }
        // Muting one channel leaves the master mute picture sounding.
        EXPECT_EQ(lookOf(rig, ui::ids::kMasterMute).picture, m.sounding);
        // Unmuting restores the saved level and clears the channel's bit in muteMask.
        rig.click(kMuteButton[size_t(c)]);
        EXPECT_EQ(rig.model.channelAtten[c], 7);
        EXPECT_EQ(rig.model.muteMask & muteBit(c), 0);
        EXPECT_EQ(lookOf(rig, kMuteButton[size_t(c)]).picture, m.sounding);
        // And a second click mutes it again, keeping the level aside.
        rig.click(kMuteButton[size_t(c)]);
        EXPECT_EQ(rig.model.channelAtten[c], kAttenOff);
        EXPECT_EQ(rig.model.channelAttenSaved[c], 7);
        EXPECT_EQ(lookOf(rig, kMuteButton[size_t(c)]).picture, m.muted);
        // A third click unmutes the channel again, so each pass starts with every channel sounding
        // and the inner loop sees exactly one muted button.
        rig.click(kMuteButton[size_t(c)]);
    }
    // The master is muted only after the loop, once every channel is sounding again.
    setMasterAtten(rig.model, kAttenOff);
    rig.window->refreshAll();
    EXPECT_EQ(lookOf(rig, ui::ids::kMasterMute).picture, m.muted);
}

// Each value gives one DPI and its picture pair.
INSTANTIATE_TEST_SUITE_P(Brackets, MuteLook,
                         ::testing::Values(MuteCase{96, 165, 167}, MuteCase{120, 364, 365},
                                           MuteCase{144, 501, 502}, MuteCase{168, 668, 669},
                                           MuteCase{192, 531, 532}));

// ---- Phase, link and command buttons --------------------------------------------------------

TEST(ButtonLooks, PhaseCaptionFollowsTheClickOfItsOwnChannel) {
    ConsoleWindowRig rig(answering(confirmOption(3)));
    ASSERT_TRUE(rig.start());
    for (int c = 0; c < 12; ++c) {
        rig.click(kPhaseButton[size_t(c)]);
        // Only the clicked channel's bit is set, e.g. CH3 (c = 2) gives 4.
        EXPECT_EQ(rig.model.phaseInvertMask, 1 << c) << "CH" << c + 1;
        for (int other = 0; other < 12; ++other) {
            // Caption 124 is expected only on the clicked channel and 123 on every other.
            EXPECT_EQ(lookOf(rig, kPhaseButton[size_t(other)]).captionId, other == c ? 124 : 123)
                << "phase of CH" << other + 1 << " after clicking CH" << c + 1;
        }
        // The second click clears the bit, so the next channel starts from a zero mask.
        rig.click(kPhaseButton[size_t(c)]);
        EXPECT_EQ(rig.model.phaseInvertMask, 0);
    }
}

// CH5 is in groups 3 and 7 yet shows the same group-3 picture as CH2, so the lowest group holding
// a channel decides its button.
TEST(ButtonLooks, LinkButtonsShowTheFirstGroupHoldingTheirChannel) {
    struct Case {
        int dpi;
        int group3;
        int none;
    };
    // Two DPI brackets, each with its own pictures for group 3 and for no group.
    for (const Case& k : {Case{96, 243, 268}, Case{192, 522, 518}}) {
        ConsoleWindowRig rig(atDpi(k.dpi, confirmOption(3)));
        ASSERT_TRUE(rig.initialise());
        rig.model.linkGroupMask[3] = (1 << 1) | (1 << 4);  // CH2, CH5
        rig.model.linkGroupMask[7] = 1 << 4;               // CH5 again, in a later group
        rig.window->refreshAll();
        for (int c = 0; c < 12; ++c) {
            const bool grouped = c == 1 || c == 4;
            const ui::ButtonLook look = lookOf(rig, kLinkButton[size_t(c)]);
            EXPECT_EQ(look.picture, grouped ? k.group3 : k.none) << "CH" << c + 1;
            // Grouped channels draw their text white and the others dim.
            EXPECT_EQ(look.textColour, grouped ? ui::colours::white : ui::colours::dim)
                << "CH" << c + 1;
        }
    }
}

// The default rig starts with caption 125; one click sets delayInCm and the caption becomes 126.
TEST(ButtonLooks, DelayUnitCaptionFollowsItsClicks) {
    ConsoleWindowRig rig;
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(lookOf(rig, ui::ids::kDelayUnit).captionId, 125);
    rig.click(ui::ids::kDelayUnit);
    EXPECT_TRUE(rig.model.delayInCm);
    EXPECT_EQ(lookOf(rig, ui::ids::kDelayUnit).captionId, 126);
}

// ---- Channel buttons: which are drawn selected ---------------------------------------------

struct SelectionCase {
    const char* what;
    int option;  // model-selection option: 1 ten channels, 3 twelve, 4 six
    int dpi;
    // Six entries, one per channel pair: entry 0 ties CH1/CH2 and entry 5 ties CH11/CH12, and any
    // non-zero mode ties the pair.
    std::array<int, 6> bridgeMode;
    int linkGroup;  // mask of link group 0
    int click;      // channel button clicked
    // Channels expected to be drawn with the selected picture after the click.
    std::set<int> selected;
    int normalPicture;
    int selectedPicture;
};

// Makes gtest print the case's description instead of its raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.what; }

class ChannelSelection : public ::testing::TestWithParam<SelectionCase> {};

// With link group 0 set to 0b101, clicking CH1 also selects CH3 but not CH2; bridging selects the
// partner of the clicked channel.
TEST_P(ChannelSelection, SelectedPictureOnCurrentBridgedAndLinkedChannels) {
    const SelectionCase& s = GetParam();
    ConsoleWindowRig rig(atDpi(s.dpi, confirmOption(s.option)));
    ASSERT_TRUE(rig.start());
    // Bridge modes and link groups are written into the model before the click, so the click's
    // redraw takes them into account.
    rig.model.bridgeMode = s.bridgeMode;
    rig.model.linkGroupMask[0] = s.linkGroup;
    rig.click(kChannelButton[size_t(s.click)]);
    ASSERT_EQ(rig.model.currentChannel, s.click);
    // Only as many buttons as the model has channels are checked, six in the six-channel case.
    for (int c = 0; c < channelCount(rig.model.deviceModel); ++c) {
        const bool selected = s.selected.count(c) != 0;
        EXPECT_EQ(lookOf(rig, kChannelButton[size_t(c)]).picture,
                  selected ? s.selectedPicture : s.normalPicture)
            << "CH" << c + 1;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ties, ChannelSelection,
    ::testing::Values(
        // what, model option, DPI, bridge modes, link group 0, channel clicked, selected
        // channels, normal and selected picture
        SelectionCase{"ten channels, CH4 alone", 1, 96, {}, 0, 3, {3}, 561, 559},
        SelectionCase{"CH1/CH2 bridged, CH2 current", 1, 96, {1, 0, 0, 0, 0, 0}, 0, 1, {0, 1},
                      561, 559},
        SelectionCase{"CH1/CH2 in the other bridge mode, CH1 current", 1, 96, {2, 0, 0, 0, 0, 0},
                      0, 0, {0, 1}, 561, 559},
        SelectionCase{"CH1 and CH3 linked, CH1 current: CH3 too, not CH2", 1, 96, {}, 0b101, 0,
                      {0, 2}, 561, 559},
        SelectionCase{"six channels, CH6 current", 4, 96, {}, 0, 5, {5}, 682, 681},
        SelectionCase{"twelve channels at 160 DPI", 3, 160, {0, 0, 0, 0, 0, 1}, 0, 10, {10, 11},
                      508, 504},
        SelectionCase{"twelve channels at 168 DPI", 3, 168, {}, 0, 11, {11}, 515, 513}));
// clang-format on

// ---- Texts in the interface language ---------------------------------------------------------

struct LanguageCase {
    // Numeric language chosen at start-up; the other fields are the texts expected in that
    // language.
    int language;
    const char* peq;
    const char* geq;
    const char* volume;
    const char* freq;
    const char* resetEqQuestion;
    const char* alert;
};

// Prints only the language number in failure messages.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "language " << c.language; }

class WindowLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(WindowLanguage, TextsFollowTheLanguageChosenAtStartUp) {
    const LanguageCase& l = GetParam();
    ConsoleWindowRig rig(inLanguage(l.language));
    ASSERT_TRUE(rig.start());
    // Captions are ids that ui::str turns into text in the chosen language.
    auto caption = [&](int id) { return ui::str(lookOf(rig, id).captionId); };
    EXPECT_EQ(caption(ui::ids::kGeqPeq), QString::fromUtf8(l.peq));
    rig.click(ui::ids::kGeqPeq);
    EXPECT_EQ(caption(ui::ids::kGeqPeq), QString::fromUtf8(l.geq));
    EXPECT_EQ(rig.control<QLabel>(ui::ids::kMasterLabel)->text(), QString::fromUtf8(l.volume));
    EXPECT_EQ(rig.control<QLabel>(ui::ids::kBandFreqLabel)->text(), QString::fromUtf8(l.freq));

    // The answer is set before the click, since the click raises the yes/no prompt.
    rig.prompts.answerYesNo(ui::PromptAnswer::No);
    rig.click(ui::ids::kResetEq);
    // Exactly one prompt must have been raised, carrying the question, the caption and yes/no
    // buttons.
    ASSERT_EQ(rig.prompts.records().size(), 1u);
    const ui::MessageRequest& box = rig.prompts.records()[0].message;
    EXPECT_EQ(box.text, QString::fromUtf8(l.resetEqQuestion));
    EXPECT_EQ(box.caption, QString::fromUtf8(l.alert));
    EXPECT_EQ(box.buttons, ui::PromptButtons::YesNo);
}

// Each case pairs one language with the texts the window must show in it.
INSTANTIATE_TEST_SUITE_P(Languages, WindowLanguage,
                         ::testing::Values(LanguageCase{1033, "PEQ", "GEQ", "Volume", "Freq",
                                                        "Whether Reset EQ of Selected Channels?",
                                                        "Alert"},
                                           LanguageCase{2052, "参数均衡", "图示均衡", "总音量",
                                                        "频率", "是否重置所有通道EQ?", "提示"}));

}  // namespace
}  // namespace vexo::test
