/*
 * Tests the EQ graph geometry: sampling cubic Bezier segments, the summed response that CBezier
 * builds from a channel's bands and filters, splitting that curve into runs clipped to the plot,
 * and the highlight polygon for a selected band or filter. Each check first calls setShapes with a
 * ChannelValues so that SumResponse, ComputeResponse and HighlightPolygon read points built for
 * that layout. Two layouts at different DPIs show that results are counted in the layout's pixel
 * columns. Pixel y grows downward, so a gain above 0 dB has a smaller y than zeroDbY.
 */
#include "graph/bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "model/tables.h"

namespace vexo {
namespace {

// 1100 x 250 at 96 DPI: plot x 83..1037 (955 columns), 0 dB at y 119, -15 dB at 227.
PlotLayout at96() { return ComputeLayout(0, 0, 1100, 250, 318); }
// 2000 x 400 at 192 DPI: plot x 125..1895 (1771 columns), 0 dB at 194, -15 dB at 377.
PlotLayout at192() { return ComputeLayout(0, 0, 2000, 400, 590); }

// The tests treat band 17 as the 1 kHz band: its peak column is compared with FrequencyToX(p,
// 1000), which is 623 at 96 DPI.
constexpr int kBand1k = 17;
constexpr int kBand5k = 24;

// The window's defaults: every band flat, both filters off at the ends of the range.
ChannelValues flat() {
    // Gains keep ChannelValues' default. Each filter gets slope 0 and its off bit, so neither is
    // summed, and each cutoff sits at an end of the 20 Hz to 20 kHz range.
    ChannelValues v;
    for (size_t b = 0; b < size_t(kBands); ++b) {
        v.frequency[b] = DefaultBandFreqs[b];
        v.q[b] = kDefaultQ;
    }
    v.highPass = {20, 0, 0};
    v.lowPass = {20000, 0, 0};
    v.filterFlags = kHighPassOffBit | kLowPassOffBit;
    return v;
}

// A fresh CBezier on every call, so no filter points from an earlier setShapes carry over;
// setShapes must run before SumResponse.
std::vector<PointF> sum(const PlotLayout& p, const ChannelValues& v) {
    CBezier shapes;
    shapes.setShapes(p, v);
    return shapes.SumResponse(p, v.filterFlags);
}

// Bernstein form of the cubic, computed in double and narrowed to float; t = 0 gives p0 and t = 1
// gives p3.
PointF bezierAt(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double t) {
    const double u = 1 - t;
    auto at = [&](double a, double b, double c, double d) {
        return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
    };
    return {float(at(p0.x, p1.x, p2.x, p3.x)), float(at(p0.y, p1.y, p2.y, p3.y))};
}

TEST(SampleSegment, ThirtyNineEvenSamplesFromFirstToLastPoint) {
    const std::array<std::array<Point, 4>, 4> segments = {{
        {{{225, 119}, {623, 119}, {583, 75}, {623, 75}}},      // a band's rising half
        {{{623, 75}, {662, 75}, {623, 119}, {1021, 119}}},     // its falling half
        {{{-331, 1750}, {623, 119}, {528, 119}, {785, 119}}},  // a high-pass roll-off
        {{{0, 0}, {1000, -400}, {-300, 900}, {17, 3}}},        // any other cubic
    }};
    for (const auto& s : segments) {
        // The 39 samples lie at t = k / 38, k from 0 to 38, so both end points are hit exactly;
        // the 1e-3 tolerance covers float rounding.
        const SegmentSamples samples = SampleSegment(s[0], s[1], s[2], s[3]);
        static_assert(std::tuple_size_v<SegmentSamples> == 39);
        EXPECT_EQ(samples[0], (PointF{float(s[0].x), float(s[0].y)}));
        EXPECT_EQ(samples[38], (PointF{float(s[3].x), float(s[3].y)}));
        for (int k = 0; k < kSegmentSamples; ++k) {
            const PointF expected = bezierAt(s[0], s[1], s[2], s[3], k / 38.0);
            EXPECT_NEAR(samples[size_t(k)].x, expected.x, 1e-3) << "sample " << k;
            EXPECT_NEAR(samples[size_t(k)].y, expected.y, 1e-3) << "sample " << k;
        }
    }
}

TEST(SampleSegment, XRisesAlongEveryShapeTheGraphBuilds) {
    const PlotLayout p = at96();
    for (double q : {0.1, 0.5, 0.69, 0.7, 1.0, 4.32, 10.0}) {
        // BandControlPoints gives seven points: b[0]..b[3] is the rising half and b[3]..b[6] the
        // falling half, sharing the peak b[3]; x must rise strictly in both halves for every Q
        // tried.
        const BandPoints b = BandControlPoints(p, 1000, q, 12);
        for (const SegmentSamples& s :
             {SampleSegment(b[0], b[1], b[2], b[3]), SampleSegment(b[3], b[4], b[5], b[6])}) {
            for (int k = 1; k < kSegmentSamples; ++k) {
                ASSERT_GT(s[size_t(k)].x, s[size_t(k - 1)].x) << "q " << q << " sample " << k;
            }
        }
    }
}

TEST(SumResponse, FlatBandsAndOffFiltersLeaveTheZeroDbLine) {
    for (const PlotLayout& p : {at96(), at192()}) {
        ChannelValues v = flat();
        // Bands at 0 dB contribute nothing, wherever they sit and however wide they are.
        v.q[3] = 0.1;
        v.q[20] = 10;
        v.frequency[5] = 20;
        v.frequency[6] = 20000;
        const std::vector<PointF> curve = sum(p, v);
        // One point per column from plotLeft to plotRight inclusive: 1037 - 83 + 1 = 955 at 96
        // DPI.
        ASSERT_EQ(int(curve.size()), p.plotRight - p.plotLeft + 1);
        for (size_t k = 0; k < curve.size(); ++k) {
            ASSERT_EQ(curve[k], (PointF{float(p.plotLeft + int(k)), float(p.zeroDbY)})) << k;
        }
    }
}

TEST(SumResponse, ABandPeaksAtItsGainAndAddsItsPeakOnce) {
    const PlotLayout p = at96();
    ChannelValues v = flat();
    v.gainDb[kBand1k] = 6;
    v.q[kBand1k] = 1;
    const std::vector<PointF> curve = sum(p, v);
    // A +6 dB band at Q 1 spans 398 columns on each side of its peak, 623 - 398 = 225 to 623 + 398
    // = 1021. Outside that span the columns sit exactly on the zero line; inside, they lie between
    // the zero line and the peak.
    const int c = FrequencyToX(p, 1000) - p.plotLeft;  // 540
    EXPECT_EQ(curve[size_t(c)].y, float(GainToY(p, 6)));
    for (int k = 0; k < int(curve.size()); ++k) {
        if (k < c - 398 || k > c + 398) {
            EXPECT_EQ(curve[size_t(k)].y, float(p.zeroDbY)) << "column " << k;
        } else {
            EXPECT_LE(curve[size_t(k)].y, float(p.zeroDbY)) << "column " << k;
            EXPECT_GE(curve[size_t(k)].y, float(GainToY(p, 6))) << "column " << k;
        }
    }
}

TEST(SumResponse, ContributionsAdd) {
    const PlotLayout p = at96();
    ChannelValues a = flat();
    a.gainDb[kBand1k] = 6;
    a.q[kBand1k] = 1;
    a.highPass = {200, 24, 0};
    a.filterFlags = kLowPassOffBit;
    ChannelValues b = flat();
    b.gainDb[kBand5k] = -4;
    b.q[kBand5k] = 0.5;
    b.gainDb[3] = 3;
    ChannelValues both = a;
    both.gainDb[kBand5k] = -4;
    both.q[kBand5k] = 0.5;
    both.gainDb[3] = 3;
    // The check is linear in pixel offsets from zeroDbY: the curve for all contributions together
    // equals the sum of the offsets of a (band plus 200 Hz high-pass) and b (two bands).
    const std::vector<PointF> ca = sum(p, a), cb = sum(p, b), cboth = sum(p, both);
    const float zero = float(p.zeroDbY);
    for (size_t k = 0; k < cboth.size(); ++k) {
        EXPECT_NEAR(cboth[k].y - zero, (ca[k].y - zero) + (cb[k].y - zero), 1e-3) << k;
    }
}

TEST(SumResponse, ABandAt20HzPeaksOnPlotLeftAndSumsOnlyItsRightHalf) {
    const PlotLayout p = at96();
    for (double q : {0.4, 1.0, 4.32}) {
        // Band 0 peaks on column 0, so its left half lies left of plotLeft and adds nothing; right
        // of the peak it must match the 1 kHz bump shifted by c columns.
        ChannelValues edge = flat(), middle = flat();
        edge.gainDb[0] = 9;
        edge.q[0] = q;
        middle.gainDb[kBand1k] = 9;
        middle.q[kBand1k] = q;
        const std::vector<PointF> atEdge = sum(p, edge), inMiddle = sum(p, middle);
        const int c = FrequencyToX(p, 1000) - p.plotLeft;
        EXPECT_EQ(atEdge[0].y, float(GainToY(p, 9))) << "q " << q;
        // Right of the peak the two bumps are the same shape.
        for (int d = 1; d < 300; ++d) {
            EXPECT_NEAR(atEdge[size_t(d)].y, inMiddle[size_t(c + d)].y, 1e-3)
                << "q " << q << ", " << d << " right of the peak";
        }
    }
}

TEST(SumResponse, AFilterWhoseSlopeIsOffIsNotSummed) {
    const PlotLayout p = at96();
    ChannelValues v = flat();
    v.highPass = {1000, 0, 0};
    v.lowPass = {2000, 0, 1};
    // First pass: both filters are excluded by flat()'s off bits. Second pass: a 24 dB high-pass
    // at 1 kHz pulls column 0 below plotBottom, while the last column stays on the zero line.
    const std::vector<PointF> off = sum(p, v);
    for (const PointF& point : off) ASSERT_EQ(point.y, float(p.zeroDbY)) << point.x;

    v.highPass.slopeDb = 24;
    v.filterFlags = kLowPassOffBit;
    const std::vector<PointF> on = sum(p, v);
    EXPECT_GT(on.front().y, float(p.plotBottom));  // rolled off below the plot
    EXPECT_EQ(on.back().y, float(p.zeroDbY));
}

// Beyond a filter's outer end the columns drop just below the plot: by exactly
// plotBottom - zeroDbY + 0.01 where nothing else contributes.
TEST(SumResponse, PushesDownBeyondAFiltersOuterEnd) {
    struct Case {
        const char* what;
        PlotLayout layout;
        FilterKind kind;
        int hz;
        // -1 in both fields marks no pushed column, since no k >= 0 satisfies k <= -1.
        int firstPushed, lastPushed;  // columns; -1 none
    };
    const int n192 = 1770;  // last column at 192 DPI
    // Worked case at 192 DPI: a 20 Hz low-pass sits at column 0 and its curve ends 954 columns
    // right, so columns 955..1770 are pushed.
    const Case cases[] = {
        {"high-pass 20 Hz at 96 DPI", at96(), FilterKind::HighPass, 20, -1, -1},
        {"high-pass 20 kHz at 96 DPI: the curve starts on plotLeft", at96(), FilterKind::HighPass,
         20000, -1, -1},
        {"low-pass 20 Hz at 96 DPI: the curve ends on plotRight", at96(), FilterKind::LowPass, 20,
         -1, -1},
        {"low-pass 20 kHz at 96 DPI", at96(), FilterKind::LowPass, 20000, -1, -1},
        {"high-pass 20 Hz at 192 DPI", at192(), FilterKind::HighPass, 20, -1, -1},
        // 2 kHz is 1180 pixels in; the curve starts 954 left of it.
        {"high-pass 2 kHz at 192 DPI", at192(), FilterKind::HighPass, 2000, 0, 225},
        {"low-pass 20 Hz at 192 DPI", at192(), FilterKind::LowPass, 20, 955, n192},
        {"low-pass 20 kHz at 192 DPI", at192(), FilterKind::LowPass, 20000, -1, -1},
    };
    for (const Case& c : cases) {
        const PlotLayout& p = c.layout;
        ChannelValues v = flat();
        if (c.kind == FilterKind::HighPass) {
            v.highPass = {c.hz, 24, 0};
            v.filterFlags = kLowPassOffBit;
        } else {
            v.lowPass = {c.hz, 24, 0};
            v.filterFlags = kHighPassOffBit;
        }
        const std::vector<PointF> curve = sum(p, v);
        // Pushed columns sit at plotBottom + 0.01, compared within 1e-3.
        const float pushed = float(p.plotBottom) + 0.01f;
        for (int k = 0; k < int(curve.size()); ++k) {
            const bool expectPushed = k >= c.firstPushed && k <= c.lastPushed;
            EXPECT_EQ(std::abs(curve[size_t(k)].y - pushed) < 1e-3, expectPushed)
                << c.what << ": column " << k << " at y " << curve[size_t(k)].y;
        }
    }
}

TEST(SumResponse, FiltersAtTheEndsOfTheRangeLeaveThePlotEdgeInThePlot) {
    const PlotLayout p = at96();
    // A 48 dB high-pass at 20 Hz and a 24 dB low-pass at 20 kHz both bend the curve inside the
    // plot without pushing any column below it.
    ChannelValues hp = flat();
    hp.highPass = {20, 48, 0};
    hp.filterFlags = kLowPassOffBit;
    // Rolled off by 10 dB at 20 Hz already, but in the plot: nothing pushed below it.
    EXPECT_LT(sum(p, hp).front().y, float(p.plotBottom));

    ChannelValues lp = flat();
    lp.lowPass = {20000, 24, 0};
    lp.filterFlags = kHighPassOffBit;
    const float last = sum(p, lp).back().y;
    EXPECT_GT(last, float(p.zeroDbY));  // the roll-off has begun at 20 kHz
    EXPECT_LT(last, float(p.plotBottom));
}

TEST(SumResponse, ShapesOutsideThePlotWriteNothingOutsideTheColumns) {
    const PlotLayout p = at96();
    // Hand-set control points wholly off the plot. SumResponse is called with flags 0 so both
    // filters count: columns before a high-pass's start or after a low-pass's end are pushed, and
    // columns between them stay on the zero line.
    const FilterPoints leftOfPlot = {{{-5000, 500}, {-4000, 119}, {-3000, 119}, {-2000, 119}}};
    const FilterPoints rightOfPlot = {{{5000, 119}, {6000, 119}, {7000, 119}, {8000, 500}}};
    struct Case {
        const char* what;
        FilterPoints highPass, lowPass;
        float expected;  // every column
    };
    const float pushed = float(p.plotBottom) + 0.01f;
    const Case cases[] = {
        {"high-pass wholly right: every column lies beyond its start", rightOfPlot, rightOfPlot,
         pushed},
        {"low-pass wholly left: every column lies beyond its end", leftOfPlot, leftOfPlot, pushed},
        {"high-pass left, low-pass right: nothing reaches the plot", leftOfPlot, rightOfPlot,
         float(p.zeroDbY)},
    };
    for (const Case& c : cases) {
        CBezier shapes;  // every band point at (0, 0): left of the plot, as never built
        shapes.setFilterPoints(FilterKind::HighPass, c.highPass);
        shapes.setFilterPoints(FilterKind::LowPass, c.lowPass);
        const std::vector<PointF> curve = shapes.SumResponse(p, 0);
        ASSERT_EQ(curve.size(), 955u);
        for (const PointF& point : curve) {
            ASSERT_NEAR(point.y, c.expected, 1e-3) << c.what << ": x " << point.x;
        }
    }
}

using ColumnRun = std::vector<std::pair<float, float>>;

std::vector<ColumnRun> runsOf(const std::vector<float>& ys) {
    // Only plotTop 10 and plotBottom 100 are set; each column's x is its index. Runs become (x, y)
    // pairs so EXPECT_EQ can compare and print them.
    PlotLayout p;
    p.plotTop = 10;
    p.plotBottom = 100;
    std::vector<PointF> columns;
    for (size_t i = 0; i < ys.size(); ++i) columns.push_back({float(i), ys[i]});
    std::vector<ColumnRun> out;
    for (const auto& run : CurveRuns(columns, p)) {
        ColumnRun r;
        for (const PointF& point : run) r.emplace_back(point.x, point.y);
        out.push_back(r);
    }
    return out;
}

TEST(CurveRuns, OpenInsideThePlotAndCloseOnItsEdges) {
    struct Case {
        const char* what;
        std::vector<float> ys;
        std::vector<ColumnRun> expected;
    };
    // Rules the cases pin down: a run's first point is the entering column moved onto the edge it
    // crossed; the first column outside closes the run on that edge; a column exactly on an edge
    // closes the run. For example, ys 50, 150, 150, 50, 50 give (0,50),(1,100) and then
    // (3,100),(4,50).
    const Case cases[] = {
        {"inside all along: one run to the last column",
         {50, 50, 50},
         {{{0, 50}, {1, 50}, {2, 50}}}},
        {"down through the bottom and back up: each end lands on the edge",
         {50, 150, 150, 50, 50},
         {{{0, 50}, {1, 100}}, {{3, 100}, {4, 50}}}},
        {"in from above and out through the top", {5, 50, 60, 5}, {{{1, 10}, {2, 60}, {3, 10}}}},
        {"opening on the last column: one point", {150, 150, 50}, {{{2, 100}}}},
        {"a column on the edge closes the run; the next opens without moving",
         {50, 100, 50},
         {{{0, 50}, {1, 100}}, {{2, 50}}}},
        {"never inside", {150, 150, 150}, {}},
        {"out through the top and staying out", {50, 5, 5, 5}, {{{0, 50}, {1, 10}}}},
        {"starting on the bottom edge", {100, 50}, {{{0, 100}}, {{1, 50}}}},
        {"no columns", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(runsOf(c.ys), c.expected) << c.what;
}

TEST(CurveRuns, AFlatCurveIsOneRunAcrossThePlot) {
    const PlotLayout p = at96();
    CBezier shapes;
    shapes.setShapes(p, flat());
    shapes.setColorIndex(7);
    // Band and filter index -1 means nothing is selected, so the highlight is empty. The colour
    // index set earlier is passed through to the drawing.
    const ResponseDrawing d = shapes.ComputeResponse(p, -1, -1, flat().filterFlags);
    EXPECT_EQ(d.colorIndex, 7);
    ASSERT_EQ(d.runs.size(), 1u);
    EXPECT_EQ(d.runs[0].size(), 955u);
    EXPECT_TRUE(d.highlight.empty());
}

class Highlight : public testing::Test {
  protected:
    // Fixture: +6 dB at 1 kHz and -6 dB on band 0, both at Q 1; a 24 dB high-pass at 1 kHz and a
    // 12 dB low-pass at 2 kHz. Flags 0 leave both filters on.
    Highlight() {
        values = flat();
        values.gainDb[kBand1k] = 6;
        values.q[kBand1k] = 1;
        values.gainDb[0] = -6;
        values.q[0] = 1;
        values.highPass = {1000, 24, 0};
        values.lowPass = {2000, 12, 1};
        values.filterFlags = 0;
        shapes.setShapes(p, values);
    }
    PlotLayout p = at96();
    ChannelValues values;
    CBezier shapes;
};

TEST_F(Highlight, ASelectedBandIsItsTwoSegmentsClosedAlongTheZeroDbLine) {
    const std::vector<PointF> poly = shapes.HighlightPolygon(p, kBand1k, -1, 0);
    ASSERT_EQ(poly.size(), 78u);
    EXPECT_EQ(poly.front(), (PointF{225, 119}));
    EXPECT_EQ(poly[38], (PointF{623, 75}));
    EXPECT_EQ(poly[39], (PointF{623, 75}));
    EXPECT_EQ(poly.back(), (PointF{1021, 119}));
    // A selected band wins over a selected filter.
    EXPECT_EQ(shapes.HighlightPolygon(p, kBand1k, 0, 0), poly);
}

TEST_F(Highlight, ABandAtThePlotEdgeIsClampedInXOnly) {
    const std::vector<PointF> poly = shapes.HighlightPolygon(p, 0, -1, 0);
    ASSERT_EQ(poly.size(), 78u);
    // Only x is clamped to 83..1037; the clamped point keeps its y, and the peak stays at column
    // 83 at the -6 dB height.
    EXPECT_EQ(poly.front(), (PointF{83, 119}));  // from (83 - 398, 119)
    for (const PointF& point : poly) {
        EXPECT_GE(point.x, 83.f);
        EXPECT_LE(point.x, 1037.f);
    }
    EXPECT_EQ(poly[38], (PointF{83, float(GainToY(p, -6))}));
}

TEST_F(Highlight, ASelectedFilterIsItsClampedRollOffAndTwoCorners) {
    struct Case {
        int filter;
        PointF first, cornerA, cornerB;
    };
    const Case cases[] = {
        // High-pass from (-331, 1750): clamped onto the plot's bottom-left corner.
        {0, {83, 227}, {83, 119}, {83, 227}},
        {1, {float(FrequencyToX(p, 2000) - 321), 119}, {1037, 227}, {1037, 119}},
    };
    for (const Case& c : cases) {
        const std::vector<PointF> poly = shapes.HighlightPolygon(p, -1, c.filter, 0);
        // 41 points = 39 roll-off samples plus two corners that close the shape along the plot's
        // side edge.
        ASSERT_EQ(poly.size(), 41u) << c.filter;
        EXPECT_EQ(poly.front(), c.first) << c.filter;
        EXPECT_EQ(poly[39], c.cornerA) << c.filter;
        EXPECT_EQ(poly[40], c.cornerB) << c.filter;
        for (const PointF& point : poly) {
            EXPECT_TRUE(point.x >= 83 && point.x <= 1037 && point.y >= 11 && point.y <= 227)
                << "filter " << c.filter << " at " << point.x << ", " << point.y;
        }
    }
}

TEST_F(Highlight, NothingForAnOffFilterOrNoSelection) {
    // A filter's own off bit hides its highlight, while the other filter's bit does not. Band 31,
    // filter 2 and no selection give nothing.
    EXPECT_TRUE(shapes.HighlightPolygon(p, -1, 0, kHighPassOffBit).empty());
    EXPECT_TRUE(shapes.HighlightPolygon(p, -1, 1, kLowPassOffBit).empty());
    EXPECT_FALSE(shapes.HighlightPolygon(p, -1, 1, kHighPassOffBit).empty());
    EXPECT_TRUE(shapes.HighlightPolygon(p, -1, -1, 0).empty());
    EXPECT_TRUE(shapes.HighlightPolygon(p, 31, -1, 0).empty());
    EXPECT_TRUE(shapes.HighlightPolygon(p, -1, 2, 0).empty());
    // A filter that never had a cutoff in range has no shape to shade.
    EXPECT_TRUE(CBezier().HighlightPolygon(p, -1, 0, 0).empty());
}

TEST(CBezierShapes, ACutoffOutsideTheRangeKeepsThePreviousFilterPoints) {
    const PlotLayout p = at96();
    ChannelValues v = flat();
    v.highPass = {1000, 24, 0};
    v.lowPass = {2000, 12, 1};
    CBezier shapes;
    shapes.setShapes(p, v);
    const auto hp = shapes.filterPoints(FilterKind::HighPass);
    const auto lp = shapes.filterPoints(FilterKind::LowPass);
    ASSERT_TRUE(hp && lp);

    // Cutoffs below 20 Hz or above 20 kHz leave the stored filter points as they were, while band
    // points still follow the new gain.
    for (const auto& [hpHz, lpHz] : {std::pair{19, 20001}, std::pair{0, 99999}}) {
        ChannelValues outside = v;
        outside.highPass.cutoff = hpHz;
        outside.lowPass.cutoff = lpHz;
        outside.gainDb[kBand1k] = 4;
        shapes.setShapes(p, outside);
        EXPECT_EQ(shapes.filterPoints(FilterKind::HighPass), hp) << hpHz;
        EXPECT_EQ(shapes.filterPoints(FilterKind::LowPass), lp) << lpHz;
        // The bands follow regardless.
        EXPECT_EQ(shapes.bandPoints(kBand1k)[3].y, GainToY(p, 4));
    }
    // A cutoff back in range rebuilds the high-pass to exactly what FilterControlPoints gives for
    // the same cutoff, slope and third field.
    v.highPass.cutoff = 500;
    shapes.setShapes(p, v);
    EXPECT_EQ(shapes.filterPoints(FilterKind::HighPass),
              FilterControlPoints(p, FilterKind::HighPass, 500, 24, 0));
}

}  // namespace
}  // namespace vexo
