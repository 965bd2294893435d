// The status displays that the 300 ms status tick keeps up to date (link text and picture,
// slot texts, the source), the model selection that a lost link brings back, and the keys
// that must not close the main window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "controls/controlids.h"
#include "controls/numericedit.h"
#include "controls/pictures.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

namespace ids = ui::ids;

// A null result from rig.control<QLabel> yields an empty string, so a wrong id fails the
// comparison instead of crashing.
QString labelText(const ConsoleWindowRig& rig, int id) {
    auto* label = rig.control<QLabel>(id);
    return label ? label->text() : QString();
}

// QPixmap has no content equality, so both sides are converted to QImage, which compares pixels; a
// missing label counts as not showing the picture.
bool showsPicture(const ConsoleWindowRig& rig, int id, int picture) {
    auto* label = rig.control<QLabel>(id);
    return label && label->pixmap().toImage() == ui::picture(picture).toImage();
}

// The result is dereferenced unchecked, so the id must resolve to a widget in the rig.
QColor textColour(const ConsoleWindowRig& rig, int id) {
    return rig.control<QWidget>(id)->palette().color(QPalette::WindowText);
}

// dpi is passed to atDpi for the rig; connected and disconnected are the picture numbers handed to
// ui::picture that the link picture must match at that DPI.
struct LinkCase {
    int dpi;
    int connected;
    int disconnected;
};

class LinkDisplay : public ::testing::TestWithParam<LinkCase> {};

// The link text and picture follow the processor on either link; when the last link goes, the
// model selection comes up again and the window is laid out for the model chosen then.
TEST_P(LinkDisplay, FollowsEitherLinkAndALostLinkAsksForTheModelAgain) {
    // Each instantiation gives one DPI with its own pair of expected pictures.
    const LinkCase& k = GetParam();
    ConsoleWindowRig rig(atDpi(k.dpi));
    ASSERT_TRUE(rig.start());
    // Startup shows the model selection once; the loop below expects the count to stay at 1 while
    // any link remains.
    ASSERT_EQ(rig.modelDialogsShown(), 1);
    EXPECT_EQ(labelText(rig, ids::kLinkText), QStringLiteral("Disconnect"));
    EXPECT_TRUE(showsPicture(rig, ids::kLinkPicture, k.disconnected));

    // The status tick reads this state, so changes here reach the labels only after a later tick.
    LinkState& link = rig.core->link();
    struct Step {
        const char* what;
        bool usb;
        int wifi;
        bool connected;
    };
    // Every row still counts as connected, including Wi-Fi with the network reported down; each
    // row must also leave the dialog count unchanged.
    const Step steps[] = {
        {"USB", true, kWifiDisconnected, true},
        {"USB and Wi-Fi", true, kWifiConnected, true},
        {"Wi-Fi", false, kWifiConnected, true},
        {"Wi-Fi with the network reported down", false, kWifiNetworkDown, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        link.setUsbConnected(s.usb);
        link.setWifiState(s.wifi);
        // The five-second wait covers several 300 ms status ticks, since the label does not change
        // synchronously with setUsbConnected or setWifiState.
        EXPECT_TRUE(waitProcessing(
            [&] { return labelText(rig, ids::kLinkText) == QStringLiteral("Connected"); },
            std::chrono::seconds(5)));
        EXPECT_TRUE(showsPicture(rig, ids::kLinkPicture, k.connected));
        EXPECT_EQ(rig.modelDialogsShown(), 1);
    }
    // This runs after the last row, so the link is Wi-Fi only with the network reported down, and
    // the text must still be bright.
    EXPECT_EQ(textColour(rig, ids::kLinkText), QColor(254, 254, 254)) << "bright while linked";

    // The processor goes away: the model selection shows again; the user picks six channels.
    rig.click(ids::kChannelButton[8]);
    // The answer is queued before the link drops because the second model dialog opens from the
    // status tick; the checks below show this option leaves deviceModel at 0, whose channelCount
    // is 6.
    rig.setAnswer(confirmOption(4));
    // USB is already off from the last row, so clearing Wi-Fi drops the only remaining link.
    link.setWifiState(kWifiDisconnected);
    // All three conditions must hold together: the text shows the loss, the second dialog has been
    // shown, and it has already closed.
    ASSERT_TRUE(waitProcessing([&] {
        return labelText(rig, ids::kLinkText) == QStringLiteral("Disconnect") &&
               rig.modelDialogsShown() == 2 && rig.window->modelDialog() == nullptr;
    }));
    EXPECT_TRUE(showsPicture(rig, ids::kLinkPicture, k.disconnected));
    EXPECT_EQ(textColour(rig, ids::kLinkText), QColor(179, 179, 179));
    EXPECT_EQ(rig.model.deviceModel, 0);
    EXPECT_TRUE(rig.window->isVisible()) << "the console goes on";
    // CH6 visible and CH7 hidden is the six-channel layout.
    EXPECT_TRUE(rig.control(ids::kChannelButton[5])->isVisible());
    EXPECT_TRUE(rig.control(ids::kChannelButton[6])->isHidden());
    EXPECT_EQ(rig.model.currentChannel, 0) << "CH9 is beyond six channels";
    // Zero means the queued answer closed the dialog, not its deadline.
    EXPECT_EQ(rig.modelDialogsCancelledAtDeadline(), 0);
}

// The picture numbers differ per DPI, so each DPI carries its own pair.
INSTANTIATE_TEST_SUITE_P(Brackets, LinkDisplay,
                         ::testing::Values(LinkCase{96, 192, 193}, LinkCase{192, 431, 434}));

// Here the second model selection is dismissed with Escape, and the console itself closes;
// deviceModel stays at 5 because no model was picked.
TEST(LostLink, CancellingTheModelSelectionThenClosesTheConsole) {
    ConsoleWindowRig rig;
    ASSERT_TRUE(rig.start());
    rig.core->link().setUsbConnected(true);
    ASSERT_TRUE(waitProcessing(
        [&] { return labelText(rig, ids::kLinkText) == QStringLiteral("Connected"); }));
    // Queued before USB drops so Escape reaches the dialog that the loss opens.
    rig.setAnswer(pressKey(Qt::Key_Escape));
    rig.core->link().setUsbConnected(false);
    EXPECT_TRUE(waitProcessing([&] { return !rig.window->isVisible(); }));
    EXPECT_EQ(rig.modelDialogsShown(), 2);
    EXPECT_EQ(rig.model.deviceModel, 5);
}

// ---- Slot and source texts ------------------------------------------------------------------

struct SlotTextCase {
    int language;
    const char* saveMode;
    const char* currentMode;
    const char* source;
};

class StatusTexts : public ::testing::TestWithParam<SlotTextCase> {};

// The save and current slot numbers are shown one higher than reported: 2 reads as 3 and 6 as 7;
// inputSource 5 reads as optical in each language.
TEST_P(StatusTexts, SlotAndSourceTextsFollowTheProcessorsReports) {
    const SlotTextCase& t = GetParam();
    ConsoleWindowRig rig(inLanguage(t.language));
    ASSERT_TRUE(rig.start());
    rig.core->protocol().reportedSaveSlot = 2;
    rig.core->protocol().currentSlot = 6;
    rig.model.inputSource = 5;
    // On failure the streamed part prints the three texts actually shown.
    EXPECT_TRUE(waitProcessing([&] {
        return labelText(rig, ids::kSaveModeText) == QString::fromUtf8(t.saveMode) &&
               labelText(rig, ids::kCurrentModeText) == QString::fromUtf8(t.currentMode) &&
               labelText(rig, ids::kSourceText) == QString::fromUtf8(t.source);
    })) << labelText(rig, ids::kSaveModeText).toStdString()
        << " / " << labelText(rig, ids::kCurrentModeText).toStdString() << " / "
        << labelText(rig, ids::kSourceText).toStdString();
    // The source list shows the optical entry, and the optical inputs' labels read bright.
    EXPECT_EQ(rig.control<QComboBox>(ids::kSourceList)->currentIndex(), 3);
    // Routing labels for inputs 8 and 9 must be bright and input 0 dim on CH1 to CH10 while the
    // source is optical.
    for (int ch = 0; ch < 10; ++ch) {
        EXPECT_EQ(textColour(rig, ids::routingLabel(ch, 8)), QColor(254, 254, 254));
        EXPECT_EQ(textColour(rig, ids::routingLabel(ch, 9)), QColor(254, 254, 254));
        EXPECT_EQ(textColour(rig, ids::routingLabel(ch, 0)), QColor(179, 179, 179));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StatusTexts,
    ::testing::Values(SlotTextCase{1033, "SaveMode: 3", "CurrentMode: 7", "SRC:Optical"},
                      SlotTextCase{2052, "保存模式: 3", "当前模式: 7", "音源:光纤"}));

// inputSource 9 is shown as USB, which has no entry in the source list, so the list shows no
// selection (-1).
TEST(StatusTexts, AUsbSourceRelabelsTheBluetoothInputsAndClearsTheList) {
    ConsoleWindowRig rig;
    ASSERT_TRUE(rig.start());
    rig.model.inputSource = 9;
    ASSERT_TRUE(waitProcessing(
        [&] { return labelText(rig, ids::kSourceText) == QStringLiteral("SRC:USB"); }));
    EXPECT_EQ(rig.control<QComboBox>(ids::kSourceList)->currentIndex(), -1);
    // All twelve channels are checked; inputs 10 and 11 carry the USB names and read bright.
    for (int ch = 0; ch < 12; ++ch) {
        EXPECT_EQ(labelText(rig, ids::routingLabel(ch, 10)), QStringLiteral("USB-L"));
        EXPECT_EQ(labelText(rig, ids::routingLabel(ch, 11)), QStringLiteral("USB-R"));
        EXPECT_EQ(textColour(rig, ids::routingLabel(ch, 10)), QColor(254, 254, 254));
    }
    // Back to Bluetooth: the long labels of a ten-channel model.
    rig.model.inputSource = 3;
    // Switching back to Bluetooth (inputSource 3) must restore the BT names and select list entry
    // 2.
    ASSERT_TRUE(waitProcessing(
        [&] { return labelText(rig, ids::kSourceText) == QStringLiteral("SRC:Bluetooth"); }));
    EXPECT_EQ(labelText(rig, ids::routingLabel(0, 10)), QStringLiteral("BT-L"));
    EXPECT_EQ(labelText(rig, ids::routingLabel(0, 11)), QStringLiteral("BT-R"));
    EXPECT_EQ(rig.control<QComboBox>(ids::kSourceList)->currentIndex(), 2);
}

// ---- Keys that must not close the console ---------------------------------------------------

TEST(WindowKeys, EnterAndEscapeDoNotCloseTheConsoleOnlyItsCloseButtonDoes) {
    ConsoleWindowRig rig;
    ASSERT_TRUE(rig.start());
    // A field inside the window is used as well, because Enter in a focused editor must not
    // trigger closing either.
    QWidget* gain = rig.control(ids::bandGainField(0));
    for (QWidget* target : {static_cast<QWidget*>(rig.window.get()), gain}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // Clicking first gives the gain field focus, so the key goes through the editor's own
            // handling.
            if (target == gain) QTest::mouseClick(gain, Qt::LeftButton);
            QTest::keyClick(target, key);
            // Pending events are flushed so a close caused by the key would already show in
            // isVisible.
            QCoreApplication::processEvents();
            EXPECT_TRUE(rig.window->isVisible()) << "key " << key;
        }
    }
    // The close button is the one path the test expects to hide the console.
    rig.click(ids::kClose);
    EXPECT_TRUE(waitProcessing([&] { return !rig.window->isVisible(); }));
}

}  // namespace
}  // namespace vexo::test
