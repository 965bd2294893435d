// The model-selection dialog: what each way of answering it does to the start-up of the
// console (the model, its default routing, the channels shown, or the end of the program), its
// face by screen resolution, and its closing by itself once a processor has answered.

#include "dialogs/dialoglogo.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "controls/controlids.h"
#include "mainwindow/skinbutton.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

namespace ids = ui::ids;

// Clicks the caption `id` beside an option (the captions "12CH" and "6CH" choose their option).
void clickCaption(ui::CDialogLogo& dialog, int id) { clickDialogControl(dialog, id); }

struct AnswerCase {
    const char* what;
    ModelAnswer answer;
    bool started;                     // initialise() went on to the layout
    int deviceModel;                  // afterwards
    int shown;                        // channels the window shows (when started)
    uint32_t ch5Routing, ch7Routing;  // default routing of the model chosen
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class ModelSelection : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ModelSelection, TheAnswerDecidesTheModelOrEndsTheProgram) {
    const AnswerCase& c = GetParam();
    ConsoleWindowRig rig(answering(c.answer));
    rig.model.routingMask = {};
    const bool started = rig.initialise();
    EXPECT_EQ(rig.modelDialogsShown(), 1);
    EXPECT_EQ(rig.modelDialogsCancelledAtDeadline(), 0) << "the dialog ignored its answer";
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(rig.model.deviceModel, c.deviceModel);
    EXPECT_EQ(rig.window->modelChosenByUser(), c.started);
    if (!c.started) return;
    EXPECT_EQ(rig.model.routingMask[4], c.ch5Routing);
    EXPECT_EQ(rig.model.routingMask[6], c.ch7Routing);
    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(rig.control(ids::kChannelButton[size_t(ch)])->isHidden(), ch >= c.shown)
            << "CH" << ch + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ModelSelection,
    ::testing::Values(AnswerCase{"confirmed untouched: option 1, ten channels", confirmOption(0),
                                 true, 5, 10, 0x0541, 0x4504},
                      AnswerCase{"the 6CH button, then confirm",
                                 [](ui::CDialogLogo& d) {
                                     clickDialogControl(d, 1541);
                                     clickDialogControl(d, 1540);
                                 },
                                 true, 0, 6, 0x0541, 0},
                      AnswerCase{"the 6CH caption, then confirm",
                                 [](ui::CDialogLogo& d) {
                                     clickCaption(d, 1544);
                                     clickDialogControl(d, 1540);
                                 },
                                 true, 0, 6, 0x0541, 0},
                      AnswerCase{"the 12CH caption, then confirm",
                                 [](ui::CDialogLogo& d) {
                                     clickCaption(d, 1543);
                                     clickDialogControl(d, 1540);
                                 },
                                 true, 2, 12, 0x0550, 0x5500},
                      AnswerCase{"the 10CH caption takes no clicks",
                                 [](ui::CDialogLogo& d) {
                                     clickDialogControl(d, 1398);
                                     clickCaption(d, 1792);
                                     clickDialogControl(d, 1540);
                                 },
                                 true, 2, 12, 0x0550, 0x5500},
                      AnswerCase{"Enter confirms the highlighted option",
                                 [](ui::CDialogLogo& d) {
                                     clickDialogControl(d, 1541);
                                     QTest::keyClick(&d, Qt::Key_Return);
                                 },
                                 true, 0, 6, 0x0541, 0},
                      AnswerCase{"Enter untouched confirms option 1", pressKey(Qt::Key_Enter), true,
                                 5, 10, 0x0541, 0x4504},
                      AnswerCase{"Escape ends the program", pressKey(Qt::Key_Escape), false, 5, 0,
                                 0, 0},
                      AnswerCase{"the cancel button ends the program",
                                 [](ui::CDialogLogo& d) {
                                     clickDialogControl(d, 1541);
                                     clickDialogControl(d, 2);
                                 },
                                 false, 5, 0, 0, 0},
                      AnswerCase{"closing the dialog ends the program",
                                 [](ui::CDialogLogo& d) { d.close(); }, false, 5, 0, 0, 0}));

// Without a processor the window can confirm the highlighted model by itself after a while
// (the screenshot run of the application).
TEST(ModelSelectionAutoConfirm, ConfirmsTheHighlightedModelByItself) {
    WindowRigOptions options;
    options.answer = nullptr;
    options.autoConfirmModelMs = 30;
    ConsoleWindowRig rig(options);
    ASSERT_TRUE(rig.initialise());
    EXPECT_EQ(rig.modelDialogsCancelledAtDeadline(), 0);
    EXPECT_EQ(rig.model.deviceModel, 5);
    EXPECT_TRUE(rig.window->modelChosenByUser());
    EXPECT_FALSE(rig.control(ids::kChannelButton[9])->isHidden());
    EXPECT_TRUE(rig.control(ids::kChannelButton[10])->isHidden());
}

// ---- The dialog on its own ------------------------------------------------------------------

struct FaceCase {
    int dpi;
    QSize size;
    QPoint logo;
    int selected, unselected;  // option pictures
};

class DialogFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(DialogFace, SizedByResolutionWithOptionOneHighlightedAndT6Hidden) {
    const FaceCase& f = GetParam();
    ParameterModel model;
    const ui::Skin skin = ui::Skin::forDpi(f.dpi, f.dpi);
    ui::CDialogLogo dialog(model, skin, nullptr, nullptr);
    EXPECT_EQ(dialog.size(), f.size);
    EXPECT_EQ(dialog.selectedOption(), 1);
    EXPECT_EQ(dialog.control(1547)->pos(), f.logo);
    EXPECT_TRUE(dialog.control(1539)->isHidden());
    EXPECT_TRUE(dialog.control(1542)->isHidden());
    auto picture = [&](int id) {
        return static_cast<ui::SkinButton*>(dialog.control(id))->currentLook().picture;
    };
    EXPECT_EQ(picture(1538), f.selected);
    EXPECT_EQ(picture(1398), f.unselected);
    EXPECT_EQ(picture(1541), f.unselected);
    dialog.selectOption(4);
    EXPECT_EQ(picture(1538), f.unselected);
    EXPECT_EQ(picture(1541), f.selected);
    // Nothing is decided before the dialog ends.
    EXPECT_EQ(model.deviceModel, 5);
}

INSTANTIATE_TEST_SUITE_P(Brackets, DialogFace,
                         ::testing::Values(FaceCase{96, {450, 234}, {102, 60}, 238, 239},
                                           FaceCase{120, {540, 272}, {122, 66}, 366, 372},
                                           FaceCase{144, {675, 351}, {158, 80}, 367, 373},
                                           FaceCase{168, {776, 400}, {180, 90}, 664, 666},
                                           FaceCase{192, {900, 450}, {220, 110}, 368, 374}));

// Once the processor's information has arrived the dialog closes by itself, changing nothing.
TEST(DialogLogoTimer, ClosesByItselfWhenTheProcessorAnswers) {
    ParameterModel model;
    model.deviceModel = 3;
    const ui::Skin skin = ui::Skin::forDpi(96, 96);
    bool received = false;
    int looks = 0;  // how often the dialog's timer has looked
    ui::CDialogLogo dialog(
        model, skin,
        [&] {
            ++looks;
            return received;
        },
        nullptr);
    dialog.open();
    // Still open after several looks while nothing has arrived.
    ASSERT_TRUE(waitProcessing([&] { return looks >= 5; }));
    EXPECT_TRUE(dialog.isVisible());
    received = true;
    EXPECT_TRUE(waitProcessing([&] { return !dialog.isVisible(); }, std::chrono::seconds(2)));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.confirmedByUser());
    EXPECT_EQ(model.deviceModel, 3);
}

}  // namespace
}  // namespace vexo::test
