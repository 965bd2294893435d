// The behaviour every numeric edit box shares, run over all nine kinds: the click that selects
// all and never places the caret, takeFocus, stepping on key press with auto-repeat, the wheel
// rules and the keys that still reach the line edit.

#include <QSignalSpy>
#include <functional>

#include "controls/editcutfreq.h"
#include "controls/editdelay.h"
#include "controls/editdelaycale.h"
#include "controls/editfre.h"
#include "controls/editfreqgain.h"
#include "controls/editgain.h"
#include "controls/editq.h"
#include "controls/editsystemvol.h"
#include "controls/editvol.h"
#include "controls/widgettest.h"

namespace vexo::ui {
namespace {

using test::HostWindow;
using test::sendKey;
using test::sendWheel;

// Runs the behaviour every numeric edit shares once for each kind in kKinds. Each kind pairs a
// factory, which builds the box over the model and host window, with a reader for the value that
// box's steps change. The parameterised tests can therefore check clicks, takeFocus, key and
// auto-repeat steps, wheel notches, Return and Left without knowing the box type. Env holds the
// model, the host window, a band grid and a second line edit that takes the focus away. Each test
// gets a fresh Env, and SetUp moves the focus off the box before it runs.
struct Env {
    ParameterModel model;
    HostWindow host;
    BandGrid grid;
    QLineEdit* other = nullptr;  // somewhere else for the focus to be
    int volLevel = 0;            // what a dialog would do with CEditVol's steps

    // Resets the model to its defaults and places the second line edit well clear of the box, so a
    // test can move the focus off the box.
    Env() {
        resetToDefaults(model);
        other = new QLineEdit("elsewhere", host.get());
        other->setGeometry(400, 10, 120, 24);
        other->show();
    }
};

// One kind of box under test. The sign of upChange differs by kind: the gain, volume and
// attenuation kinds expect Up to subtract 1, while the frequency, Q and delay kinds expect it to
// add 1.
struct KindCase {
    const char* name;
    // Builds the box with a value in mid-range, so that both Up and Down step.
    std::function<NumericEdit*(Env&)> make;
    // The value the box steps.
    std::function<int(Env&, NumericEdit*)> value;
    int upChange;  // what Up does to the value
};

// Parents the box to the host window, gives it a fixed geometry and shows it, and returns the
// pointer with its concrete type.
template <typename Box>
Box* place(Env& env, Box* box) {
    box->setParent(env.host.get());
    box->setGeometry(10, 10, 140, 24);
    box->show();
    return box;
}

// Most makers first move the stepped value away from its limits (frequency 1000, delay 10,
// attenuation 10) so that a step either way changes it. BandGain and BandQ are built on the reset
// defaults.
const KindCase kKinds[] = {
    {"BandFrequency",
     [](Env& e) -> NumericEdit* {
         e.model.bandFreq[0][5] = 1000;
         return place(e, new CEditFre(e.model, 5, &e.grid));
     },
     [](Env& e, NumericEdit*) { return int(e.model.bandFreq[0][5]); }, +1},
    {"BandGain",
     [](Env& e) -> NumericEdit* { return place(e, new CEditFreqGain(e.model, 5, &e.grid)); },
     [](Env& e, NumericEdit*) { return int(e.model.bandGain[0][5]); }, -1},
    {"BandQ", [](Env& e) -> NumericEdit* { return place(e, new CEditQ(e.model, 5, &e.grid)); },
     [](Env& e, NumericEdit*) { return int(e.model.bandQIndex[0][5]); }, +1},
    {"LowCut",
     [](Env& e) -> NumericEdit* {
         e.model.lowCutFreq[0] = 1000;
         return place(e, new CEditCutFreq(e.model, Cutoff::Low));
     },
     [](Env& e, NumericEdit*) { return int(e.model.lowCutFreq[0]); }, +1},
    {"HighCut",
     [](Env& e) -> NumericEdit* {
         e.model.highCutFreq[0] = 1000;
         return place(e, new CEditCutFreq(e.model, Cutoff::High));
     },
     [](Env& e, NumericEdit*) { return int(e.model.highCutFreq[0]); }, +1},
    {"ChannelDelay",
     [](Env& e) -> NumericEdit* {
         e.model.channelDelay[2] = 10;
         return place(e, new CEditDelay(e.model, 2));
     },
     [](Env& e, NumericEdit*) { return int(e.model.channelDelay[2]); }, +1},
    {"CalculatorDistance",
     [](Env& e) -> NumericEdit* {
         auto* box = place(e, new CEditDelayCale());
         box->SetValue(10);
         return box;
     },
     [](Env&, NumericEdit* box) { return static_cast<CEditDelayCale*>(box)->Value(); }, +1},
    {"OutputGain",
     [](Env& e) -> NumericEdit* {
         setChannelAtten(e.model, 3, 10);
         return place(e, new CEditGain(e.model, 3));
     },
     [](Env& e, NumericEdit*) { return int(e.model.channelAtten[3]); }, -1},
    {"MatrixCell",
     [](Env& e) -> NumericEdit* {
         // The column comes from columnOfBit, so this is the cell that the box for bit 0x40 steps.
         e.model.inputVolume[3][size_t(columnOfBit(0x40))] = 10;
         return place(e, new CEditGain(e.model, 3, 0x40));
     },
     [](Env& e, NumericEdit*) { return int(e.model.inputVolume[3][size_t(columnOfBit(0x40))]); },
     -1},
    {"MasterVolume",
     [](Env& e) -> NumericEdit* {
         setMasterAtten(e.model, 10);
         return place(e, new CEditSystemVol(e.model));
     },
     [](Env& e, NumericEdit*) { return int(e.model.masterAtten); }, -1},
    {"DialogVolume",
     [](Env& e) -> NumericEdit* {
         auto* box = place(e, new CEditVol());
         box->setText("-10dB");
         e.volLevel = 10;
         // CEditVol keeps no model value, so the test counts its stepped signals instead: kKeyDown
         // adds 1 and any other key subtracts 1.
         QObject::connect(box, &NumericEdit::stepped,
                          [&e](int key, int) { e.volLevel += key == kKeyDown ? 1 : -1; });
         return box;
     },
     [](Env& e, NumericEdit*) { return e.volLevel; }, -1},
};

// Makes gtest print a case as its kind name in failure messages.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// SetUp requires the box to start with text and leaves the focus on the other edit, so every test
// starts with the box unfocused.
class NumericEditKinds : public ::testing::TestWithParam<KindCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.host.active());
        box = GetParam().make(env);
        ASSERT_FALSE(box->text().isEmpty());
        focusElsewhere();
    }
    int value() { return GetParam().value(env, box); }
    int up() const { return GetParam().upChange; }
    void focusElsewhere() {
        env.other->setFocus();
        ASSERT_TRUE(env.other->hasFocus());
    }
    // True only when a selection exists and covers the whole text.
    bool wholeTextSelected() const {
        return box->hasSelectedText() && box->selectedText() == box->text();
    }

    Env env;
    NumericEdit* box = nullptr;
};

// Wherever the click lands, the box must take the focus, select everything and put the caret at
// the end.
TEST_P(NumericEditKinds, ClickFocusesAndSelectsAllAndNeverPlacesTheCaret) {
    const QPoint nearStart(3, box->height() / 2);
    const QPoint middle(box->width() / 2, box->height() / 2);

    QTest::mouseClick(box, Qt::LeftButton, {}, nearStart);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(wholeTextSelected());
    EXPECT_EQ(box->cursorPosition(), box->text().size());

    // A second click, a drag and a double click leave the whole text selected as well.
    QTest::mouseClick(box, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(wholeTextSelected());
    QTest::mousePress(box, Qt::LeftButton, {}, middle);
    QTest::mouseMove(box, nearStart);
    QTest::mouseRelease(box, Qt::LeftButton, {}, nearStart);
    EXPECT_TRUE(wholeTextSelected());
    QTest::mouseDClick(box, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(wholeTextSelected());
    EXPECT_EQ(box->cursorPosition(), box->text().size());
}

TEST_P(NumericEditKinds, TakeFocusFocusesAndSelectsAll) {
    box->takeFocus();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(wholeTextSelected());
}

// Three presses, two of them auto-repeats, step three times. Releases flagged as auto-repeat leave
// the selection alone, and the final real release selects the whole new text. A Down then takes
// back one step.
TEST_P(NumericEditKinds, UpAndDownStepOnEveryPressIncludingAutoRepeat) {
    box->takeFocus();
    const int start = value();

    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(value(), start + up());
    // Between repeated presses the releases are not real: they select nothing.
    box->deselect();
    sendKey(box, QEvent::KeyRelease, Qt::Key_Up, /*autoRepeat=*/true);
    EXPECT_FALSE(box->hasSelectedText());
    sendKey(box, QEvent::KeyPress, Qt::Key_Up, /*autoRepeat=*/true);
    sendKey(box, QEvent::KeyRelease, Qt::Key_Up, /*autoRepeat=*/true);
    sendKey(box, QEvent::KeyPress, Qt::Key_Up, /*autoRepeat=*/true);
    EXPECT_EQ(value(), start + 3 * up());

    // The real release selects the whole (new) text.
    box->deselect();
    sendKey(box, QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_TRUE(wholeTextSelected());

    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(value(), start + 2 * up());
    box->deselect();
    sendKey(box, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_TRUE(wholeTextSelected());
}

// Only a focused box takes the wheel, and only for exactly one notch of plus or minus 120. Half
// notches and a double notch of 240 are refused and change nothing.
TEST_P(NumericEditKinds, WheelStepsOnlyForWholeNotchesWhileFocused) {
    const int start = value();
    struct WheelCase {
        int delta;
        bool focused;
        bool steps;
        int change;
    };
    // The changes add up from start: +120 gives start + up, -120 returns to start, the refused
    // deltas leave it there, and the last -120 reaches start - up.
    const WheelCase cases[] = {
        {120, false, false, 0},  // over the box but without the focus
        {120, true, true, up()}, {-120, true, true, 0}, {60, true, false, 0},
        {-60, true, false, 0},   {240, true, false, 0}, {-120, true, true, -up()},
    };
    for (const WheelCase& c : cases) {
        if (c.focused) {
            box->takeFocus();
        } else {
            focusElsewhere();
        }
        const bool taken = sendWheel(box, c.delta);
        EXPECT_EQ(taken, c.steps) << "delta " << c.delta << " focused " << c.focused;
        EXPECT_EQ(value(), start + c.change) << "delta " << c.delta << " focused " << c.focused;
    }
}

// Return still emits returnPressed. Left reaches the line edit, moving the caret back and dropping
// the select-all that takeFocus made.
TEST_P(NumericEditKinds, EnterAndNavigationKeysStillReachTheLineEdit) {
    box->takeFocus();
    QSignalSpy returns(box, &QLineEdit::returnPressed);
    sendKey(box, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);

    box->takeFocus();
    ASSERT_EQ(box->cursorPosition(), box->text().size());
    sendKey(box, QEvent::KeyPress, Qt::Key_Left);
    // The line edit moved its caret one character to the left.
    EXPECT_EQ(box->cursorPosition(), box->text().size() - 1);
    EXPECT_FALSE(box->hasSelectedText());
}

// Instantiates the suite over kKinds and names each test after its kind.
INSTANTIATE_TEST_SUITE_P(AllKinds, NumericEditKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vexo::ui
