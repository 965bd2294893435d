// The main window laid out for each processor model and screen resolution: the window's size,
// where its controls land, which channels and routing inputs it hides, and the frames it draws
// around the channel strips with the current channel's frame highlighted.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <ostream>
#include <vector>

#include "controls/buttonpictures.h"
#include "controls/controlids.h"
#include "controls/pictures.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

using ui::ids::kAttenField;
using ui::ids::kChannelButton;
using ui::ids::kDelayField;
using ui::ids::kGainSlider;
using ui::ids::kLinkButton;
using ui::ids::kMuteButton;
using ui::ids::kOverlayButton;
using ui::ids::kPhaseButton;
using ui::ids::kRoutingButton;

// The layout of one model at one resolution, as the window must apply it.
struct LayoutCase {
    int model;
    int dpi;
    QSize window;
    int x0, pitch, width;             // strips
    int frameTop, frameBottom;        // strip frames
    int buttonY, buttonHeight;        // channel buttons
    int c0, smallWidth, smallHeight;  // attenuation, mute, phase, link and delay rows
    int attenY, muteY, phaseY, linkY, delayY;
    int s0, sliderY;  // gain sliders
    int fader;        // the fader picture of the bracket, whose size the sliders take
    int shown;        // channels shown
    int lastFrameRight;
    int logo;  // the logo picture of the bracket
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "model " << c.model << " at " << c.dpi << " DPI";
}

// clang-format off
const LayoutCase kLayouts[] = {
    // model, DPI, window, strips (x0, pitch, width), frame top and bottom, channel buttons (y,
    // height), small rows (c0, width, height), row tops (attenuation, mute, phase, link, delay),
    // sliders (s0, y, picture), channels shown, last frame's right edge, logo picture.
    // A six-channel window at 96 DPI: 1264 x 674, strips 200 apart from x = 52.
    {0, 96, {1264, 674}, 52, 200, 160, 464, 667, 440, 24, 150, 44, 16,
     468, 588, 608, 628, 648, 150, 488, 197, 6, 1211, 685},
    // At 192 DPI: 2347 x 1396, strips 377 apart from x = 71.
    {0, 192, {2347, 1396}, 71, 377, 320, 959, 1384, 911, 48, 275, 81, 32,
     971, 1220, 1260, 1300, 1340, 274, 1012, 218, 6, 2275, 745},
    {5, 120, {1444, 866}, 5, 144, 138, 593, 857, 565, 28, 82, 51, 20,
     599, 755, 781, 807, 833, 79, 625, 216, 10, 1438, 696},
    {3, 144, {1805, 1059}, 7, 180, 172, 727, 1049, 691, 36, 103, 62, 24,
     735, 923, 954, 985, 1016, 100, 766, 217, 10, 1798, 728},
    // Ten channels in bracket 5: the attenuation row sits lower than for six.
    {5, 192, {2347, 1396}, 9, 234, 223, 959, 1384, 911, 48, 134, 81, 32,
     981, 1220, 1260, 1300, 1340, 130, 1012, 218, 10, 2337, 745},
    {2, 96, {1264, 702}, 4, 105, 100, 464, 695, 440, 24, 56, 44, 16,
     469, 597, 623, 649, 675, 58, 493, 197, 12, 1258, 685},
    {2, 168, {2166, 1251}, 17, 178, 172, 825, 1239, 785, 40, 106, 76, 28,
     835, 1065, 1111, 1157, 1203, 109, 878, 674, 12, 2146, 734},
    // A twelve-channel window at 192 DPI: its twelfth frame ends at x = 2327.
    {2, 192, {2347, 1450}, 19, 193, 186, 959, 1436, 911, 48, 113, 81, 32,
     971, 1239, 1292, 1345, 1398, 115, 1021, 218, 12, 2327, 745},
};
// clang-format on

// A window started at the case's resolution, then laid out for the case's model.
class WindowLayout : public ::testing::TestWithParam<LayoutCase> {
  protected:
    void SetUp() override {
        rig = std::make_unique<ConsoleWindowRig>(atDpi(GetParam().dpi));
        ASSERT_TRUE(rig->initialise());
        rig->model.deviceModel = GetParam().model;
        rig->window->ApplyLayout();
    }
    QRect rectOf(int id) const {
        QWidget* widget = rig->control(id);
        return widget ? widget->geometry() : QRect();
    }
    std::unique_ptr<ConsoleWindowRig> rig;
};

TEST_P(WindowLayout, WindowTakesTheBackgroundSize) {
    EXPECT_EQ(rig->window->size(), GetParam().window);
    // The logo of the bracket sits at the window's origin, at its own size.
    auto* logo = rig->control<QLabel>(ui::ids::kLogo);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pos(), QPoint(0, 0));
    EXPECT_EQ(logo->pixmap().toImage(), ui::picture(GetParam().logo).toImage());
}

TEST_P(WindowLayout, StripControlsSitOnTheStripPitch) {
    const LayoutCase& c = GetParam();
    const QSize fader = ui::pictureSize(c.fader);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("CH" + std::to_string(i + 1));
        const size_t n = size_t(i);
        EXPECT_EQ(rectOf(kChannelButton[n]),
                  QRect(c.x0 + i * c.pitch, c.buttonY, c.width, c.buttonHeight));
        const int x = c.c0 + i * c.pitch;
        EXPECT_EQ(rectOf(kAttenField[n]), QRect(x, c.attenY, c.smallWidth, c.smallHeight));
        EXPECT_EQ(rectOf(kMuteButton[n]), QRect(x, c.muteY, c.smallWidth, c.smallHeight));
        EXPECT_EQ(rectOf(kPhaseButton[n]), QRect(x, c.phaseY, c.smallWidth, c.smallHeight));
        EXPECT_EQ(rectOf(kLinkButton[n]), QRect(x, c.linkY, c.smallWidth, c.smallHeight));
        EXPECT_EQ(rectOf(kDelayField[n]), QRect(x, c.delayY, c.smallWidth, c.smallHeight));
        EXPECT_EQ(rectOf(kGainSlider[n]), QRect(QPoint(c.s0 + i * c.pitch, c.sliderY), fader));
    }
}

TEST_P(WindowLayout, ChannelsBeyondTheModelAreHidden) {
    const LayoutCase& c = GetParam();
    for (int i = 0; i < 12; ++i) {
        const size_t n = size_t(i);
        for (int id :
             {kChannelButton[n], kGainSlider[n], kAttenField[n], kMuteButton[n], kPhaseButton[n],
              kDelayField[n], kLinkButton[n], kOverlayButton[n], kRoutingButton[n][0]}) {
            QWidget* widget = rig->control(id);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->isHidden(), i >= c.shown) << "control " << id << " of CH" << i + 1;
        }
    }
}

// Every control the window shows lies inside the window: nothing is left where the layout
// never put it, nor pushed off the face.
TEST_P(WindowLayout, ShownControlsLieInsideTheWindow) {
    const QRect face(QPoint(0, 0), GetParam().window);
    for (auto it = rig->window->controls().all().begin(); it != rig->window->controls().all().end();
         ++it) {
        QWidget* widget = it.value();
        if (widget == nullptr || widget->isHidden()) continue;
        EXPECT_TRUE(face.contains(widget->geometry()))
            << "control " << it.key() << " at " << widget->x() << "," << widget->y() << " "
            << widget->width() << "x" << widget->height();
    }
}

// The frames of the channel strips, read back from the window's own picture: the current
// channel's frame in (120,120,120), every other in (67,67,67); selecting another channel moves
// the highlight.
TEST_P(WindowLayout, FramesHighlightTheCurrentStrip) {
    const LayoutCase& c = GetParam();
    const QColor grey(67, 67, 67);
    const QColor highlight(120, 120, 120);
    auto expectFrames = [&](int current) {
        const QImage face = rig->window->grab().toImage();
        ASSERT_EQ(face.size(), c.window);
        for (int i = 0; i < c.shown; ++i) {
            const int left = c.x0 + i * c.pitch;
            const int right = left + c.width - 1;
            const QColor expected = i == current ? highlight : grey;
            const int midY = (c.frameTop + c.frameBottom) / 2;
            const int midX = (left + right) / 2;
            SCOPED_TRACE("strip " + std::to_string(i) + ", CH" + std::to_string(current + 1) +
                         " current");
            EXPECT_EQ(face.pixelColor(left, midY), expected) << "left edge";
            EXPECT_EQ(face.pixelColor(right, midY), expected) << "right edge";
            EXPECT_EQ(face.pixelColor(midX, c.frameTop), expected) << "top edge";
            EXPECT_EQ(face.pixelColor(midX, c.frameBottom), expected) << "bottom edge";
            // Just outside the frame there is no frame colour.
            EXPECT_NE(face.pixelColor(left - 1, midY), expected) << "left of the frame";
        }
    };
    rig->click(kChannelButton[3]);
    ASSERT_EQ(rig->model.currentChannel, 3);
    expectFrames(3);
    rig->click(kChannelButton[0]);
    ASSERT_EQ(rig->model.currentChannel, 0);
    expectFrames(0);
    rig->click(kChannelButton[size_t(c.shown - 1)]);
    expectFrames(c.shown - 1);
    // The last frame ends at its fixed right edge.
    const QImage face = rig->window->grab().toImage();
    const int midY = (c.frameTop + c.frameBottom) / 2;
    EXPECT_EQ(face.pixelColor(c.lastFrameRight, midY), highlight);
    EXPECT_NE(face.pixelColor(c.lastFrameRight + 1, midY), highlight);
}

INSTANTIATE_TEST_SUITE_P(Models, WindowLayout, ::testing::ValuesIn(kLayouts));

// ---- The routing matrix in the model's row order --------------------------------------------

struct RoutingCase {
    const char* what;
    int model;
    bool aux34Absent;
    int r0, y0, rowPitch, stripPitch;
    std::array<int, 16> rows;  // row of each routing bit, -1 hidden
};

void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.what; }

// clang-format off
const RoutingCase kRoutings[] = {
    // what, model, aux34Absent, first column x, first row y, row pitch, strip pitch, rows by bit
    {"six channels: Hi.1-4, AUX1-2, AUX3-4, Opt, BT", 0, false, 70, 472, 16, 200,
     {0, 1, 2, 3, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, 6, 7}},
    {"six channels without AUX3/AUX4: Opt and BT move up, rows 20 apart from y = 470",
     0, true, 70, 470, 20, 200,
     {0, 1, 2, 3, -1, -1, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1}},
    {"model 5 as six channels, from x = 8", 5, false, 8, 472, 16, 126,
     {0, 1, 2, 3, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, 6, 7}},
    {"twelve channels: all sixteen, Hi.7-8 after Hi.6", 2, false, 8, 469, 14, 105,
     {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11}},
};
// clang-format on

class RoutingLayout : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(RoutingLayout, ButtonsStackInTheModelsRowOrder) {
    const RoutingCase& c = GetParam();
    ConsoleWindowRig rig;
    ASSERT_TRUE(rig.initialise());
    rig.core->protocol().configurationByte = c.aux34Absent ? 0x40 : 0x00;
    rig.model.deviceModel = c.model;
    rig.window->ApplyLayout();
    EXPECT_EQ(rig.model.aux34Absent, c.aux34Absent);
    const int shown = c.model == 0 ? 6 : c.model == 5 ? 10 : 12;
    for (int ch = 0; ch < 12; ++ch) {
        for (int bit = 0; bit < 16; ++bit) {
            QWidget* button = rig.control(kRoutingButton[size_t(ch)][size_t(bit)]);
            QWidget* label = rig.control(ui::ids::routingLabel(ch, bit));
            ASSERT_TRUE(button && label);
            const int row = c.rows[size_t(bit)];
            const bool visible = ch < shown && row >= 0;
            EXPECT_EQ(button->isHidden(), !visible) << "CH" << ch + 1 << " bit " << bit;
            EXPECT_EQ(label->isHidden(), !visible) << "CH" << ch + 1 << " label of bit " << bit;
            if (row < 0) continue;
            EXPECT_EQ(button->geometry(),
                      QRect(c.r0 + ch * c.stripPitch, c.y0 + row * c.rowPitch, 12, 12))
                << "CH" << ch + 1 << " bit " << bit;
            // The label stands beside its button.
            EXPECT_EQ(label->geometry().left(), button->geometry().right() + 1);
            EXPECT_EQ(label->geometry().center().y(), button->geometry().center().y());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, RoutingLayout, ::testing::ValuesIn(kRoutings));

// The other brackets keep the structure: columns on the strip pitch, rows equally spaced in the
// model's order.
TEST(RoutingLayoutStructure, ColumnsOnTheStripPitchRowsInOrderAtEveryResolution) {
    struct Case {
        int model;
        int dpi;
        int stripPitch;
        std::array<int, 16> rows;
    };
    const Case cases[] = {
        {0, 120, 231, {0, 1, 2, 3, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, 6, 7}},
        {5, 144, 180, {0, 1, 2, 3, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, 6, 7}},
        {3, 168, 216, {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11}},
        {2, 192, 193, {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " at " + std::to_string(c.dpi));
        ConsoleWindowRig rig(atDpi(c.dpi));
        ASSERT_TRUE(rig.initialise());
        rig.model.deviceModel = c.model;
        rig.window->ApplyLayout();
        const QRect first = rig.control(kRoutingButton[0][0])->geometry();
        const int side = ui::Scale(12, c.dpi);
        EXPECT_EQ(first.size(), QSize(side, side));
        const int rowPitch = rig.control(kRoutingButton[0][1])->geometry().y() - first.y();
        EXPECT_GE(rowPitch, side);
        for (int ch = 0; ch < channelCount(c.model); ++ch) {
            for (int bit = 0; bit < 16; ++bit) {
                const int row = c.rows[size_t(bit)];
                if (row < 0) continue;
                EXPECT_EQ(
                    rig.control(kRoutingButton[size_t(ch)][size_t(bit)])->geometry().topLeft(),
                    QPoint(first.x() + ch * c.stripPitch, first.y() + row * rowPitch))
                    << "CH" << ch + 1 << " bit " << bit;
            }
        }
    }
}

// The routing inputs' labels follow the model laid out: the short set for twelve channels, the
// long set for the others; the AUX labels stay as they are.
TEST(RoutingLabels, ShortSetForTwelveChannelsLongSetForTheOthers) {
    struct Case {
        int language;
        std::vector<int> models;  // laid out in turn
        const char* hi1;
        const char* optL;
        const char* btR;
    };
    const Case cases[] = {
        {2052, {2}, "高1", "光左", "蓝右"},
        {2052, {2, 0}, "高电平1", "光纤左", "蓝牙右"},
        {1033, {2}, "Hi.1", "OPT-L", "BT-R"},
        {1033, {2, 5}, "Hi.1", "Opt-L", "BT-R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + ", last model " +
                     std::to_string(c.models.back()));
        ConsoleWindowRig rig(inLanguage(c.language));
        ASSERT_TRUE(rig.initialise());
        for (int model : c.models) {
            rig.model.deviceModel = model;
            rig.window->ApplyLayout();
        }
        for (int ch = 0; ch < 12; ++ch) {
            auto text = [&](int bit) {
                return rig.control<QLabel>(ui::ids::routingLabel(ch, bit))->text();
            };
            EXPECT_EQ(text(0), QString::fromUtf8(c.hi1)) << "CH" << ch + 1;
            EXPECT_EQ(text(8), QString::fromUtf8(c.optL)) << "CH" << ch + 1;
            EXPECT_EQ(text(11), QString::fromUtf8(c.btR)) << "CH" << ch + 1;
            EXPECT_EQ(text(6), QStringLiteral("AUX1")) << "CH" << ch + 1;
            EXPECT_EQ(text(15), QStringLiteral("AUX4")) << "CH" << ch + 1;
        }
    }
}

// A channel beyond the new model stops being current when the model shrinks.
TEST(ModelLayout, CurrentChannelBeyondTheModelReturnsToCh1) {
    ConsoleWindowRig rig;
    ASSERT_TRUE(rig.initialise());
    ASSERT_EQ(rig.model.deviceModel, 5);
    rig.click(kChannelButton[8]);
    ASSERT_EQ(rig.model.currentChannel, 8);
    rig.model.deviceModel = 0;
    rig.window->ApplyLayout();
    EXPECT_EQ(rig.model.currentChannel, 0);
    EXPECT_TRUE(ui::channelButtonSelected(rig.model, 0));
    // A channel the smaller model still has stays current.
    rig.model.deviceModel = 5;
    rig.window->ApplyLayout();
    rig.click(kChannelButton[4]);
    rig.model.deviceModel = 0;
    rig.window->ApplyLayout();
    EXPECT_EQ(rig.model.currentChannel, 4);
}

}  // namespace
}  // namespace vexo::test
