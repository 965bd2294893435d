// The EQ band boxes (frequency, gain, Q), the crossover cutoff boxes and the band grid:
// steps and their limits, typed text, linked channels and navigation.

#include <QSignalSpy>
#include <QSlider>
#include <memory>

#include "controls/editcutfreq.h"
#include "controls/editfre.h"
#include "controls/editfreqgain.h"
#include "controls/editq.h"
#include "controls/widgettest.h"

namespace vexo::ui {
namespace {

using test::HostWindow;
using test::sendKey;
using test::tapKey;

// The band edited by the single-box tests. Model arrays here are indexed [channel][band].
constexpr int kBand = 5;

// Gives each test a model reset to defaults and a shown host window, so focus and keys behave as
// in a live window. If no window can be shown, the test stops in SetUp.
class BandBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.active());
        resetToDefaults(model);
    }
    // Places the box in the host window and returns the same pointer, so a box can be created and
    // shown in one expression.
    template <typename Box>
    Box* show(Box* box) {
        return test::showIn(host.get(), box);
    }
    static void typeAndEnter(NumericEdit* box, const QString& text) {
        test::typeAndEnter(box, text);
    }

    ParameterModel model;
    HostWindow host;
};

// Up and Down move the stored frequency by 1 within 20..20000. At a limit the key changes nothing
// and no modelWritten is emitted, for example 20000 with Up stays 20000 with zero writes.
TEST_F(BandBoxes, FrequencyStepsWithinTheBandRangeOnly) {
    struct Case {
        int stored;
        int key;
        int expected;
    };
    const Case cases[] = {
        {1000, Qt::Key_Up, 1001}, {1000, Qt::Key_Down, 999},  {20000, Qt::Key_Up, 20000},
        {20, Qt::Key_Down, 20},   {19999, Qt::Key_Up, 20000}, {21, Qt::Key_Down, 20},
    };
    auto* box = show(new CEditFre(model, kBand));
    QSignalSpy writes(box, &NumericEdit::modelWritten);
    for (const Case& c : cases) {
        model.bandFreq[0][kBand] = c.stored;
        // Makes the box show the value written straight into the model just above.
        box->Refresh();
        // Clearing the spy for each case lets the count reflect only this one key press.
        writes.clear();
        box->takeFocus();
        sendKey(box, QEvent::KeyPress, c.key);
        EXPECT_EQ(model.bandFreq[0][kBand], c.expected) << c.stored;
        EXPECT_EQ(box->text(), QString::number(c.expected)) << c.stored;
        EXPECT_EQ(writes.count(), c.stored == c.expected ? 0 : 1) << c.stored;
    }
}

// Gain codes run inverted: 150 is 0.0 dB, each code is 0.1 dB, 0 is +15 dB and 300 is -15 dB, so
// Up lowers the code. The slider is moved to the new code without emitting valueChanged, so
// nothing connected to it fires.
TEST_F(BandBoxes, GainUpRaisesTheGainAndKeepsTheSliderQuiet) {
    QSlider slider;
    slider.setRange(0, 300);
    slider.setValue(150);
    QSignalSpy sliderNotes(&slider, &QSlider::valueChanged);
    auto* box = show(new CEditFreqGain(model, kBand));
    box->setSlider(&slider);
    box->takeFocus();

    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(model.bandGain[0][kBand], 149);
    EXPECT_EQ(box->text(), "0.1");
    EXPECT_EQ(slider.value(), 149);
    EXPECT_EQ(sliderNotes.count(), 0);

    model.bandGain[0][kBand] = 0;  // +15 dB: nothing louder
    box->Refresh();
    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(model.bandGain[0][kBand], 0);
    EXPECT_EQ(box->text(), "15.0");

    // No Refresh here; the key handler works from the model value. Down at code 300 (-15 dB) is
    // refused, and Up from it gives 299, shown as -14.9.
    model.bandGain[0][kBand] = 300;
    sendKey(box, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(model.bandGain[0][kBand], 300);
    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(model.bandGain[0][kBand], 299);
    EXPECT_EQ(box->text(), "-14.9");
}

// Q steps along QTable by index. With CH1 and CH2 bridged, the new value 4.42 lands on both
// channels, but only the current channel's index moves to 88.
TEST_F(BandBoxes, QStepsTheCursorAndLinkedChannelsTakeOnlyTheQ) {
    model.bridgeMode[0] = 1;  // CH1 + CH2
    model.bandQIndex[1][kBand] = 10;
    auto* box = show(new CEditQ(model, kBand));
    box->takeFocus();

    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(model.bandQIndex[0][kBand], 88);
    EXPECT_DOUBLE_EQ(model.bandQ[0][kBand], 4.42);
    EXPECT_DOUBLE_EQ(model.bandQ[1][kBand], 4.42);
    EXPECT_EQ(model.bandQIndex[1][kBand], 10);  // the partner's own cursor stays
    EXPECT_EQ(box->text(), "4.42");

    struct Limit {
        int index;
        int key;
    };
    // At index 111 Up is refused and at index 0 Down is refused; both the index and the Q value
    // stay as they were.
    for (const Limit& l : {Limit{111, Qt::Key_Up}, Limit{0, Qt::Key_Down}}) {
        model.bandQIndex[0][kBand] = l.index;
        model.bandQ[0][kBand] = QTable[size_t(l.index)];
        sendKey(box, QEvent::KeyPress, l.key);
        EXPECT_EQ(model.bandQIndex[0][kBand], l.index);
        EXPECT_DOUBLE_EQ(model.bandQ[0][kBand], QTable[size_t(l.index)]);
    }
}

TEST_F(BandBoxes, BoxesEditTheCurrentChannelAndItsLinkGroup) {
    // Link group 0 = {CH5, CH7}; CH5/CH6 bridged: the group wins over the bridge.
    model.linkGroupMask[0] = (1 << 4) | (1 << 6);
    model.bridgeMode[2] = 1;
    model.currentChannel = 4;
    model.lowCutFreq[4] = 100;
    auto* freq = show(new CEditFre(model, kBand));
    auto* cut = show(new CEditCutFreq(model, Cutoff::Low));
    freq->takeFocus();
    sendKey(freq, QEvent::KeyPress, Qt::Key_Up);
    cut->takeFocus();
    sendKey(cut, QEvent::KeyPress, Qt::Key_Down);

    // Only CH5 (index 4) and its group partner CH7 (index 6) take the step. CH6 and CH1 keep the
    // defaults.
    const int f = DefaultBandFreqs[kBand] + 1;
    EXPECT_EQ(model.bandFreq[4][kBand], f);
    EXPECT_EQ(model.bandFreq[6][kBand], f);
    EXPECT_EQ(model.bandFreq[5][kBand], DefaultBandFreqs[kBand]);
    EXPECT_EQ(model.bandFreq[0][kBand], DefaultBandFreqs[kBand]);
    EXPECT_EQ(model.lowCutFreq[4], 99);
    EXPECT_EQ(model.lowCutFreq[6], 99);
    // CH7's low cutoff becomes 99 although it never held 100, so the group copies the new value
    // rather than stepping each member.
    EXPECT_EQ(model.lowCutFreq[5], kMinFreq);
}

// Typed text confirmed with Enter, for every kind that parses it.
struct TypedCase {
    const char* what;
    const char* typed;
    int storedBefore;  // frequency, gain code or Q x 100
    int storedAfter;
    // The exact text the box must show after Enter.
    const char* shownAfter;
};

// Selects which box a case targets. The order must match kNames in typedCaseName, which indexes
// that array by the enum value.
enum class TypedKind { Freq, Gain, Q, LowCut, HighCut };

void PrintTo(const std::pair<TypedKind, TypedCase>& c, std::ostream* os) {
    *os << int(c.first) << " " << c.second.what << " \"" << c.second.typed << "\"";
}

class TypedText : public BandBoxes,
                  public ::testing::WithParamInterface<std::pair<TypedKind, TypedCase>> {
  protected:
    // Stores the starting value on channel 0 before the box is built, so the box starts out
    // showing it. Q goes through setBandQ after dividing by 100, so 432 becomes 4.32.
    NumericEdit* make(TypedKind kind, int stored) {
        switch (kind) {
            case TypedKind::Freq:
                model.bandFreq[0][kBand] = stored;
                return show(new CEditFre(model, kBand));
            case TypedKind::Gain:
                model.bandGain[0][kBand] = stored;
                return show(new CEditFreqGain(model, kBand));
            case TypedKind::Q:
                setBandQ(model, 0, kBand, stored / 100.0);
                return show(new CEditQ(model, kBand));
            case TypedKind::LowCut:
                model.lowCutFreq[0] = stored;
                return show(new CEditCutFreq(model, Cutoff::Low));
            case TypedKind::HighCut:
                model.highCutFreq[0] = stored;
                return show(new CEditCutFreq(model, Cutoff::High));
        }
        // Reached only for a value outside the enum.
        return nullptr;
    }
    // Reads the same field back as an int. Q is scaled by 100 and rounded to the nearest integer,
    // so 4.3 reads as 430 even if the double is stored slightly below it.
    int stored(TypedKind kind) const {
        switch (kind) {
            case TypedKind::Freq:
                return model.bandFreq[0][kBand];
            case TypedKind::Gain:
                return model.bandGain[0][kBand];
            case TypedKind::Q:
                return int(model.bandQ[0][kBand] * 100 + 0.5);
            case TypedKind::LowCut:
                return model.lowCutFreq[0];
            case TypedKind::HighCut:
                return model.highCutFreq[0];
        }
        return -1;
    }
};

// A write is expected exactly when the stored value changed, so an accepted entry equal to the old
// value, such as "01000" on 1000, must not emit.
TEST_P(TypedText, EnterStoresAcceptedTextAndShowsTheStoredValueOtherwise) {
    const auto& [kind, c] = GetParam();
    NumericEdit* box = make(kind, c.storedBefore);
    QSignalSpy writes(box, &NumericEdit::modelWritten);
    typeAndEnter(box, c.typed);
    EXPECT_EQ(stored(kind), c.storedAfter);
    EXPECT_EQ(box->text().toStdString(), c.shownAfter);
    EXPECT_EQ(writes.count(), c.storedBefore == c.storedAfter ? 0 : 1);
    // Whatever happened, the text ends up selected for the next entry.
    EXPECT_EQ(box->selectedText(), box->text());
}

// Frequency and cutoff entries refuse letters, a sign and values out of range, and an accepted
// entry keeps the typed text ("0080" stays "0080"). Gain is stored as 150 minus tenths of a dB, so
// "2.55" stores 125 and shows "2.5", "-15" stores 300, and empty text means flat 150. Gain entries
// beyond the range or starting with a point are refused. Q is kept exactly as typed within its
// range. Every refused entry shows the stored value again.
const std::pair<TypedKind, TypedCase> kTypedCases[] = {
    {TypedKind::Freq, {"Accepted", "1234", 1000, 1234, "1234"}},
    {TypedKind::Freq, {"KeepsTypedText", "0080", 1000, 80, "0080"}},
    {TypedKind::Freq, {"BelowRange", "19", 1000, 1000, "1000"}},
    {TypedKind::Freq, {"Letter", "1k", 1000, 1000, "1000"}},
    {TypedKind::Freq, {"Unchanged", "01000", 1000, 1000, "1000"}},
    {TypedKind::Gain, {"Boost", "2.55", 150, 125, "2.5"}},
    {TypedKind::Gain, {"Cut", "-15", 150, 300, "-15.0"}},
    {TypedKind::Gain, {"TwentyFiveRefused", "25", 140, 140, "1.0"}},
    {TypedKind::Gain, {"LeadingPointRefused", ".5", 140, 140, "1.0"}},
    {TypedKind::Gain, {"EmptyIsFlat", "", 140, 150, "0.0"}},
    {TypedKind::Q, {"StoredAsTyped", "4.3", 432, 430, "4.30"}},
    {TypedKind::Q, {"TooHigh", "10.5", 432, 432, "4.32"}},
    {TypedKind::Q, {"TooLow", "0.05", 432, 432, "4.32"}},
    {TypedKind::LowCut, {"KeepsTypedText", "0080", 20, 80, "0080"}},
    {TypedKind::LowCut, {"AboveRange", "20001", 20, 20, "20"}},
    {TypedKind::HighCut, {"Sign", "-100", 20000, 20000, "20000"}},
    {TypedKind::HighCut, {"Accepted", "12000", 20000, 12000, "12000"}},
};

// Joins the kind and the case label into names such as FreqAccepted. The labels repeat only across
// kinds, so every name stays unique.
std::string typedCaseName(const ::testing::TestParamInfo<std::pair<TypedKind, TypedCase>>& info) {
    static const char* const kNames[] = {"Freq", "Gain", "Q", "LowCut", "HighCut"};
    return std::string(kNames[int(info.param.first)]) + info.param.second.what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TypedText, ::testing::ValuesIn(kTypedCases), typedCaseName);

// Typed Q is kept exactly, not snapped to a table entry, on both bridged channels, and only
// channel 0's cursor moves. The next Up starts from that cursor rather than from CH2's index 3,
// which is why CH2 ends at 4.42.
TEST_F(BandBoxes, TypedQOnBridgedChannelLandsOnBothAndMovesOnlyTheCurrentCursor) {
    model.bridgeMode[0] = 1;
    model.bandQIndex[1][kBand] = 3;
    auto* box = show(new CEditQ(model, kBand));
    box->setText("4.3");
    EXPECT_TRUE(box->applyTypedText());  // as the owner does when the box loses the focus
    EXPECT_DOUBLE_EQ(model.bandQ[0][kBand], 4.3);
    EXPECT_DOUBLE_EQ(model.bandQ[1][kBand], 4.3);
    EXPECT_EQ(model.bandQIndex[0][kBand], 87);  // the first entry >= 4.3 is 4.32
    EXPECT_EQ(model.bandQIndex[1][kBand], 3);
    // Stepping up from there gives 4.42.
    box->takeFocus();
    sendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(model.bandQ[1][kBand], 4.42);
}

// With quadLinkMode on and CH3 current, channels 0 to 3 all take code 175 (-2.5 dB is 150 + 25)
// while CH5 stays flat. The slider is moved to that same code.
TEST_F(BandBoxes, TypedGainMovesTheSliderAndLinkedChannels) {
    model.quadLinkMode = 1;
    model.currentChannel = 2;
    QSlider slider;
    slider.setRange(0, 300);
    auto* box = show(new CEditFreqGain(model, kBand));
    box->setSlider(&slider);
    box->setText("-2.5");
    EXPECT_TRUE(box->applyTypedText());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(model.bandGain[c][kBand], 175) << c;
    EXPECT_EQ(model.bandGain[4][kBand], 150);
    EXPECT_EQ(slider.value(), 175);
    EXPECT_EQ(box->text(), "-2.5");
}

TEST_F(BandBoxes, EnterReleaseSelectsTheKeptFrequencyText) {
    auto* box = show(new CEditFre(model, kBand));
    box->takeFocus();
    box->setText("0080");
    // On the press the kept text is not yet selected; selecting it waits for the release, so both
    // events must be sent.
    sendKey(box, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_FALSE(box->hasSelectedText());  // the typed text is kept as it was
    sendKey(box, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(box->selectedText(), "0080");
}

// The full 3 x 31 grid, as the EQ panel builds it.
class BandGridNavigation : public BandBoxes {
  protected:
    // Builds the rows in the order gain, frequency, Q, matching the BandRow values used as the
    // first index. Every box is registered with the same grid so keys can move the focus between
    // them.
    void SetUp() override {
        BandBoxes::SetUp();
        for (int b = 0; b < kBands; ++b) {
            boxes[0][b] = show(new CEditFreqGain(model, b, &grid));
            boxes[1][b] = show(new CEditFre(model, b, &grid));
            boxes[2][b] = show(new CEditQ(model, b, &grid));
        }
    }
    BandGrid grid;
    // Indexed [row][band]. Zero-initialised, so an unfilled slot is null.
    std::array<std::array<NumericEdit*, kBands>, 3> boxes{};
};

// Left and Right wrap around the bands within a row, so Right on band 30 reaches band 0. PageUp
// cycles Gain, Q, Freq and PageDown goes the other way, keeping the band. The target box gets its
// whole text selected.
TEST_F(BandGridNavigation, KeysMoveTheFocusToTheNeighbourAndSelectItsText) {
    struct Case {
        BandRow row;
        int band;
        int key;
        BandRow toRow;
        int toBand;
    };
    const Case cases[] = {
        {BandRow::Gain, 30, Qt::Key_Right, BandRow::Gain, 0},
        {BandRow::Freq, 0, Qt::Key_Left, BandRow::Freq, 30},
        {BandRow::Q, 12, Qt::Key_Right, BandRow::Q, 13},
        {BandRow::Q, 12, Qt::Key_Left, BandRow::Q, 11},
        {BandRow::Gain, 5, Qt::Key_PageUp, BandRow::Q, 5},
        {BandRow::Q, 5, Qt::Key_PageUp, BandRow::Freq, 5},
        {BandRow::Freq, 5, Qt::Key_PageUp, BandRow::Gain, 5},
        {BandRow::Gain, 7, Qt::Key_PageDown, BandRow::Freq, 7},
        {BandRow::Freq, 7, Qt::Key_PageDown, BandRow::Q, 7},
        {BandRow::Q, 7, Qt::Key_PageDown, BandRow::Gain, 7},
    };
    for (const Case& c : cases) {
        NumericEdit* from = boxes[size_t(c.row)][size_t(c.band)];
        NumericEdit* to = boxes[size_t(c.toRow)][size_t(c.toBand)];
        from->takeFocus();
        sendKey(from, QEvent::KeyPress, c.key);
        EXPECT_TRUE(to->hasFocus()) << int(c.row) << "/" << c.band << " key " << c.key;
        EXPECT_EQ(to->selectedText(), to->text()) << int(c.row) << "/" << c.band;
    }
}

TEST_F(BandGridNavigation, ADisabledNeighbourKeepsTheFocusWhereItIs) {
    // GEQ mode: the frequency and Q boxes cannot take the focus.
    for (int b = 0; b < kBands; ++b) {
        boxes[1][b]->setEnabled(false);
        boxes[2][b]->setEnabled(false);
    }
    boxes[0][3]->takeFocus();
    // The disabled frequency box refuses the focus, so it stays on gain band 3. Right still
    // reaches the enabled gain box of band 4.
    sendKey(boxes[0][3], QEvent::KeyPress, Qt::Key_PageDown);
    EXPECT_TRUE(boxes[0][3]->hasFocus());
    sendKey(boxes[0][3], QEvent::KeyPress, Qt::Key_Right);
    EXPECT_TRUE(boxes[0][4]->hasFocus());
}

// After pair, Left and Right each move to the other box, so both keys act alike, while PageDown
// leaves the focus where it is. The high box shows 20000 from the defaults, and that text is
// selected on arrival.
TEST_F(BandBoxes, CutoffBoxesMoveToEachOtherOnLeftAndRightOnly) {
    auto* low = show(new CEditCutFreq(model, Cutoff::Low));
    auto* high = show(new CEditCutFreq(model, Cutoff::High));
    CEditCutFreq::pair(*low, *high);

    low->takeFocus();
    sendKey(low, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_TRUE(high->hasFocus());
    EXPECT_EQ(high->selectedText(), "20000");
    sendKey(high, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_TRUE(low->hasFocus());
    sendKey(low, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_TRUE(high->hasFocus());
    sendKey(high, QEvent::KeyPress, Qt::Key_PageDown);
    EXPECT_TRUE(high->hasFocus());
}

}  // namespace
}  // namespace vexo::ui
