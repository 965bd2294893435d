// The console window end to end: the real links against the simulated processor on the virtual
// USB bus (Wi-Fi off). The processor's answer closes the model selection, the read-back runs
// behind the progress window, synchronisation starts, and edits made in the window reach the
// processor's parameter image.

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QLabel>

#include "controls/controlids.h"
#include "controls/numericedit.h"
#include "dialogs/loadpercent.h"
#include "mainwindow/skinbutton.h"
#include "model/deviceimages.h"
#include "sim/simversion.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

namespace ids = ui::ids;
using std::chrono::seconds;

// Counts the progress windows that showed and went away again.
class ProgressWatcher : public QObject {
  public:
    ProgressWatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    int shown = 0;
    int hidden = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<ui::CLoadPercent*>(watched) != nullptr) {
            if (event->type() == QEvent::Show) ++shown;
            if (event->type() == QEvent::Hide) ++hidden;
        }
        return false;
    }
};

WindowRigOptions simulated(int deviceModel) {
    WindowRigOptions options;
    options.simulator = true;
    options.sim.firmwareVersion = *sim::versionTextForModel(deviceModel);
    options.answer = nullptr;  // the processor's answer closes the dialog
    options.dialogDeadline = seconds(20);
    return options;
}

uint16_t gainInImage(const sim::SimProcessor& processor, int channel, int band) {
    const EqUserImage image = processor.snapshot().eqUser;
    const size_t at = equser::bandGainOffset(channel, band);
    return uint16_t(image[at] << 8 | image[at + 1]);
}

class SimulatedConsole : public ::testing::TestWithParam<int> {};

TEST_P(SimulatedConsole, ProcessorAnswersTheModelSelectionAndSynchronisationStarts) {
    const int model = GetParam();
    ProgressWatcher progress;
    ConsoleWindowRig rig(simulated(model));
    ASSERT_TRUE(rig.initialise());
    EXPECT_EQ(rig.modelDialogsCancelledAtDeadline(), 0);
    EXPECT_FALSE(rig.window->modelChosenByUser());
    EXPECT_EQ(rig.model.deviceModel, model);
    ASSERT_TRUE(rig.show());
    ASSERT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));

    const std::string version(sim::versionString(rig.processor->config().firmwareVersion));
    EXPECT_TRUE(waitProcessing([&] {
        return rig.control<QLabel>(ids::kDeviceVersion)->text() == QString::fromStdString(version);
    })) << rig.control<QLabel>(ids::kDeviceVersion)->text().toStdString();
    EXPECT_TRUE(waitProcessing([&] {
        return rig.control<QLabel>(ids::kLinkText)->text() == QStringLiteral("Connected");
    }));
    // The read-back stood behind the progress window, which went away by itself.
    EXPECT_GE(progress.shown, 1);
    EXPECT_EQ(progress.hidden, progress.shown);
    EXPECT_EQ(rig.window->progressWindow(), nullptr);
    // Laid out for the processor's model.
    const int shown = channelCount(model);
    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(rig.control(ids::kChannelButton[size_t(ch)])->isHidden(), ch >= shown)
            << "CH" << ch + 1;
    }
    EXPECT_EQ(rig.window->size(), model == 2 ? QSize(1264, 702) : QSize(1264, 674));
}

INSTANTIATE_TEST_SUITE_P(Models, SimulatedConsole, ::testing::Values(0, 2, 5));

// A model the user chose before the processor answered is replaced by the processor's own.
TEST(SimulatedStartUp, ProcessorsModelReplacesTheUsersChoice) {
    WindowRigOptions options = simulated(0);
    options.answer = confirmOption(3);  // twelve channels, confirmed at once
    ConsoleWindowRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));
    EXPECT_TRUE(waitProcessing([&] { return !rig.window->modelChosenByUser(); }));
    EXPECT_EQ(rig.model.deviceModel, 0);
    EXPECT_EQ(rig.window->size(), QSize(1264, 674));
    EXPECT_EQ(rig.control(ids::kChannelButton[0])->geometry(), QRect(52, 440, 160, 24));
    EXPECT_FALSE(rig.control(ids::kChannelButton[5])->isHidden());
    EXPECT_TRUE(rig.control(ids::kChannelButton[6])->isHidden());
}

// What the processor holds is read back into the window before anything is written.
TEST(SimulatedStartUp, ReadBackShowsTheProcessorsSettings) {
    WindowRigOptions options = simulated(5);
    ConsoleWindowRig rig(options);
    const size_t lowCut = equser::lowCutOffset(0);
    const std::vector<std::vector<uint8_t>> writes = {
        {17, 0, 81, 2, 0x00, 0x64},  // CH1 band 1 gain code 100 (+5 dB)
        {17, uint8_t(lowCut >> 8), uint8_t(lowCut), 2, 0x00, 0x50},  // CH1 high-pass at 80 Hz
        {22, 0, 0, 3, 0x00, 0x00, 0x0F},                             // CH1 fed by Hi.1..Hi.4
        {17, 0, 2, 2, 0x00, 48},                                     // CH2 delay 48 steps (1 ms)
        {17, 0, 14, 1, 60},                                          // CH3 silent
    };
    for (const auto& payload : writes) {
        ASSERT_FALSE(rig.processor->handle(payload, sim::Link::Usb).restart);
    }
    const sim::SimState before = rig.processor->snapshot();
    ASSERT_EQ(before.eqUser[82], 0x64);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));

    EXPECT_EQ(rig.model.bandGain[0][0], 100);
    EXPECT_EQ(rig.model.lowCutFreq[0], 80);
    EXPECT_EQ(rig.model.routingMask[0], 0x0Fu);
    EXPECT_EQ(rig.control<ui::NumericEdit>(ids::bandGainField(0))->text(), QStringLiteral("5.0"));
    EXPECT_EQ(rig.control<QAbstractSlider>(ids::kBandSlider[0])->value(), 100);
    EXPECT_EQ(rig.control<ui::NumericEdit>(ids::kLowCutField)->text(), QStringLiteral("80"));
    EXPECT_EQ(rig.control<ui::NumericEdit>(ids::kDelayField[1])->text(), QStringLiteral("1.000"));
    EXPECT_EQ(rig.control<ui::NumericEdit>(ids::kAttenField[2])->text(), QStringLiteral("OFF"));
    EXPECT_EQ(rig.control<QAbstractSlider>(ids::kGainSlider[2])->value(), 60);
    EXPECT_EQ(rig.control<ui::SkinButton>(ids::kMuteButton[2])->text(), QStringLiteral("静音"));
    auto routing = [&](int bit) {
        return rig.control<ui::SkinButton>(ids::kRoutingButton[0][size_t(bit)])
            ->currentLook()
            .picture;
    };
    EXPECT_EQ(routing(3), 238);
    EXPECT_EQ(routing(6), 239);
    // A few synchronisation ticks later the processor still holds its own settings.
    rig.core->syncTick();
    rig.core->syncTick();
    const sim::SimState after = rig.processor->snapshot();
    EXPECT_EQ(after.eqUser, before.eqUser);
    EXPECT_EQ(after.eqUser2, before.eqUser2);
}

// A six-channel processor without AUX3/AUX4: the window leaves no room for them, and a model
// chosen again after the link was lost takes the default routing without them.
TEST(SimulatedStartUp, ProcessorWithoutAux34HidesThemAndRoutesAround) {
    WindowRigOptions options = simulated(0);
    options.sim.noAux34 = true;
    ConsoleWindowRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));
    EXPECT_TRUE(rig.model.aux34Absent);
    auto button = [&](int ch, int bit) {
        return rig.control(ids::kRoutingButton[size_t(ch)][size_t(bit)]);
    };
    for (int ch = 0; ch < 6; ++ch) {
        EXPECT_TRUE(button(ch, 14)->isHidden()) << "AUX3 of CH" << ch + 1;
        EXPECT_TRUE(button(ch, 15)->isHidden()) << "AUX4 of CH" << ch + 1;
        EXPECT_FALSE(button(ch, 8)->isHidden()) << "Opt-L of CH" << ch + 1;
        // Opt-L directly below AUX2, no gap.
        EXPECT_EQ(button(ch, 8)->y() - button(ch, 7)->y(), button(ch, 7)->y() - button(ch, 6)->y());
    }
    // The read-back brought the processor's routing: CH3 without AUX3.
    const EqUser2Image routing = rig.processor->snapshot().eqUser2;
    EXPECT_EQ(rig.model.routingMask[2], uint32_t(routing[6] << 16 | routing[7] << 8 | routing[8]));
    EXPECT_EQ(rig.model.routingMask[2], 0x0544u);

    // The processor goes away; the user picks six channels again.
    rig.setAnswer(confirmOption(4));
    rig.model.routingMask = {};
    rig.device->stop();
    ASSERT_TRUE(waitProcessing(
        [&] { return rig.modelDialogsShown() == 2 && rig.window->modelDialog() == nullptr; }));
    EXPECT_EQ(rig.model.deviceModel, 0);
    EXPECT_EQ(rig.model.routingMask[2], 0x0544u) << "Hi.3, AUX1, Opt-L, BT-L";
    EXPECT_EQ(rig.model.routingMask[3], 0x0A88u);
    EXPECT_TRUE(button(0, 14)->isHidden());
}

// A gain typed into band 1 of CH1 is in the processor's EqUser (bytes 81 and 82) after at
// most two synchronisation ticks.
TEST(SimulatedConsoleEdits, TypedGainReachesTheProcessorWithinTwoSyncTicks) {
    ConsoleWindowRig rig(simulated(5));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));
    ASSERT_EQ(equser::bandGainOffset(0, 0), 81u);
    rig.window->stopConsoleTimer(TimerId::Sync);  // the test drives the ticks
    ASSERT_EQ(gainInImage(*rig.processor, 0, 0), kGainCodeFlat);

    auto* gain = rig.control<ui::NumericEdit>(ids::bandGainField(0));
    QTest::mouseClick(gain, Qt::LeftButton);
    QTest::keyClicks(gain, QStringLiteral("-3"));
    QTest::keyClick(gain, Qt::Key_Return);
    ASSERT_EQ(rig.model.bandGain[0][0], 180);
    EXPECT_EQ(gainInImage(*rig.processor, 0, 0), kGainCodeFlat) << "nothing is sent by itself";

    rig.core->syncTick();
    rig.core->syncTick();
    EXPECT_TRUE(waitProcessing([&] { return gainInImage(*rig.processor, 0, 0) == 180; }))
        << "gain in the processor's image: " << gainInImage(*rig.processor, 0, 0);
    EXPECT_EQ(rig.processor->snapshot().eqUser[81], 0x00);
    EXPECT_EQ(rig.processor->snapshot().eqUser[82], 0xB4);
}

// With the synchronisation timer running, a slider moved on another channel reaches that
// channel's record of the processor's image.
TEST(SimulatedConsoleEdits, SliderOnCh8ReachesTheProcessorByTheTimer) {
    ConsoleWindowRig rig(simulated(5));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));
    rig.click(ids::kChannelButton[7]);
    rig.control<QAbstractSlider>(ids::kBandSlider[30])->setSliderPosition(40);
    ASSERT_EQ(rig.model.bandGain[7][30], 40);
    EXPECT_TRUE(waitProcessing([&] { return gainInImage(*rig.processor, 7, 30) == 40; }));
    EXPECT_EQ(gainInImage(*rig.processor, 6, 30), kGainCodeFlat);
}

// Unplugging the processor brings the model selection up again; plugging it back in while the
// dialog is open closes the dialog by itself and synchronisation starts over.
TEST(SimulatedConsoleLink, ReplugWhileTheModelSelectionIsOpenClosesIt) {
    WindowRigOptions options = simulated(0);
    ConsoleWindowRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));
    const int dialogsBefore = rig.modelDialogsShown();

    bool replugged = false;
    rig.setAnswer([&](ui::CDialogLogo&) { replugged = rig.device->start(); });
    rig.device->stop();
    ASSERT_TRUE(waitProcessing([&] { return replugged && rig.window->modelDialog() == nullptr; },
                               seconds(30)));
    EXPECT_EQ(rig.modelDialogsShown(), dialogsBefore + 1);
    EXPECT_EQ(rig.modelDialogsCancelledAtDeadline(), 0);
    EXPECT_TRUE(rig.window->isVisible());
    EXPECT_EQ(rig.model.deviceModel, 0);
    EXPECT_TRUE(waitProcessing([&] { return rig.window->syncTimerRunning(); }, seconds(20)));
    EXPECT_TRUE(rig.control(ids::kChannelButton[6])->isHidden());
}

}  // namespace
}  // namespace vexo::test
