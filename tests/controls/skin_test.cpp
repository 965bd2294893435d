/*
 * Tests how Skin adapts to screen resolution: dpiBracket and Skin::forDpi sort a horizontal
 * resolution into brackets 1 to 5, and Scale and Skin::scale resize a design value by
 * resolution/96 with truncation. It also checks that pick returns the argument for the current
 * bracket, that the primary-screen skin has positive resolutions, and the channel curve colours
 * and skin font.
 */
#include "controls/skin.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace vexo::ui {
namespace {

TEST(Skin, BracketsByHorizontalResolution) {
    struct Case {
        int dpi;
        int bracket;
    };
    // The boundary pairs 109/110, 131/132, 157/158 and 187/188 each straddle a bracket change; 0
    // and 72 fall into bracket 1 and 288 into bracket 5.
    for (const Case& c :
         {Case{0, 1}, Case{72, 1}, Case{96, 1}, Case{109, 1}, Case{110, 2}, Case{120, 2},
          Case{131, 2}, Case{132, 3}, Case{144, 3}, Case{157, 3}, Case{158, 4}, Case{168, 4},
          Case{187, 4}, Case{188, 5}, Case{192, 5}, Case{288, 5}}) {
        EXPECT_EQ(dpiBracket(c.dpi), c.bracket) << c.dpi;
        EXPECT_EQ(Skin::forDpi(c.dpi, 96).bracket, c.bracket) << c.dpi;
    }
}

TEST(Skin, ScaleTruncates) {
    struct Case {
        int v;
        int dpi;
        int scaled;
    };
    // These values show truncation rather than rounding; at 187, 42 gives 81 although 81.8 is
    // nearer 82.
    for (const Case& c :
         {Case{12, 96, 12}, Case{16, 96, 16}, Case{12, 120, 15}, Case{16, 120, 20},
          Case{12, 144, 18}, Case{16, 144, 24}, Case{24, 192, 48}, Case{16, 109, 18},  // 18.16
          Case{12, 131, 16},                                                           // 16.375
          Case{42, 187, 81}}) {                                                        // 81.8125
        EXPECT_EQ(Scale(c.v, c.dpi), c.scaled) << c.v << " at " << c.dpi;
        EXPECT_EQ(Skin::forDpi(c.dpi, c.dpi).scale(c.v), c.scaled);
    }
}

TEST(Skin, PickChoosesTheBracketsValue) {
    EXPECT_EQ(Skin::forDpi(96, 96).pick(168, 207, 208, 602, 209), 168);
    // 160 falls in bracket 4, so the fourth argument is returned; 200 is in bracket 5.
    EXPECT_EQ(Skin::forDpi(160, 96).pick(168, 207, 208, 602, 209), 602);
    EXPECT_EQ(Skin::forDpi(200, 96).pick(168, 207, 208, 602, 209), 209);
}

TEST(Skin, OffscreenScreenGivesAUsableResolution) {
    const Skin skin = Skin::fromPrimaryScreen();
    EXPECT_GT(skin.dpiX, 0);
    EXPECT_GT(skin.dpiY, 0);
    EXPECT_EQ(skin.bracket, dpiBracket(skin.dpiX));
}

TEST(Skin, CurveColoursOfTheTwelveChannels) {
    EXPECT_EQ(curveColour(0), QColor(255, 0, 0));
    EXPECT_EQ(curveColour(6), QColor(255, 255, 0));
    EXPECT_EQ(curveColour(8), QColor(43, 46, 170));
    EXPECT_EQ(curveColour(11), QColor(193, 204, 15));
    // Index 12 comes back to channel 0's colour, and -1 also gives that red.
    EXPECT_EQ(curveColour(12), QColor(255, 0, 0));
    EXPECT_EQ(curveColour(-1), QColor(255, 0, 0));
}

TEST(Skin, FontIsTheSkinFaceAtThePixelHeightGiven) {
    // The size is a pixel height, not a point size; the skin face is listed first, followed by a
    // fallback family.
    const QFont font = skinFont(15);
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.families().front(), QStringLiteral("SimHei"));
    EXPECT_TRUE(font.families().contains(QStringLiteral("WenQuanYi Micro Hei")));
    // Whatever face the machine has, it draws Chinese captions.
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'静'));
}

}  // namespace
}  // namespace vexo::ui
