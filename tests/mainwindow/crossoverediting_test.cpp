// The crossover panel of the main window (type and slope lists, cutoff fields) edited as the
// user does it, and the channel buttons that bring every band and the crossover of another
// channel on screen.

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QComboBox>

#include "controls/controlids.h"
#include "controls/numericedit.h"
#include "graph/spectrum.h"
#include "mainwindow/skinbutton.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

namespace ids = ui::ids;

class CrossoverEditing : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(rig.start()); }

    QComboBox* list(int id) const { return rig.control<QComboBox>(id); }
    ui::NumericEdit* box(int id) const { return rig.control<ui::NumericEdit>(id); }

    // Chooses entry `index` of a list from the keyboard, as a user does: the list takes the
    // focus, Home goes to the first entry and Down steps to the wanted one.
    void choose(int id, int index) const {
        QComboBox* target = list(id);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(target, Qt::Key_Down);
        ASSERT_EQ(target->currentIndex(), index);
    }

    ConsoleWindowRig rig;
};

TEST_F(CrossoverEditing, SlopeChosenOnBridgedCh5LandsOnCh5AndCh6) {
    rig.model.bridgeMode[2] = 1;
    rig.click(ids::kChannelButton[4]);
    ASSERT_NO_FATAL_FAILURE(choose(ids::kHighPassSlope, 3));
    EXPECT_EQ(list(ids::kHighPassSlope)->currentText(), QStringLiteral("24dB/Oct"));
    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(rig.model.highPassSlope[ch], ch == 4 || ch == 5 ? 3 : kSlopeOff)
            << "CH" << ch + 1;
        EXPECT_EQ(rig.model.lowPassSlope[ch], kSlopeOff) << "CH" << ch + 1;
    }
    EXPECT_EQ(rig.control<ui::CSpectrum>(ids::kGraph)->selectedFilter(), 0);
    rig.click(ids::kChannelButton[5]);
    EXPECT_EQ(list(ids::kHighPassSlope)->currentIndex(), 3);
}

TEST_F(CrossoverEditing, TypeChosenOnCh4LinkedWithCh1LandsOnCh1) {
    rig.model.linkGroupMask[2] = (1 << 0) | (1 << 3);
    rig.click(ids::kChannelButton[3]);
    ASSERT_NO_FATAL_FAILURE(choose(ids::kLowPassType, 1));
    EXPECT_EQ(list(ids::kLowPassType)->currentText(), QStringLiteral("Bessel"));
    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(rig.model.lowPassType[ch], ch == 0 || ch == 3 ? 1 : 0) << "CH" << ch + 1;
        EXPECT_EQ(rig.model.highPassType[ch], 0) << "CH" << ch + 1;
    }
    EXPECT_EQ(rig.control<ui::CSpectrum>(ids::kGraph)->selectedFilter(), 1);
}

TEST_F(CrossoverEditing, TheOffSlopeKeepsCutoffAndType) {
    rig.model.highCutFreq[0] = 3000;
    rig.model.lowPassType[0] = 1;
    rig.window->refreshAll();
    ASSERT_NO_FATAL_FAILURE(choose(ids::kLowPassSlope, 2));
    ASSERT_NO_FATAL_FAILURE(choose(ids::kLowPassSlope, kSlopeOff));
    EXPECT_EQ(rig.model.lowPassSlope[0], kSlopeOff);
    EXPECT_EQ(rig.model.highCutFreq[0], 3000);
    EXPECT_EQ(rig.model.lowPassType[0], 1);
    ASSERT_NO_FATAL_FAILURE(choose(ids::kLowPassSlope, 2));
    EXPECT_EQ(rig.model.lowPassSlope[0], 2);
    EXPECT_EQ(box(ids::kHighCutField)->text(), QStringLiteral("3000"));
}

struct CutoffCase {
    int field;
    const char* text;
    int stored;  // afterwards
    const char* shown;
};

void PrintTo(const CutoffCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\" in " << c.field;
}

enum class Exit { Enter, FocusLoss };

class CutoffTyping : public CrossoverEditing,
                     public ::testing::WithParamInterface<std::tuple<CutoffCase, Exit>> {};

// The cutoff fields take typed text on Enter and on focus loss alike: an accepted new value is
// stored for the current channel and the channels tied to it and keeps its text as typed; a
// refused text shows the stored cutoff again.
TEST_P(CutoffTyping, TypedCutoffIsStoredOrRefused) {
    const auto& [c, exit] = GetParam();
    rig.model.bridgeMode[1] = 1;  // CH3/CH4
    rig.click(ids::kChannelButton[2]);
    for (int ch = 0; ch < kChannels; ++ch) {
        rig.model.lowCutFreq[ch] = 50;
        rig.model.highCutFreq[ch] = 15000;
    }
    rig.window->refreshAll();
    ui::NumericEdit* target = box(c.field);
    QTest::mouseClick(target, Qt::LeftButton);
    ASSERT_TRUE(target->hasFocus());
    QTest::keyClicks(target, QString::fromUtf8(c.text));
    if (exit == Exit::Enter) {
        QTest::keyClick(target, Qt::Key_Return);
    } else {
        rig.window->setFocus(Qt::OtherFocusReason);
    }
    auto& stored = c.field == ids::kLowCutField ? rig.model.lowCutFreq : rig.model.highCutFreq;
    const int before = c.field == ids::kLowCutField ? 50 : 15000;
    EXPECT_EQ(stored[2], c.stored);
    EXPECT_EQ(stored[3], c.stored) << "the bridged partner";
    EXPECT_EQ(stored[1], before) << "a channel outside the pair";
    EXPECT_EQ(target->text(), QString::fromUtf8(c.shown));
    // The next refresh shows the stored value as a plain number.
    rig.click(ids::kChannelButton[3]);
    EXPECT_EQ(target->text(), QString::number(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CutoffTyping,
    ::testing::Combine(
        ::testing::Values(CutoffCase{ids::kLowCutField, "0080", 80, "0080"},
                          CutoffCase{ids::kLowCutField, "19", 50, "50"},
                          CutoffCase{ids::kLowCutField, "20001", 50, "50"},
                          CutoffCase{ids::kLowCutField, "8a0", 50, "50"},
                          CutoffCase{ids::kLowCutField, "-80", 50, "50"},
                          CutoffCase{ids::kLowCutField, "20", 20, "20"},
                          // Nothing ties the cutoffs: a high-pass above the low-pass is kept.
                          CutoffCase{ids::kLowCutField, "18000", 18000, "18000"},
                          CutoffCase{ids::kHighCutField, "19", 15000, "15000"},
                          CutoffCase{ids::kHighCutField, "20000", 20000, "20000"}),
        ::testing::Values(Exit::Enter, Exit::FocusLoss)));

// ---- Channel buttons ------------------------------------------------------------------------

// Values that differ from channel to channel and band to band.
void fillDistinctValues(ParameterModel& m) {
    for (int ch = 0; ch < kChannels; ++ch) {
        for (int b = 0; b < kBands; ++b) {
            m.bandFreq[ch][b] = 20 + 500 * b + ch;
            m.bandGain[ch][b] = (7 * b + 11 * ch) % 301;
            setBandQ(m, ch, b, 0.5 + 0.25 * ((b + ch) % 30));
        }
        m.lowCutFreq[ch] = 30 + ch;
        m.highCutFreq[ch] = 10000 + ch;
        m.highPassType[ch] = ch % 2;
        m.lowPassType[ch] = (ch + 1) % 2;
        m.highPassSlope[ch] = ch % 9;
        m.lowPassSlope[ch] = (ch + 4) % 9;
    }
}

TEST_F(CrossoverEditing, ChannelButtonsShowEveryBandAndTheCrossoverOfTheirChannel) {
    fillDistinctValues(rig.model);
    rig.window->refreshAll();
    for (int ch : {3, 9, 0}) {
        SCOPED_TRACE("CH" + std::to_string(ch + 1));
        rig.click(ids::kChannelButton[size_t(ch)]);
        ASSERT_EQ(rig.model.currentChannel, ch);
        for (int b = 0; b < kBands; ++b) {
            const int gain = rig.model.bandGain[ch][b];
            ASSERT_EQ(box(ids::bandFreqField(b))->text(),
                      QString::number(rig.model.bandFreq[ch][b]))
                << "band " << b + 1;
            ASSERT_EQ(box(ids::bandGainField(b))->text(), QString::fromStdString(formatGain(gain)))
                << "band " << b + 1;
            ASSERT_EQ(box(ids::kBandQField[size_t(b)])->text(),
                      QString::number(rig.model.bandQ[ch][b], 'f', 2))
                << "band " << b + 1;
            ASSERT_EQ(rig.control<QAbstractSlider>(ids::kBandSlider[size_t(b)])->value(), gain)
                << "band " << b + 1;
            ASSERT_EQ(rig.control<ui::SkinButton>(ids::bandBypassButton(b))->currentLook().picture,
                      gain == kGainCodeFlat ? 161 : 177)
                << "band " << b + 1;
        }
        EXPECT_EQ(box(ids::kLowCutField)->text(), QString::number(30 + ch));
        EXPECT_EQ(box(ids::kHighCutField)->text(), QString::number(10000 + ch));
        EXPECT_EQ(list(ids::kHighPassType)->currentIndex(), ch % 2);
        EXPECT_EQ(list(ids::kLowPassType)->currentIndex(), (ch + 1) % 2);
        EXPECT_EQ(list(ids::kHighPassSlope)->currentIndex(), ch % 9);
        EXPECT_EQ(list(ids::kLowPassSlope)->currentIndex(), (ch + 4) % 9);
    }
    // Showing a channel changed none of the values.
    ParameterModel expected;
    fillDistinctValues(expected);
    EXPECT_EQ(rig.model.bandGain, expected.bandGain);
    EXPECT_EQ(rig.model.bandFreq, expected.bandFreq);
    EXPECT_EQ(rig.model.lowPassSlope, expected.lowPassSlope);
}

}  // namespace
}  // namespace vexo::test
