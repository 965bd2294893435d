// Editing the EQ in the main window as the user does it: typing into the band fields, moving
// the sliders, the keys and the wheel, the band bypass and the whole-EQ buttons, for the
// current channel and the channels tied to it.

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>

#include "controls/controlids.h"
#include "controls/numericedit.h"
#include "controls/widgettest.h"
#include "graph/spectrum.h"
#include "mainwindow/skinbutton.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

namespace ids = ui::ids;

// Picture numbers of the band bypass button. A test expects kBypassOn exactly when the band's gain
// code equals kGainCodeFlat, and kBypassOff otherwise.
constexpr int kBypassOn = 161;  // the band's gain is 0 dB (bracket 1)
constexpr int kBypassOff = 177;

// The two ways a typed value is committed. Each typed case runs under both.
enum class Exit { Enter, FocusLoss };

const char* exitName(Exit exit) { return exit == Exit::Enter ? "Enter" : "focus loss"; }

// Each test gets a new rig, started in SetUp; a failed start stops the test before its body runs.
// The helpers look a control up by its id on every call.
class EqEditing : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(rig.start()); }

    ui::NumericEdit* box(int id) const { return rig.control<ui::NumericEdit>(id); }
    ui::NumericEdit* gainBox(int b) const { return box(ids::bandGainField(b)); }
    ui::NumericEdit* freqBox(int b) const { return box(ids::bandFreqField(b)); }
    ui::NumericEdit* qBox(int b) const { return box(ids::kBandQField[size_t(b)]); }
    QAbstractSlider* slider(int b) const {
        return rig.control<QAbstractSlider>(ids::kBandSlider[size_t(b)]);
    }
    int bypassPicture(int b) const {
        return rig.control<ui::SkinButton>(ids::bandBypassButton(b))->currentLook().picture;
    }

    // Types `text` as the user does: a click on the box (which selects its whole text), the
    // keys, then Enter or a move of the focus to somewhere else.
    void type(QLineEdit* target, const QString& text, Exit exit) const {
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
        // An ASSERT in this void helper only returns from the helper, so callers wrap type() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(target->hasFocus());
        // An empty keyClicks would type nothing and leave the old text, so Backspace removes the
        // text the click selected.
        if (text.isEmpty()) {
            QTest::keyClick(target, Qt::Key_Backspace);  // clears the selected text
        } else {
            QTest::keyClicks(target, text);
        }
        if (exit == Exit::Enter) {
            QTest::keyClick(target, Qt::Key_Return);
        } else {
            // The focus goes to the window itself. The ASSERT checks that the box really lost it,
            // because otherwise the focus-loss commit would never run.
            rig.window->setFocus(Qt::OtherFocusReason);
            ASSERT_FALSE(target->hasFocus());
        }
    }

    // Owns the model and the window. Tests write model fields directly, then call refreshAll so
    // the controls show them.
    ConsoleWindowRig rig;
};

// ---- Typed gains --------------------------------------------------------------------------

struct TypedGain {
    const char* text;
    // The gain code the model holds after the commit; shown is the field's text afterwards.
    int code;  // stored afterwards
    const char* shown;
};

// Each case types into band 7's gain field of CH1 and must give the same result whether Enter or a
// focus move commits it. The table fits a gain code of 150 minus ten per dB, with codes running
// opposite to dB: 12.5 dB is 150 − 125 = 25, and −3 dB is 150 + 30 = 180. Rejected text leaves the
// code at 140, and the field shows "1.0" again.
TEST_F(EqEditing, TypedGainIsTakenAlikeOnEnterAndOnFocusLoss) {
    constexpr int b = 6;
    rig.model.linkGroupMask[0] = 0b101;  // CH1 and CH3 take each other's edits
    const TypedGain cases[] = {
        {"25", 140, "1.0"},     // beyond +15 dB: the gain stays and shows again
        {"abc", 140, "1.0"},    // not a number
        {"-15.1", 140, "1.0"},  // beyond -15 dB
        {"-3", 180, "-3.0"},   {"12.5", 25, "12.5"},
        {"15", 0, "15.0"},     {"", 150, "0.0"},  // an empty text is 0 dB
    };
    for (Exit exit : {Exit::Enter, Exit::FocusLoss}) {
        for (const TypedGain& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" and " + exitName(exit));
            // Every case starts from 140 on CH1 to CH3, because the previous case may have written
            // them. refreshAll makes the field show "1.0" before typing.
            for (int ch : {0, 1, 2}) rig.model.bandGain[ch][b] = 140;
            rig.window->refreshAll();
            ASSERT_NO_FATAL_FAILURE(type(gainBox(b), QString::fromUtf8(c.text), exit));
            EXPECT_EQ(rig.model.bandGain[0][b], c.code);
            // Index 2 is CH3, which is in CH1's link group. Index 1 is CH2, which is outside it.
            EXPECT_EQ(rig.model.bandGain[2][b], c.code) << "the linked channel";
            EXPECT_EQ(rig.model.bandGain[1][b], 140) << "a channel outside the group";
            EXPECT_EQ(gainBox(b)->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(slider(b)->value(), c.code);
            EXPECT_EQ(bypassPicture(b), c.code == kGainCodeFlat ? kBypassOn : kBypassOff);
        }
    }
}

// ---- Sliders ------------------------------------------------------------------------------

TEST_F(EqEditing, SliderWritesTheLinkedChannelsAndHandsTheKeysToTheGainField) {
    constexpr int b = 3;
    rig.model.linkGroupMask[0] = 0b101;
    // Moving the slider alone writes the model. Code 100 is 150 − 100 = 50 tenths, so the field
    // reads "5.0".
    slider(b)->setSliderPosition(100);
    EXPECT_EQ(rig.model.bandGain[0][b], 100);
    EXPECT_EQ(rig.model.bandGain[2][b], 100);
    EXPECT_EQ(rig.model.bandGain[1][b], kGainCodeFlat);
    EXPECT_EQ(gainBox(b)->text(), QStringLiteral("5.0"));
    // The slider hands the keys to the band's gain field with its whole text selected, so the next
    // key acts on the same band.
    EXPECT_TRUE(gainBox(b)->hasFocus());
    EXPECT_EQ(gainBox(b)->selectedText(), gainBox(b)->text());
    EXPECT_EQ(bypassPicture(b), kBypassOff);
    // The next key steps the same band: Up raises the gain by 0.1 dB.
    QTest::keyClick(gainBox(b), Qt::Key_Up);
    // Up takes the code from 100 to 99, that is 5.0 to 5.1 dB.
    EXPECT_EQ(rig.model.bandGain[0][b], 99);
    EXPECT_EQ(rig.model.bandGain[2][b], 99);

    // At the middle the band reads 0 dB, and its bypass button shows on without a press.
    slider(b)->setSliderPosition(kGainCodeFlat);
    EXPECT_EQ(rig.model.bandGain[0][b], kGainCodeFlat);
    EXPECT_EQ(rig.model.bandGain[2][b], kGainCodeFlat);
    EXPECT_EQ(bypassPicture(b), kBypassOn);
    EXPECT_EQ(gainBox(b)->text(), QStringLiteral("0.0"));
}

// ---- Keys, wheel and clicks ----------------------------------------------------------------

TEST_F(EqEditing, FrequencyStepsStopAtTheEndsOfTheRange) {
    struct Case {
        int band;
        Qt::Key key;
        int before;
        int after;
    };
    // Band index 30 is band 31, whose top is 20000 Hz; band index 0 is band 1, whose bottom is 20
    // Hz. A key at an end stays put, and the other key moves by 1 Hz.
    const Case cases[] = {
        {30, Qt::Key_Up, 20000, 20000},
        {30, Qt::Key_Down, 20000, 19999},
        {0, Qt::Key_Down, 20, 20},
        {0, Qt::Key_Up, 20, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("band " + std::to_string(c.band + 1) + " from " + std::to_string(c.before));
        rig.model.bandFreq[0][c.band] = c.before;
        rig.window->refreshAll();
        // The click gives the field the focus, so the key that follows reaches it.
        QTest::mouseClick(freqBox(c.band), Qt::LeftButton);
        QTest::keyClick(freqBox(c.band), c.key);
        EXPECT_EQ(rig.model.bandFreq[0][c.band], c.after);
        EXPECT_EQ(freqBox(c.band)->text(), QString::number(c.after));
    }
}

// A wheel delta of 120 is one whole notch, and 60 is half of one. Half notches leave the gain
// alone. One whole notch up takes the code down by one, which is 0.1 dB more; one notch down
// brings it back.
TEST_F(EqEditing, OnlyWholeWheelNotchesStepAFocusedGain) {
    constexpr int b = 2;
    QTest::mouseClick(gainBox(b), Qt::LeftButton);
    sendWheel(gainBox(b), 60);
    EXPECT_EQ(rig.model.bandGain[0][b], kGainCodeFlat);
    sendWheel(gainBox(b), -60);
    EXPECT_EQ(rig.model.bandGain[0][b], kGainCodeFlat);
    sendWheel(gainBox(b), 120);
    EXPECT_EQ(rig.model.bandGain[0][b], kGainCodeFlat - 1);
    sendWheel(gainBox(b), -120);
    EXPECT_EQ(rig.model.bandGain[0][b], kGainCodeFlat);
}

// Band 13's three fields and the low and high cut fields are checked. The click lands at (2,2)
// near the corner, so the selection does not depend on clicking the centre.
TEST_F(EqEditing, AClickSelectsTheWholeText) {
    for (int id : {ids::bandFreqField(12), ids::kBandQField[12], ids::bandGainField(12),
                   ids::kLowCutField, ids::kHighCutField}) {
        ui::NumericEdit* target = box(id);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_TRUE(target->hasFocus()) << "control " << id;
        EXPECT_FALSE(target->text().isEmpty()) << "control " << id;
        EXPECT_EQ(target->selectedText(), target->text()) << "control " << id;
    }
}

TEST_F(EqEditing, NavigationKeysMoveAlongTheBandGrid) {
    struct Case {
        const char* what;
        int from;
        Qt::Key key;
        int to;
    };
    // Band indexes run from 0 to 30, and Left and Right wrap around between them. Page Up and Page
    // Down move between a band's own fields.
    const Case cases[] = {
        {"Right from band 31 wraps to band 1", ids::bandGainField(30), Qt::Key_Right,
         ids::bandGainField(0)},
        {"Left from band 1 wraps to band 31", ids::bandFreqField(0), Qt::Key_Left,
         ids::bandFreqField(30)},
        {"Right to the next band", ids::kBandQField[9], Qt::Key_Right, ids::kBandQField[10]},
        {"Page Up from a gain goes to the Q of the band", ids::bandGainField(4), Qt::Key_PageUp,
         ids::kBandQField[4]},
        {"Page Down from a gain goes to the frequency", ids::bandGainField(4), Qt::Key_PageDown,
         ids::bandFreqField(4)},
        {"Page Down from a Q goes to the gain", ids::kBandQField[20], Qt::Key_PageDown,
         ids::bandGainField(20)},
    };
    for (const Case& c : cases) {
        // The click gives the source field the focus before the key is sent.
        QTest::mouseClick(box(c.from), Qt::LeftButton);
        QTest::keyClick(box(c.from), c.key);
        EXPECT_EQ(QApplication::focusWidget(), box(c.to)) << c.what;
        EXPECT_EQ(box(c.to)->selectedText(), box(c.to)->text()) << c.what;
    }
}

// ---- Band bypass ---------------------------------------------------------------------------

struct BypassCase {
    const char* what;
    // Pair p covers channels 2p and 2p+1; mode 1 in bridgeMode marks it as bridged.
    int pair;                          // bridged pair (mode 1)
    int current;                       // channel selected
    int gainA, savedA, gainB, savedB;  // the pair's first and second channel before the press
    int afterA, afterB, afterSavedA, afterSavedB;
};

// Gives gtest a readable name for each case in its failure output.
void PrintTo(const BypassCase& c, std::ostream* os) { *os << c.what; }

// Reuses the EqEditing fixture, so each parameter gets its own started rig.
class BandBypass : public EqEditing, public ::testing::WithParamInterface<BypassCase> {};

TEST_P(BandBypass, BridgedPairBypassesTogetherDecidingOnItsMember) {
    const BypassCase& c = GetParam();
    constexpr int b = 4;
    // Pair 2, for example, is indexes 4 and 5, that is CH5 and CH6.
    const int first = 2 * c.pair;
    const int second = first + 1;
    rig.model.bridgeMode[size_t(c.pair)] = 1;
    rig.model.bandGain[first][b] = c.gainA;
    rig.model.bandGainSaved[first][b] = c.savedA;
    rig.model.bandGain[second][b] = c.gainB;
    rig.model.bandGainSaved[second][b] = c.savedB;
    // The channel is selected first, because the press acts on the pair as seen from the current
    // channel.
    rig.click(ids::kChannelButton[size_t(c.current)]);
    rig.click(ids::bandBypassButton(b));
    EXPECT_EQ(rig.model.bandGain[first][b], c.afterA);
    EXPECT_EQ(rig.model.bandGain[second][b], c.afterB);
    EXPECT_EQ(rig.model.bandGainSaved[first][b], c.afterSavedA);
    EXPECT_EQ(rig.model.bandGainSaved[second][b], c.afterSavedB);
    // The band's gain field, slider and button show the current channel's new gain, and the
    // graph selects the band.
    const int shown = c.current == first ? c.afterA : c.afterB;
    EXPECT_EQ(slider(b)->value(), shown);
    EXPECT_EQ(gainBox(b)->text(), QString::fromStdString(formatGain(shown)));
    EXPECT_EQ(bypassPicture(b), shown == kGainCodeFlat ? kBypassOn : kBypassOff);
    EXPECT_EQ(rig.control<ui::CSpectrum>(ids::kGraph)->selectedBand(), b);
    // No other channel's band moved.
    for (int ch = 0; ch < 12; ++ch) {
        if (ch != first && ch != second) {
            EXPECT_EQ(rig.model.bandGain[ch][b], kGainCodeFlat) << "CH" << ch + 1;
        }
    }
}

// In the first case the press saves 100 and 120 as the pair's saved gains and sets both gains to
// 150. In the second case both return to their saved 90 and 80. In the third case CH5 is already
// at 150 and its saved value becomes 150.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BandBypass,
    ::testing::Values(BypassCase{"CH1 selected: both bypass", 0, 0, 100, 150, 120, 150, 150, 150,
                                 100, 120},
                      BypassCase{"CH2 selected, CH1 at 0 dB decides: both restore", 0, 1, 150, 90,
                                 120, 80, 90, 80, 90, 80},
                      BypassCase{"CH5 selected, CH6 decides: both bypass", 2, 4, 150, 90, 120, 80,
                                 150, 150, 150, 120},
                      BypassCase{"CH4 selected, CH3 at 0 dB decides: both restore", 1, 3, 150, 70,
                                 130, 60, 70, 60, 70, 60}));

TEST_F(EqEditing, BandBypassTwiceRestoresTheGain) {
    constexpr int b = 9;
    // The slider sets CH1's band 10 to code 60 and so gives the press a gain to save.
    slider(b)->setSliderPosition(60);
    rig.click(ids::bandBypassButton(b));
    EXPECT_EQ(rig.model.bandGain[0][b], kGainCodeFlat);
    EXPECT_EQ(bypassPicture(b), kBypassOn);
    rig.click(ids::bandBypassButton(b));
    EXPECT_EQ(rig.model.bandGain[0][b], 60);
    EXPECT_EQ(slider(b)->value(), 60);
    EXPECT_EQ(bypassPicture(b), kBypassOff);
}

// ---- Whole-EQ buttons ----------------------------------------------------------------------

TEST_F(EqEditing, BypassEqTwiceRestoresTheGains) {
    // Gains on several channels and bands, including both extreme codes 0 and 200, so the restore
    // is checked beyond the current channel.
    rig.model.bandGain[0][0] = 100;
    rig.model.bandGain[4][30] = 200;
    rig.model.bandGain[11][10] = 0;
    // A copy of the whole gain array, which the second press must reproduce exactly.
    const auto before = rig.model.bandGain;
    rig.window->refreshAll();
    rig.click(ids::kBypassEq);
    for (const auto& channel : rig.model.bandGain) {
        for (int32_t gain : channel) ASSERT_EQ(gain, kGainCodeFlat);
    }
    EXPECT_EQ(gainBox(0)->text(), QStringLiteral("0.0"));
    EXPECT_EQ(slider(0)->value(), kGainCodeFlat);
    // The second press restores every gain. The panel shows CH1's band 1 again as 5.0 for code
    // 100.
    rig.click(ids::kBypassEq);
    EXPECT_EQ(rig.model.bandGain, before);
    EXPECT_EQ(gainBox(0)->text(), QStringLiteral("5.0"));
    EXPECT_EQ(slider(0)->value(), 100);
}

TEST_F(EqEditing, BypassEqBypassesAgainWhenAGainWasEditedBetweenThePresses) {
    rig.model.bandGain[0][0] = 100;
    rig.model.bandGain[5][7] = 210;
    rig.window->refreshAll();
    rig.click(ids::kBypassEq);
    // CH1 band 3 changes while the EQ is bypassed.
    slider(2)->setSliderPosition(120);  // an edit between the presses
    // Because a gain changed, this press bypasses again instead of restoring. The saved gains
    // become the gains at this moment: 120 for the edited band, and flat for band 1, which the
    // first press had flattened.
    rig.click(ids::kBypassEq);
    for (const auto& channel : rig.model.bandGain) {
        for (int32_t gain : channel) ASSERT_EQ(gain, kGainCodeFlat);
    }
    EXPECT_EQ(rig.model.bandGainSaved[0][2], 120);
    EXPECT_EQ(rig.model.bandGainSaved[0][0], kGainCodeFlat);
}

TEST_F(EqEditing, GeqLocksFrequencyAndQFieldsAndPeqShowsTheSameValues) {
    // CH1's band 6 gets a non-default frequency and Q, so the round trip through GEQ is seen to
    // keep them.
    rig.model.bandFreq[0][5] = 777;
    setBandQ(rig.model, 0, 5, 2.5);
    rig.window->refreshAll();
    QStringList before;
    for (int b = 0; b < kBands; ++b) before << freqBox(b)->text() << qBox(b)->text();
    auto* graph = rig.control<ui::CSpectrum>(ids::kGraph);

    // The first press switches the rig from PEQ to GEQ, in both the model and the graph.
    rig.click(ids::kGeqPeq);
    EXPECT_FALSE(rig.model.peqMode);
    EXPECT_FALSE(graph->peqMode());
    for (int b = 0; b < kBands; ++b) {
        EXPECT_FALSE(freqBox(b)->isEnabled()) << "band " << b + 1;
        EXPECT_FALSE(qBox(b)->isEnabled()) << "band " << b + 1;
        EXPECT_TRUE(gainBox(b)->isEnabled()) << "band " << b + 1;
    }
    // A locked field does not take the focus; gains stay editable.
    QTest::mouseClick(freqBox(5), Qt::LeftButton);
    EXPECT_FALSE(freqBox(5)->hasFocus());
    // A typed −1 dB gives the code 150 + 10 = 160.
    ASSERT_NO_FATAL_FAILURE(type(gainBox(5), QStringLiteral("-1"), Exit::Enter));
    EXPECT_EQ(rig.model.bandGain[0][5], 160);

    rig.click(ids::kGeqPeq);
    EXPECT_TRUE(rig.model.peqMode);
    EXPECT_TRUE(graph->peqMode());
    QStringList after;
    for (int b = 0; b < kBands; ++b) {
        EXPECT_TRUE(freqBox(b)->isEnabled());
        EXPECT_TRUE(qBox(b)->isEnabled());
        after << freqBox(b)->text() << qBox(b)->text();
    }
    // The frequency and Q texts of every band are the same after returning to PEQ as before
    // leaving it.
    EXPECT_EQ(after, before);
    EXPECT_EQ(rig.model.bandFreq[0][5], 777);
    EXPECT_DOUBLE_EQ(rig.model.bandQ[0][5], 2.5);
}

// Values on several channels that every EQ reset must deal with.
void editSeveralChannels(ParameterModel& m) {
    // Channel indexes 0, 6 and 11 get values in band 4, in the crossover and in the level, and
    // link group 1 gets CH1 and CH2. A reset has to tell which of these it may touch.
    for (int ch : {0, 6, 11}) {
        m.bandGain[ch][3] = 90;
        m.bandGainSaved[ch][3] = 80;
        m.bandFreq[ch][3] = 45;
        m.bandQ[ch][3] = 1.5;
        m.bandQIndex[ch][3] = 40;
        m.lowCutFreq[ch] = 100;
        m.highPassSlope[ch] = 2;
        m.lowPassType[ch] = 1;
        m.channelAtten[ch] = 12;
    }
    m.linkGroupMask[1] = 0b11;
}

TEST_F(EqEditing, ResetEqAnsweredNoChangesNothing) {
    editSeveralChannels(rig.model);
    rig.window->refreshAll();
    const ParameterModel before = rig.model;
    // The answer is set before the click, because the prompt is answered as soon as it appears.
    rig.prompts.answerYesNo(ui::PromptAnswer::No);
    rig.click(ids::kResetEq);
    // Exactly one prompt is recorded. The panel still shows "6.0" for band 4's code 90.
    ASSERT_EQ(rig.prompts.records().size(), 1u);
    EXPECT_EQ(rig.model.bandGain, before.bandGain);
    EXPECT_EQ(rig.model.bandGainSaved, before.bandGainSaved);
    EXPECT_EQ(rig.model.bandFreq, before.bandFreq);
    EXPECT_EQ(rig.model.bandQ, before.bandQ);
    EXPECT_EQ(gainBox(3)->text(), QStringLiteral("6.0"));
}

TEST_F(EqEditing, ResetEqAnsweredYesResetsTheBandsOfAllTwelveChannelsOnly) {
    editSeveralChannels(rig.model);
    rig.window->refreshAll();
    const ParameterModel before = rig.model;
    rig.prompts.answerYesNo(ui::PromptAnswer::Yes);
    rig.click(ids::kResetEq);
    // Every band of every channel returns to the flat gain, the flat saved gain, its default
    // frequency and kDefaultQ.
    for (int ch = 0; ch < kChannels; ++ch) {
        for (int b = 0; b < kBands; ++b) {
            ASSERT_EQ(rig.model.bandGain[ch][b], kGainCodeFlat) << ch << "/" << b;
            ASSERT_EQ(rig.model.bandGainSaved[ch][b], kGainCodeFlat) << ch << "/" << b;
            ASSERT_EQ(rig.model.bandFreq[ch][b], DefaultBandFreqs[size_t(b)]) << ch << "/" << b;
            ASSERT_EQ(rig.model.bandQ[ch][b], kDefaultQ) << ch << "/" << b;
        }
    }
    // Not the Q cursors, the crossover, the levels nor the links.
    EXPECT_EQ(rig.model.bandQIndex, before.bandQIndex);
    EXPECT_EQ(rig.model.lowCutFreq, before.lowCutFreq);
    EXPECT_EQ(rig.model.highPassSlope, before.highPassSlope);
    EXPECT_EQ(rig.model.lowPassType, before.lowPassType);
    EXPECT_EQ(rig.model.channelAtten, before.channelAtten);
    EXPECT_EQ(rig.model.linkGroupMask, before.linkGroupMask);
    // The panel shows the reset values.
    EXPECT_EQ(gainBox(3)->text(), QStringLiteral("0.0"));
    // Band 4's default frequency shows as "40", and kDefaultQ shows as "4.32".
    EXPECT_EQ(freqBox(3)->text(), QStringLiteral("40"));
    EXPECT_EQ(qBox(3)->text(), QStringLiteral("4.32"));
    EXPECT_EQ(slider(3)->value(), kGainCodeFlat);
}

TEST_F(EqEditing, ResetAllAskedFirstAndOnYesResetsTheWholeModel) {
    editSeveralChannels(rig.model);
    rig.model.phaseInvertMask = 0b1001;
    rig.model.masterAtten = 20;
    rig.model.routingMask[0] = 0xFFFF;
    rig.window->refreshAll();
    const ParameterModel before = rig.model;

    rig.prompts.answerYesNo(ui::PromptAnswer::No);
    // Answering No leaves the gains, levels and routing as they were.
    rig.click(ids::kResetAll);
    EXPECT_EQ(rig.model.bandGain, before.bandGain);
    EXPECT_EQ(rig.model.channelAtten, before.channelAtten);
    EXPECT_EQ(rig.model.routingMask, before.routingMask);

    rig.prompts.answerYesNo(ui::PromptAnswer::Yes);
    rig.click(ids::kResetAll);
    // One prompt per press, so the second record belongs to the Yes press.
    ASSERT_EQ(rig.prompts.records().size(), 2u);
    EXPECT_EQ(rig.prompts.records()[1].message.text,
              QStringLiteral("Reset all? It is not recoverable after reset."));
    // The expected model is a fresh one reset to its defaults. It carries over the device model
    // and the links, which the window's model keeps through the reset.
    ParameterModel fresh;
    fresh.deviceModel = rig.model.deviceModel.load();
    fresh.linkGroupMask = rig.model.linkGroupMask;  // links survive a reset
    resetToDefaults(fresh);
    EXPECT_EQ(rig.model.bandGain, fresh.bandGain);
    EXPECT_EQ(rig.model.bandFreq, fresh.bandFreq);
    EXPECT_EQ(rig.model.bandQ, fresh.bandQ);
    EXPECT_EQ(rig.model.lowCutFreq, fresh.lowCutFreq);
    EXPECT_EQ(rig.model.highPassSlope, fresh.highPassSlope);
    EXPECT_EQ(rig.model.lowPassType, fresh.lowPassType);
    EXPECT_EQ(rig.model.channelAtten, fresh.channelAtten);
    EXPECT_EQ(rig.model.phaseInvertMask, fresh.phaseInvertMask);
    EXPECT_EQ(rig.model.masterAtten, fresh.masterAtten);
    EXPECT_EQ(rig.model.routingMask, fresh.routingMask);
    // Every control shows the defaults again.
    EXPECT_EQ(gainBox(3)->text(), QStringLiteral("0.0"));
    EXPECT_EQ(box(ids::kLowCutField)->text(), QStringLiteral("20"));
    EXPECT_EQ(rig.control<ui::SkinButton>(ids::kPhaseButton[0])->currentLook().captionId, 123);
    // The first two level fields show the same default text.
    EXPECT_EQ(box(ids::kAttenField[0])->text(), box(ids::kAttenField[1])->text());
}

// ---- Bridged and linked channels ----------------------------------------------------------

TEST_F(EqEditing, TypedQIsTakenAlikeOnEnterAndOnFocusLoss) {
    constexpr int b = 17;
    struct Case {
        const char* text;
        double q;
        const char* shown;
    };
    // 11 and 0.05 fall outside the accepted range and "x" is not a number, so all three keep 1.0.
    // 10 is accepted. Q shows with two decimals.
    const Case cases[] = {{"2.5", 2.5, "2.50"},
                          {"11", 1.0, "1.00"},
                          {"0.05", 1.0, "1.00"},
                          {"x", 1.0, "1.00"},
                          {"10", 10.0, "10.00"}};
    for (Exit exit : {Exit::Enter, Exit::FocusLoss}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" and " + exitName(exit));
            // Every case starts from Q 1.0 in the model, and refreshAll puts it on the panel.
            setBandQ(rig.model, 0, b, 1.0);
            rig.window->refreshAll();
            ASSERT_NO_FATAL_FAILURE(type(qBox(b), QString::fromUtf8(c.text), exit));
            EXPECT_DOUBLE_EQ(rig.model.bandQ[0][b], c.q);
            EXPECT_EQ(qBox(b)->text(), QString::fromUtf8(c.shown));
        }
    }
}

TEST_F(EqEditing, QTypedOnBridgedCh1ShowsOnCh2) {
    constexpr int b = 4;
    // CH1 and CH2 form a bridged pair, so a Q typed on CH1 is written to both.
    rig.model.bridgeMode[0] = 1;
    rig.click(ids::kChannelButton[0]);
    ASSERT_NO_FATAL_FAILURE(type(qBox(b), QStringLiteral("2.5"), Exit::Enter));
    EXPECT_DOUBLE_EQ(rig.model.bandQ[0][b], 2.5);
    EXPECT_DOUBLE_EQ(rig.model.bandQ[1][b], 2.5);
    // CH3, outside the pair, keeps kDefaultQ, which shows as "4.32" when it is selected below.
    EXPECT_EQ(rig.model.bandQ[2][b], kDefaultQ);
    rig.click(ids::kChannelButton[1]);
    EXPECT_EQ(rig.model.currentChannel, 1);
    EXPECT_EQ(qBox(b)->text(), QStringLiteral("2.50"));
    rig.click(ids::kChannelButton[2]);
    EXPECT_EQ(qBox(b)->text(), QStringLiteral("4.32"));
}

TEST_F(EqEditing, TypedFrequencyKeepsItsTextAndReachesTheLinkedChannels) {
    constexpr int b = 10;
    // Link group 4 holds bits 3 and 8, which are CH4 and CH9.
    rig.model.linkGroupMask[4] = (1 << 3) | (1 << 8);  // CH4 and CH9
    // CH9 is made current, so the typed value starts from the group's second member.
    rig.click(ids::kChannelButton[8]);
    for (Exit exit : {Exit::Enter, Exit::FocusLoss}) {
        SCOPED_TRACE(exitName(exit));
        // Both linked channels start at 200 Hz before each way of committing.
        rig.model.bandFreq[3][b] = rig.model.bandFreq[8][b] = 200;
        rig.window->refreshAll();
        // "0315" is stored as 315 in both channels, and the field keeps the text as typed.
        ASSERT_NO_FATAL_FAILURE(type(freqBox(b), QStringLiteral("0315"), exit));
        EXPECT_EQ(rig.model.bandFreq[8][b], 315);
        EXPECT_EQ(rig.model.bandFreq[3][b], 315);
        EXPECT_EQ(freqBox(b)->text(), QStringLiteral("0315"));
        // 20001 is beyond the top of 20000, so the model keeps 315 and the field is rewritten as
        // "315".
        ASSERT_NO_FATAL_FAILURE(type(freqBox(b), QStringLiteral("20001"), exit));
        EXPECT_EQ(rig.model.bandFreq[8][b], 315);
        EXPECT_EQ(freqBox(b)->text(), QStringLiteral("315"));
    }
}

}  // namespace
}  // namespace vexo::test
