/*
 * Checks the geometry that turns equaliser parameters into pixel control points on one fixed 1100
 * x 250 plot at 318 pixels per decade. It covers slope list indices to dB per octave, the filter
 * roll-off depth per slope and type, the seven points of a peaking band, and the four points of a
 * high- or low-pass filter. Expected points are whole pixels, so each case also pins down where
 * the code truncates toward zero. Every test calls free functions on the same layout, so none
 * needs setup or a particular order.
 */
#include "graph/controlpoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace vexo {

// Defined in vexo rather than the anonymous namespace so gtest's argument-dependent lookup can
// find it beside Point; failed point comparisons then print coordinates instead of raw bytes.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

// 20 Hz at x 83, 1 kHz at x 623, 0 dB at y 119, 36 pixels per 5 dB.
PlotLayout layout() { return ComputeLayout(0, 0, 1100, 250, 318); }

// Indices 0..7 give 6 dB per octave times (index + 1), so 0 is 6 and 7 is 48. Any other index,
// negative or 8 and up, yields {0, true} rather than extrapolating.
TEST(SlopeFromIndex, ListEntriesToDbPerOctave) {
    for (int i = 0; i <= 7; ++i) {
        EXPECT_EQ(SlopeFromIndex(i), (FilterSlope{6 * (i + 1), false})) << "index " << i;
    }
    for (int i : {8, 9, -1, 100}) EXPECT_EQ(SlopeFromIndex(i), (FilterSlope{0, true})) << i;
}

TEST(FilterDepth, BySlopeAndType) {
    struct Case {
        int slopeDb, butterworth, bessel;
    };
    // Each row is a slope with its expected depth for type 0 and for other types. Slopes outside
    // the listed multiples of 6, such as 0, 7, 54 or -6, return the third argument unchanged: here
    // 119, the layout's 0 dB row.
    const Case cases[] = {{6, 500, 430},    {12, 900, 750},   {18, 1350, 1200}, {24, 1750, 1400},
                          {30, 2150, 1700}, {36, 2550, 2000}, {42, 2900, 2150}, {48, 3600, 2500},
                          {0, 119, 119},    {7, 119, 119},    {54, 119, 119},   {-6, 119, 119}};
    for (const Case& c : cases) {
        EXPECT_EQ(FilterDepth(c.slopeDb, 0, 119), c.butterworth) << c.slopeDb << " dB/oct";
        EXPECT_EQ(FilterDepth(c.slopeDb, 1, 119), c.bessel) << c.slopeDb << " dB/oct";
        // Any type but 0 is Bessel.
        EXPECT_EQ(FilterDepth(c.slopeDb, 7, 119), c.bessel) << c.slopeDb << " dB/oct";
    }
}

TEST(BandControlPoints, PlacesFeetShouldersAndPeak) {
    struct Case {
        const char* what;
        double hz, q, db;
        BandPoints expected;
    };
    // Feet sit 398/q from the peak and shoulders 39.8/q, so at q 1 the feet land at 623 - 398 =
    // 225 and 623 + 398 = 1021. +6 dB is 6 x 36 / 5 = 43.2 pixels above 119, which truncates to
    // 75.8 and then 75.
    const Case cases[] = {
        {"q 1, +6 dB: offsets truncated after adding to the peak's x (583.2, 662.8)",
         1000,
         1,
         6,
         {{{225, 119}, {623, 119}, {583, 75}, {623, 75}, {662, 75}, {623, 119}, {1021, 119}}}},
        {"q exactly 0.7 keeps the 398/q feet",
         1000,
         0.7,
         -3,
         {{{54, 119}, {623, 119}, {566, 140}, {623, 140}, {679, 140}, {623, 119}, {1191, 119}}}},
        {"q just below 0.7 takes the fixed 542.857 feet and 35/q, 30/q shoulders",
         1000,
         0.69,
         -3,
         {{{80, 119}, {572, 119}, {579, 140}, {623, 140}, {666, 140}, {673, 119}, {1165, 119}}}},
        {"0 dB: every point on the 0 dB line",
         1000,
         2,
         0,
         {{{424, 119}, {623, 119}, {603, 119}, {623, 119}, {642, 119}, {623, 119}, {822, 119}}}},
        {"20 Hz: the peak on plotLeft, the left foot truncated toward zero (-9.13 -> -9)",
         20,
         4.32,
         12,
         {{{-9, 119}, {83, 119}, {73, 32}, {83, 32}, {92, 32}, {83, 119}, {175, 119}}}},
    };
    for (const Case& c : cases) {
        const BandPoints p = BandControlPoints(layout(), c.hz, c.q, c.db);
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i], c.expected[i]) << c.what << ", point " << i;
        }
    }
}

// Q is clamped to 0.1..10: zero, negatives and NaN act as 0.1, and infinity acts as 10. The last
// check is the right foot at 10, which is 623 + 398/10.
TEST(BandControlPoints, QBeyondItsRangeTakesTheNearestLimit) {
    const PlotLayout p = layout();
    EXPECT_EQ(BandControlPoints(p, 1000, 0, 3), BandControlPoints(p, 1000, 0.1, 3));
    EXPECT_EQ(BandControlPoints(p, 1000, -2, 3), BandControlPoints(p, 1000, 0.1, 3));
    EXPECT_EQ(BandControlPoints(p, 1000, std::nan(""), 3), BandControlPoints(p, 1000, 0.1, 3));
    EXPECT_EQ(BandControlPoints(p, 1000, std::numeric_limits<double>::infinity(), 3),
              BandControlPoints(p, 1000, 10, 3));
    EXPECT_EQ(BandControlPoints(p, 1000, 10, 3)[6], (Point{662, 119}));  // 623 + 39.8
}

TEST(FilterControlPoints, HighPassAndLowPassShapes) {
    struct Case {
        FilterKind kind;
        int hz, slopeDb, type;
        FilterPoints expected;
    };
    // The far point sits a full plot width of 954 beyond the cutoff at the filter depth. One point
    // lies 95 pixels toward the stop side, and one lies 162 (type 0) or 321 (type 1) toward the
    // pass side. For a 1000 Hz high-pass these are 623 - 954 = -331, 528 and 785.
    const Case cases[] = {
        {FilterKind::HighPass, 1000, 24, 0, {{{-331, 1750}, {623, 119}, {528, 119}, {785, 119}}}},
        {FilterKind::HighPass, 1000, 6, 1, {{{-331, 430}, {623, 119}, {528, 119}, {944, 119}}}},
        {FilterKind::HighPass, 20, 48, 0, {{{-871, 3600}, {83, 119}, {-12, 119}, {245, 119}}}},
        {FilterKind::LowPass, 1000, 48, 1, {{{302, 119}, {718, 119}, {623, 119}, {1577, 2500}}}},
        {FilterKind::LowPass, 1000, 12, 0, {{{461, 119}, {718, 119}, {623, 119}, {1577, 900}}}},
        // No slope: the roll-off ends on the 0 dB line.
        {FilterKind::LowPass, 1000, 0, 0, {{{461, 119}, {718, 119}, {623, 119}, {1577, 119}}}},
        {FilterKind::LowPass, 20000, 18, 0, {{{875, 119}, {1132, 119}, {1037, 119}, {1991, 1350}}}},
    };
    for (const Case& c : cases) {
        const auto p = FilterControlPoints(layout(), c.kind, c.hz, c.slopeDb, c.type);
        ASSERT_TRUE(p.has_value()) << c.hz;
        for (size_t i = 0; i < p->size(); ++i) {
            EXPECT_EQ((*p)[i], c.expected[i])
                << (c.kind == FilterKind::HighPass ? "high-pass " : "low-pass ") << c.hz
                << " Hz, point " << i;
        }
    }
}

// Only cutoffs from 20 through 20000 Hz give points. Both ends are accepted, one past each end is
// rejected, and so are zero, negatives and very large values.
TEST(FilterControlPoints, CutoffOutsideTheAudioBandGivesNoPoints) {
    for (FilterKind kind : {FilterKind::HighPass, FilterKind::LowPass}) {
        for (int hz : {19, 20001, 0, -20, 1 << 30}) {
            EXPECT_FALSE(FilterControlPoints(layout(), kind, hz, 24, 0).has_value()) << hz;
        }
        for (int hz : {20, 20000}) {
            EXPECT_TRUE(FilterControlPoints(layout(), kind, hz, 24, 0).has_value()) << hz;
        }
    }
}

}  // namespace
}  // namespace vexo
