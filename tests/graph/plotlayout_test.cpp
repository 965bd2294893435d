#include "graph/plotlayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace vexo {
namespace {

// The plot of a 1100 x 250 graph at 96 DPI: left 83, right 1037, 0 dB at 119, 36-pixel rows.
PlotLayout wideAt96() { return ComputeLayout(0, 0, 1100, 250, 318); }

TEST(PlotLayout, FromTheClientRectangle) {
    struct Case {
        int l, t, r, b, perDecade;
        PlotLayout expected;  // left, right, top, bottom, row, 0 dB
    };
    const Case cases[] = {
        // Centred: (1100 - 954 - 40) / 2 + 30; h = 218, two spare rows split 1 / 1.
        {0, 0, 1100, 250, 318, {83, 1037, 11, 227, 36, 119, 318}},
        // Narrower than the plot and its margins: the plot starts 30 in.
        {0, 0, 900, 200, 318, {30, 984, 10, 178, 28, 94, 318}},
        // One pixel wider than 954 + 40 centres nothing yet; two pixels move it by one.
        {0, 0, 995, 200, 318, {30, 984, 10, 178, 28, 94, 318}},
        {0, 0, 996, 200, 318, {31, 985, 10, 178, 28, 94, 318}},
        // h = 209: five spare pixels, two above.
        {0, 0, 1000, 241, 318, {33, 987, 12, 217, 34, 115, 318}},
        // 192 DPI: 1770 pixels across.
        {0, 0, 2000, 400, 590, {125, 1895, 11, 377, 61, 194, 590}},
        // An offset rectangle moves left and bottom; the top stays m + 10.
        {10, 20, 1110, 270, 318, {93, 1047, 11, 247, 36, 139, 318}},
    };
    for (const Case& c : cases) {
        const PlotLayout p = ComputeLayout(c.l, c.t, c.r, c.b, c.perDecade);
        SCOPED_TRACE(testing::Message() << "rect " << c.l << "," << c.t << "," << c.r << "," << c.b
                                        << " at " << c.perDecade);
        EXPECT_EQ(p.plotLeft, c.expected.plotLeft);
        EXPECT_EQ(p.plotRight, c.expected.plotRight);
        EXPECT_EQ(p.plotTop, c.expected.plotTop);
        EXPECT_EQ(p.plotBottom, c.expected.plotBottom);
        EXPECT_EQ(p.rowHeight, c.expected.rowHeight);
        EXPECT_EQ(p.zeroDbY, c.expected.zeroDbY);
    }
}

TEST(PlotLayout, PixelsPerDecadeByScreenDpi) {
    const std::array<std::array<int, 2>, 11> cases = {{{48, 318},
                                                       {96, 318},
                                                       {109, 318},
                                                       {110, 360},
                                                       {131, 360},
                                                       {132, 450},
                                                       {157, 450},
                                                       {158, 546},
                                                       {187, 546},
                                                       {188, 590},
                                                       {480, 590}}};
    for (const auto& [dpi, perDecade] : cases) {
        EXPECT_EQ(pixelsPerDecade(dpi), perDecade) << dpi << " DPI";
    }
}

TEST(PlotLayout, ThreeEqualDecadesAtEveryDpi) {
    for (int dpi : {96, 120, 144, 168, 192}) {
        const int perDecade = pixelsPerDecade(dpi);
        const PlotLayout p = ComputeLayout(0, 0, 2400, 400, perDecade);
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        EXPECT_EQ(p.plotRight - p.plotLeft, 3 * perDecade);
        EXPECT_EQ(FrequencyToX(p, 20), p.plotLeft);
        EXPECT_EQ(FrequencyToX(p, 200) - FrequencyToX(p, 20), perDecade);
        EXPECT_EQ(FrequencyToX(p, 2000) - FrequencyToX(p, 200), perDecade);
        EXPECT_EQ(FrequencyToX(p, 20000) - FrequencyToX(p, 2000), perDecade);
        EXPECT_EQ(FrequencyToX(p, 20000), p.plotRight);
    }
    const PlotLayout at96 = wideAt96();
    EXPECT_EQ(at96.plotRight - at96.plotLeft, 954);
}

TEST(PlotLayout, FrequencyToXTruncatesTowardZero) {
    const PlotLayout p = wideAt96();
    const std::array<std::array<double, 2>, 8> cases = {{
        {20, 83},
        {25, 113},     // 30.8 pixels in
        {100, 305},    // 222.27
        {1000, 623},   // 540.27
        {1250, 654},   // 571.09
        {10000, 941},  // 858.27
        {19, 76},      // -7.08 pixels: left of the plot, truncated toward zero
        {0.5, -330},   // below 1 Hz counts as 1 Hz
    }};
    for (const auto& [hz, x] : cases) EXPECT_EQ(FrequencyToX(p, hz), int(x)) << hz << " Hz";
    EXPECT_EQ(FrequencyToX(p, 0), FrequencyToX(p, 1));
    EXPECT_EQ(FrequencyToX(p, -5), FrequencyToX(p, 1));
    EXPECT_EQ(FrequencyToX(p, std::nan("")), FrequencyToX(p, 1));
}

// XToFrequency gives whole Hz, so near 20 Hz one Hz spans several pixels: the round trip holds
// within the pixel (or the Hz) the other scale can resolve.
TEST(PlotLayout, XToFrequencyInvertsFrequencyToXWithinAPixel) {
    for (int dpi : {96, 192}) {
        const PlotLayout p = ComputeLayout(0, 0, 2400, 400, pixelsPerDecade(dpi));
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        EXPECT_EQ(XToFrequency(p, p.plotLeft), 20);
        EXPECT_EQ(XToFrequency(p, p.plotRight), 20000);
        int previous = 0;
        for (int x = p.plotLeft; x <= p.plotRight; ++x) {
            const int hz = XToFrequency(p, x);
            ASSERT_GE(hz, previous) << "x " << x;
            // x lies in the pixels from hz up to the next whole Hz.
            ASSERT_LE(FrequencyToX(p, hz), x) << "x " << x << " -> " << hz;
            ASSERT_GE(FrequencyToX(p, hz + 1), x) << "x " << x << " -> " << hz;
            previous = hz;
        }
        for (int hz = 20; hz <= 20000; hz += hz < 200 ? 1 : 37) {
            const int x = FrequencyToX(p, hz);
            // hz lies in the Hz from x's frequency up to the next pixel's.
            ASSERT_LE(XToFrequency(p, x), hz) << hz << " Hz at x " << x;
            ASSERT_GE(XToFrequency(p, x + 1), hz) << hz << " Hz at x " << x;
        }
    }
}

TEST(PlotLayout, XToFrequencyFarRightSaturates) {
    const PlotLayout p = wideAt96();
    EXPECT_EQ(XToFrequency(p, p.plotLeft + 318 * 20), std::numeric_limits<int>::max());
    EXPECT_EQ(XToFrequency(p, p.plotLeft - 636), 0);  // 0.2 Hz
}

TEST(PlotLayout, GainAndYScales) {
    const PlotLayout p = wideAt96();  // 0 dB at 119, 36 pixels per 5 dB
    const std::array<std::array<double, 2>, 8> toY = {{
        {0, 119},
        {15, 11},    // plotTop
        {-15, 227},  // plotBottom
        {2.5, 101},
        {-2.5, 137},
        {0.1, 118},   // 118.28
        {-0.1, 119},  // 119.72, truncated toward zero
        {-9.9, 190},  // 190.28
    }};
    for (const auto& [db, y] : toY) EXPECT_EQ(GainToY(p, db), int(y)) << db << " dB";
    EXPECT_EQ(GainToY(p, std::nan("")), p.zeroDbY);

    const std::array<std::array<double, 2>, 5> toGain = {
        {{101, 2.5}, {137, -2.5}, {11, 15}, {227, -15}, {100, 19 * 5.0 / 36}}};
    for (const auto& [y, db] : toGain) EXPECT_DOUBLE_EQ(YToGain(p, int(y)), db) << "y " << y;
}

TEST(PlotLayout, AGraphWithoutRowsHasNoGainScale) {
    const PlotLayout p = ComputeLayout(0, 0, 100, 40, 318);  // h = 8: rows of one pixel
    EXPECT_EQ(p.rowHeight, 1);
    const PlotLayout none = ComputeLayout(0, 0, 100, 35, 318);
    EXPECT_EQ(none.rowHeight, 0);
    EXPECT_EQ(YToGain(none, 3), 0.0);
    EXPECT_EQ(GainToY(none, 12), none.zeroDbY);
}

}  // namespace
}  // namespace vexo
