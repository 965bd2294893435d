// The boxes of the channel strips and the dialogs: channel delay, calculator distance, output
// gain and matrix cell, master volume and dialog volume.

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include "controls/editdelay.h"
#include "controls/editdelaycale.h"
#include "controls/editgain.h"
#include "controls/editsystemvol.h"
#include "controls/editvol.h"
#include "controls/widgettest.h"

namespace vexo::ui {
namespace {

using test::HostWindow;
using test::sendKey;
using test::sendWheel;
using test::tapKey;

// Tests the channel-strip and dialog boxes one kind at a time against the model they edit. The
// kinds are delay, with its stepping, units and parsing; the silent calculator distance; output
// gain, stepping linked channels and their mute bits; the matrix cell, confined to its own cell;
// and the master volume, tied to a slider and a mute button. OutputBoxes gives each test a model
// reset to defaults, a host window and a second line edit for moving the focus away. Signal spies
// record what each box reports to its owner through stepped, applyText, delayChanged and
// focusNeighbour.
class OutputBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.active());
        resetToDefaults(model);
        other = new QLineEdit("elsewhere", host.get());
        other->setGeometry(400, 10, 100, 24);
        other->show();
    }
    template <typename Box>
    Box* show(Box* box) {
        return test::showIn(host.get(), box);
    }
    static void typeAndEnter(NumericEdit* box, const QString& text) {
        test::typeAndEnter(box, text);
    }

    ParameterModel model;
    HostWindow host;
    QLineEdit* other = nullptr;
};

// Each Up adds one step to the box and to model.channelDelay: one step reads 0.021 in the default
// unit and 0.714 after switching to centimetres and calling Refresh. At 0, Down changes nothing
// and sends no delayChanged. At 599, Up stays put and shows 424.286 in centimetres.
TEST_F(OutputBoxes, DelayStepsShowTheUnitAndReportTheChange) {
    auto* box = show(new CEditDelay(model, 7));
    QSignalSpy changes(box, &NumericEdit::delayChanged);
    box->takeFocus();
    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(model.channelDelay[7], 1);
    EXPECT_EQ(box->text(), "0.021");
    EXPECT_EQ(changes.count(), 1);

    model.delayInCm = true;
    box->Refresh();
    EXPECT_EQ(box->text(), "0.714");

    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    sendKey(box, QEvent::KeyPress, Qt::Key_Down);  // at 0: nothing, no message
    EXPECT_EQ(box->Value(), 0);
    EXPECT_EQ(box->text(), "0.000");
    EXPECT_EQ(changes.count(), 2);

    box->SetValue(599);
    changes.clear();
    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(box->Value(), 599);
    EXPECT_EQ(box->text(), "424.286");
    EXPECT_EQ(changes.count(), 0);
}

// A wheel notch steps like Up, keeps the focus and leaves the new text selected.
TEST_F(OutputBoxes, DelayWheelStepSelectsTheNewText) {
    auto* box = show(new CEditDelay(model, 0));
    box->takeFocus();
    ASSERT_TRUE(sendWheel(box, 120));
    EXPECT_EQ(box->Value(), 1);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "0.021");
}

// Typed text is read in the unit set at the moment Enter is pressed and stored as a step count: 1
// gives 48, 0.02 gives 1 and 34 cm gives 48. 13 comes out as the top value 599, shown as 12.479.
// Text that fails, such as 1,5 or -3, keeps the old value and its text and sends no delayChanged.
// Every case ends with the whole text selected.
TEST_F(OutputBoxes, DelayEnterParsesInTheCurrentUnit) {
    struct Case {
        bool inCm;
        const char* typed;
        int before;
        int after;
        const char* shown;
        bool reported;
    };
    const Case cases[] = {
        {false, "1", 0, 48, "1.000", true},      {false, "0.02", 0, 1, "0.021", true},
        {false, "13", 0, 599, "12.479", true},   {true, "34", 0, 48, "34.000", true},
        {false, "1.000", 48, 48, "1.000", true},  // accepted, unchanged: still reported
        {false, "1,5", 48, 48, "1.000", false},  {true, "-3", 48, 48, "34.000", false},
    };
    auto* box = show(new CEditDelay(model, 4));
    QSignalSpy changes(box, &NumericEdit::delayChanged);
    for (const Case& c : cases) {
        model.delayInCm = c.inCm;
        box->SetValue(c.before);
        changes.clear();
        typeAndEnter(box, c.typed);
        EXPECT_EQ(box->Value(), c.after) << c.typed;
        EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(changes.count(), c.reported ? 1 : 0) << c.typed;
        EXPECT_EQ(box->selectedText(), box->text()) << c.typed;
    }
}

// Only Left and Right reach the owner as focusNeighbour; PageUp and PageDown do not.
TEST_F(OutputBoxes, DelayReportsLeftAndRightToTheOwnerOnly) {
    auto* box = show(new CEditDelay(model, 4));
    QSignalSpy moves(box, &NumericEdit::focusNeighbour);
    box->takeFocus();
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown}) {
        sendKey(box, QEvent::KeyPress, key);
    }
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves[0][0].toInt(), kKeyLeft);
    EXPECT_EQ(moves[1][0].toInt(), kKeyRight);
}

// The calculator box ignores model.delayInCm and always shows centimetres. It stores 500 as 599
// and keeps the last value when the text contains a letter. It emits no stepped, delayChanged or
// focusNeighbour signal at all.
TEST_F(OutputBoxes, CalculatorDistanceIsAlwaysInCentimetresAndSilent) {
    model.delayInCm = false;
    auto* box = show(new CEditDelayCale());
    QSignalSpy stepped(box, &NumericEdit::stepped);
    QSignalSpy delays(box, &NumericEdit::delayChanged);
    QSignalSpy moves(box, &NumericEdit::focusNeighbour);
    EXPECT_EQ(box->text(), "0.000");
    box->takeFocus();
    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(box->text(), "0.714");
    typeAndEnter(box, "34");
    EXPECT_EQ(box->Value(), 48);
    EXPECT_EQ(box->text(), "34.000");
    typeAndEnter(box, "500");  // beyond 424.286 cm: the largest distance
    EXPECT_EQ(box->Value(), 599);
    typeAndEnter(box, "1O0");
    EXPECT_EQ(box->Value(), 599);
    EXPECT_EQ(box->text(), "424.286");
    sendKey(box, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(stepped.count() + delays.count() + moves.count(), 0);
}

// With bridgeMode[3] set, channels 6 and 7 move together. Down from 59 sets both to 60 and sets
// both mute bits, and Up back to 59 clears the mute mask. stepped carries channel 6 and a zero
// matrix bit.
TEST_F(OutputBoxes, OutputGainStepsTheLinkedChannelsAndKeepsTheMuteBits) {
    model.bridgeMode[3] = 1;  // CH7 + CH8
    setChannelAtten(model, 6, 59);
    auto* box = show(new CEditGain(model, 6));
    QSignalSpy stepped(box, &NumericEdit::stepped);
    box->takeFocus();

    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(model.channelAtten[6], 60);
    EXPECT_EQ(model.channelAtten[7], 60);
    EXPECT_EQ(model.muteMask, muteBit(6) | muteBit(7));
    ASSERT_EQ(stepped.count(), 1);
    EXPECT_EQ(stepped[0][0].toInt(), 6);
    EXPECT_EQ(stepped[0][1].toInt(), 0);

    // At 60 a further Down does nothing and sends nothing.
    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(model.channelAtten[6], 60);
    EXPECT_EQ(stepped.count(), 1);

    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(model.channelAtten[7], 59);
    EXPECT_EQ(model.muteMask, 0);
    EXPECT_EQ(stepped.count(), 2);

    // At 0, Up changes nothing and emits no stepped, just as Down does at 60.
    setChannelAtten(model, 6, 0);
    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(model.channelAtten[6], 0);
    EXPECT_EQ(stepped.count(), 2);
}

// The box is wired to Refresh on stepped. The wheel step must then leave the rewritten text, -1dB
// for attenuation 1, selected with the focus kept.
TEST_F(OutputBoxes, OutputGainWheelStepLeavesTheOwnersTextSelected) {
    auto* box = show(new CEditGain(model, 2));
    // The owner rewrites the text when told, as the main window does.
    QObject::connect(box, &NumericEdit::stepped, box, [box] { box->Refresh(); });
    box->takeFocus();
    ASSERT_TRUE(sendWheel(box, -120));
    EXPECT_EQ(model.channelAtten[2], 1);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "-1dB");
}

// For an output gain box, Enter leaves the model alone: it emits applyText with channel 2 and bit
// 0, and selects the text. Losing the focus adds no applyText. Of PageUp, PageDown and Right, only
// Right is reported.
TEST_F(OutputBoxes, OutputGainLeavesTypedTextToTheOwner) {
    auto* box = show(new CEditGain(model, 2));
    QSignalSpy apply(box, &NumericEdit::applyText);
    QSignalSpy moves(box, &NumericEdit::focusNeighbour);
    typeAndEnter(box, "OFF");
    EXPECT_EQ(model.channelAtten[2], 0);  // Enter only asks the owner
    ASSERT_EQ(apply.count(), 1);
    EXPECT_EQ(apply[0][0].toInt(), 2);
    EXPECT_EQ(apply[0][1].toInt(), 0);
    EXPECT_EQ(box->selectedText(), box->text());

    other->setFocus();  // an output gain box leaves the focus loss to its owner
    EXPECT_EQ(apply.count(), 1);

    box->takeFocus();
    for (int key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Right}) {
        sendKey(box, QEvent::KeyPress, key);
    }
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0][0].toInt(), kKeyRight);
}

// linkGroupMask[2] holds bits 1 and 9, and channel 1 must follow each change to channel 9. OFF in
// any case gives 60 and sets channel 9's mute bit. -7 and 0dB are taken, while -12dB, -60 and 7
// keep the last value and its text.
TEST_F(OutputBoxes, OutputGainTypedTextFollowsTheAttenuationRules) {
    model.linkGroupMask[2] = (1 << 1) | (1 << 9);
    auto* box = show(new CEditGain(model, 9));
    struct Case {
        const char* typed;
        int after;
        const char* shown;
    };
    const Case cases[] = {
        {"OfF", 60, "OFF"}, {"-7", 7, "-7dB"}, {"-12dB", 7, "-7dB"},  // too long
        {"-60", 7, "-7dB"}, {"7", 7, "-7dB"},  {"0dB", 0, "0dB"},
    };
    for (const Case& c : cases) {
        box->setText(c.typed);
        box->applyTypedText();
        EXPECT_EQ(model.channelAtten[9], c.after) << c.typed;
        EXPECT_EQ(model.channelAtten[1], c.after) << c.typed;
        EXPECT_EQ((model.muteMask & muteBit(9)) != 0, c.after == 60) << c.typed;
        EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
    }
}

// Routing bits map to columns in a fixed order that is not sequential: 0x1000 and 0x2000 come
// between 0x0020 and 0x0040, for example. Zero, a combination of bits, a bit above 0x8000 and -1
// all give column 0.
TEST(ColumnOfBit, MapsEveryRoutingBitToItsMatrixColumn) {
    const std::pair<int, int> cases[] = {
        {0x0001, 0},  {0x0002, 1},  {0x0004, 2},  {0x0008, 3},  {0x0010, 4},
        {0x0020, 5},  {0x1000, 6},  {0x2000, 7},  {0x0040, 8},  {0x0080, 9},
        {0x4000, 10}, {0x8000, 11}, {0x0100, 12}, {0x0200, 13}, {0x0400, 14},
        {0x0800, 15}, {0, 0},       {0x0003, 0},  {0x10000, 0}, {-1, 0},
    };
    for (const auto& [bit, column] : cases) EXPECT_EQ(columnOfBit(bit), column) << bit;
}

// Two Downs raise only inputVolume[1][6] to 2. Every other cell, the channel attenuation and the
// mute mask stay at 0, although channel 1 is bridged. stepped carries the channel and the routing
// bit, and at 60 a Down does nothing.
TEST_F(OutputBoxes, MatrixCellStepsOnlyItsOwnCell) {
    model.bridgeMode[0] = 1;                            // bridging does not reach the matrix
    auto* box = show(new CEditGain(model, 1, 0x1000));  // Hi.7, column 6
    QSignalSpy stepped(box, &NumericEdit::stepped);
    box->takeFocus();
    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    for (int c = 0; c < kChannels; ++c) {
        for (int col = 0; col < kInputs; ++col) {
            EXPECT_EQ(model.inputVolume[c][col], c == 1 && col == 6 ? 2 : 0) << c << "/" << col;
        }
    }
    EXPECT_EQ(model.channelAtten[1], 0);
    EXPECT_EQ(model.muteMask, 0);
    ASSERT_EQ(stepped.count(), 2);
    EXPECT_EQ(stepped[0][0].toInt(), 1);
    EXPECT_EQ(stepped[0][1].toInt(), 0x1000);

    model.inputVolume[1][6] = 60;
    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(model.inputVolume[1][6], 60);
    EXPECT_EQ(stepped.count(), 2);
}

// A matrix cell reports all four navigation keys to its owner in press order. Enter and focus loss
// each emit applyText with the cell's channel and bit.
TEST_F(OutputBoxes, MatrixCellReportsTextFocusLossAndAllFourKeys) {
    auto* box = show(new CEditGain(model, 3, 0x0200));
    QSignalSpy apply(box, &NumericEdit::applyText);
    QSignalSpy moves(box, &NumericEdit::focusNeighbour);
    box->takeFocus();
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown}) {
        sendKey(box, QEvent::KeyPress, key);
    }
    ASSERT_EQ(moves.count(), 4);
    EXPECT_EQ(moves[0][0].toInt(), kKeyLeft);
    EXPECT_EQ(moves[1][0].toInt(), kKeyRight);
    EXPECT_EQ(moves[2][0].toInt(), kKeyPageUp);
    EXPECT_EQ(moves[3][0].toInt(), kKeyPageDown);

    tapKey(box, Qt::Key_Return);
    other->setFocus();
    ASSERT_EQ(apply.count(), 2);
    for (const QList<QVariant>& args : apply) {
        EXPECT_EQ(args[0].toInt(), 3);
        EXPECT_EQ(args[1].toInt(), 0x0200);
    }
}

// Matrix text takes -7 and refuses -60 and -10dB, and off gives 60 shown as -60dB instead of OFF.
// The mute mask stays untouched throughout.
TEST_F(OutputBoxes, MatrixCellTypedTextFollowsTheMatrixRules) {
    auto* box = show(new CEditGain(model, 3, 0x0200));  // Opt-R, column 13
    struct Case {
        const char* typed;
        int after;
        const char* shown;
    };
    const Case cases[] = {
        {"-7", 7, "-7dB"},
        {"-60", 7, "-7dB"},
        {"-10dB", 7, "-7dB"},
        {"off", 60, "-60dB"},
    };
    for (const Case& c : cases) {
        box->setText(c.typed);
        box->applyTypedText();
        EXPECT_EQ(model.inputVolume[3][13], c.after) << c.typed;
        EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
    }
    EXPECT_EQ(model.muteMask, 0);
}

// Adds a 0 to 60 slider and a mute button wired to the master box. The button starts with the
// caption it shows while unmuted.
class MasterVolume : public OutputBoxes {
  protected:
    void SetUp() override {
        OutputBoxes::SetUp();
        slider.setRange(0, 60);
        mute.setText("非静音");
        box = show(new CEditSystemVol(model));
        box->setSlider(&slider);
        box->setMuteButton(&mute);
    }
    // Reads the master mute bit straight from the model.
    bool muted() const { return (model.muteMask & kMasterMuteBit) != 0; }

    QSlider slider;
    QPushButton mute;
    CEditSystemVol* box = nullptr;
};

// Down from 59 to 60 shows OFF, moves the slider to 60, sets the master mute bit and switches the
// button caption, and Up back to 59 undoes all of it. The slider emits no valueChanged for these
// moves.
TEST_F(MasterVolume, SteppingTo60MutesAndBackTo59Unmutes) {
    setMasterAtten(model, 59);
    box->Refresh();
    QSignalSpy sliderNotes(&slider, &QSlider::valueChanged);
    box->takeFocus();

    tapKey(box, Qt::Key_Down);
    EXPECT_EQ(model.masterAtten, 60);
    EXPECT_EQ(box->text(), "OFF");
    EXPECT_EQ(slider.value(), 60);
    EXPECT_TRUE(muted());
    EXPECT_EQ(mute.text(), "静音");

    tapKey(box, Qt::Key_Down);  // the limit
    EXPECT_EQ(model.masterAtten, 60);

    tapKey(box, Qt::Key_Up);
    EXPECT_EQ(model.masterAtten, 59);
    EXPECT_EQ(box->text(), "-59dB");
    EXPECT_EQ(slider.value(), 59);
    EXPECT_FALSE(muted());
    EXPECT_EQ(mute.text(), "非静音");
    EXPECT_EQ(sliderNotes.count(), 0);  // positions set by the box are not user moves

    // The wheel follows the same rules.
    ASSERT_TRUE(sendWheel(box, -120));
    EXPECT_TRUE(muted());
    EXPECT_EQ(mute.text(), "静音");
    ASSERT_TRUE(sendWheel(box, 120));
    EXPECT_FALSE(muted());
    EXPECT_EQ(mute.text(), "非静音");
}

// Entered text follows the attenuation rules: off gives 60 and the muted caption, and -5d is taken
// as 5. -60 and 12 are refused and keep 5. The slider, text, caption and mute bit all follow the
// result, and the text is selected after each Enter.
TEST_F(MasterVolume, TypedTextSetsTheSliderAndTheMuteState) {
    struct Case {
        const char* typed;
        int after;
        const char* shown;
        const char* button;
    };
    const Case cases[] = {
        {"off", 60, "OFF", "静音"},  {"-5d", 5, "-5dB", "非静音"}, {"-60", 5, "-5dB", "非静音"},
        {"12", 5, "-5dB", "非静音"}, {"0", 0, "0dB", "非静音"},
    };
    for (const Case& c : cases) {
        typeAndEnter(box, c.typed);
        EXPECT_EQ(model.masterAtten, c.after) << c.typed;
        EXPECT_EQ(slider.value(), c.after) << c.typed;
        EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(mute.text().toStdString(), c.button) << c.typed;
        EXPECT_EQ(muted(), c.after == 60) << c.typed;
        EXPECT_EQ(box->selectedText(), box->text()) << c.typed;
    }
}

// The master box reports no navigation key and keeps the focus after each one.
TEST_F(MasterVolume, HasNoNavigationKeys) {
    QSignalSpy moves(box, &NumericEdit::focusNeighbour);
    box->takeFocus();
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown}) {
        sendKey(box, QEvent::KeyPress, key);
        EXPECT_TRUE(box->hasFocus());
    }
    EXPECT_EQ(moves.count(), 0);
}

// The dialog box holds no value of its own. Keys and the wheel only emit stepped with the key code
// and 0, with a downward notch counted as kKeyDown. Enter and focus loss each emit applyText with
// 0 and 0.
TEST_F(OutputBoxes, DialogVolumeReportsKeysTextAndFocusLoss) {
    auto* box = show(new CEditVol());
    QSignalSpy stepped(box, &NumericEdit::stepped);
    QSignalSpy apply(box, &NumericEdit::applyText);
    box->takeFocus();
    tapKey(box, Qt::Key_Up);
    tapKey(box, Qt::Key_Down);
    ASSERT_TRUE(sendWheel(box, -120));
    ASSERT_EQ(stepped.count(), 3);
    EXPECT_EQ(stepped[0][0].toInt(), kKeyUp);
    EXPECT_EQ(stepped[1][0].toInt(), kKeyDown);
    EXPECT_EQ(stepped[2][0].toInt(), kKeyDown);
    for (const QList<QVariant>& args : stepped) EXPECT_EQ(args[1].toInt(), 0);

    tapKey(box, Qt::Key_Return);
    EXPECT_EQ(apply.count(), 1);
    other->setFocus();
    ASSERT_EQ(apply.count(), 2);
    EXPECT_EQ(apply[1][0].toInt(), 0);
    EXPECT_EQ(apply[1][1].toInt(), 0);
}

}  // namespace
}  // namespace vexo::ui
