/*
 * Drives a real CSpectrum widget against a ParameterModel and checks both its state and what it
 * paints. The painted result is grabbed into an RGB32 image, and pixels inside chosen rectangles
 * are counted against loose colour tests. The fixture resets the model, sizes the graph to 1100 x
 * 250 and calls showChannel, so every test starts from defaults on the layout confirmed in
 * TheLayoutFollowsTheWidget. Model edits are pushed with showChannel or refreshFromModel;
 * PaintingLeavesTheStateAlone shows an edit that was not pushed leaves the picture unchanged.
 */
#include "graph/spectrum.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <cmath>
#include <functional>

#include "graph/bezier.h"

namespace vexo::ui {
namespace {

using Pixel = std::function<bool(QRgb)>;

// Colours as painted over the graph's background (30, 30, 30).
const Pixel kRed = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; };
const Pixel kCyan = [](QRgb c) { return qRed(c) < 90 && qGreen(c) > 130 && qBlue(c) > 130; };
const Pixel kYellow = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 90; };
const Pixel kLightText = [](QRgb c) { return qRed(c) > 110 && qGreen(c) > 110 && qBlue(c) > 110; };
// ARGB (128, 69, 41, 22) over the background: about (50, 36, 26).
const Pixel kShaded = [](QRgb c) {
    // The red-minus-blue margin tells the warm shading apart from the neutral grey of the
    // background and text.
    return qRed(c) >= 44 && qRed(c) <= 56 && qRed(c) - qBlue(c) >= 16;
};
// Requires an exact match, so any blending at the probe pixel fails it.
const Pixel kBackground = [](QRgb c) { return c == qRgb(30, 30, 30); };

// The band drawn at 1 kHz, x 623 in this layout, as the peak checks below rely on.
constexpr int kBand1k = 17;  // band "18"

// Clips the area to the image first, so a rectangle reaching past an edge only counts pixels that
// exist. QRect's right and bottom are inclusive, hence the <= bounds.
int count(const QImage& image, const QRect& area, const Pixel& is) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) n += is(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

// A 1100 x 250 graph at 96 DPI: plot x 83..1037, 0 dB at y 119, 36 pixels per 5 dB, 1 kHz at
// x 623.
class Graph : public testing::Test {
  protected:
    // showChannel comes last so the graph takes the freshly reset model.
    Graph() {
        resetToDefaults(model);
        graph.resize(1100, 250);
        graph.show();
        graph.showChannel();
    }

    // Converting to RGB32 gives opaque pixels that the colour tests and qRgb comparisons can read
    // directly.
    QImage shot() { return graph.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The current channel's summed curve as the core computes it.
    std::vector<PointF> columns() const {
        // Yields one point per plot column, so index 540 (623 - 83) is the 1 kHz column used
        // below.
        return graph.currentShapes().SumResponse(graph.plot(),
                                                 graph.values().current().filterFlags);
    }

    ParameterModel model;
    Skin skin = Skin::forDpi(96, 96);
    CSpectrum graph{model, skin, nullptr};
};

TEST_F(Graph, TheLayoutFollowsTheWidget) {
    const PlotLayout& p = graph.plot();
    EXPECT_EQ(p, ComputeLayout(0, 0, 1100, 250, 318));
    EXPECT_EQ(graph.frequencyToX(1000), 623);
}

TEST_F(Graph, TheCurveIsPaintedThroughTheSummedColumns) {
    // In the model's units 90 is +6 dB, as the gainDb check after refreshFromModel confirms.
    model.bandGain[0][kBand1k] = 90;  // +6 dB
    model.bandQ[0][kBand1k] = 1.0;
    graph.refreshFromModel();
    EXPECT_DOUBLE_EQ(graph.values().current().gainDb[kBand1k], 6.0);
    const QImage image = shot();
    const std::vector<PointF> curve = columns();
    const int c = 623 - 83;
    // Offsets up to ±25 lie near the peak and ±100, ±200 lie on the skirts. The rounded y with a
    // three-pixel window allows for antialiasing. At ±200 the curve may still touch the 0 dB line,
    // so only the first check runs there.
    for (int d : {-200, -100, -25, -15, 15, 25, 100, 200}) {
        const PointF point = curve[size_t(c + d)];
        const int x = int(point.x), y = int(std::lround(point.y));
        EXPECT_GT(count(image, QRect(x, y - 1, 1, 3), kRed), 0) << "column " << c + d;
        if (std::abs(d) <= 100) {  // risen clear of the 0 dB line there
            EXPECT_EQ(count(image, QRect(x, 118, 1, 3), kRed), 0) << "column " << c + d;
        }
    }
    // Far from the band the curve lies on the 0 dB line.
    EXPECT_GT(count(image, QRect(1000, 118, 1, 3), kRed), 0);
}

TEST_F(Graph, OverlaysShowOtherChannelsInTheirOwnColour) {
    model.bandGain[3][10] = 60;  // CH4: +9 dB at 200 Hz
    model.bandQ[3][10] = 2.0;
    graph.showChannel();
    const QRect around200(graph.frequencyToX(200) - 60, 11, 120, 110);
    EXPECT_EQ(count(shot(), graph.rect(), kCyan), 0);

    // Overlay bit n stands for channel index n, and toggling the same channel again clears it.
    graph.toggleOverlay(3);
    EXPECT_EQ(graph.overlayMask(), 1u << 3);
    EXPECT_GT(count(shot(), around200, kCyan), 20);
    // The current channel stays red and flat there.
    EXPECT_GT(count(shot(), QRect(graph.frequencyToX(200) + 80, 118, 1, 3), kRed), 0);

    graph.toggleOverlay(3);
    EXPECT_EQ(count(shot(), graph.rect(), kCyan), 0);
}

TEST_F(Graph, TheSelectedBandIsShaded) {
    model.bandGain[0][kBand1k] = 90;
    model.bandQ[0][kBand1k] = 1.0;
    graph.showChannel();
    const QPoint inside(626, 101);  // between the bump's peak (75) and the 0 dB line (119)
    EXPECT_TRUE(kBackground(shot().pixel(inside)));
    graph.selectBand(kBand1k);
    EXPECT_EQ(graph.selectedBand(), kBand1k);
    EXPECT_TRUE(kShaded(shot().pixel(inside)));
    // selectFilter(-1) below also drops the band selection, so the shading goes.
    graph.selectBand(31);  // ignored
    EXPECT_EQ(graph.selectedBand(), kBand1k);
    graph.selectFilter(-1);
    EXPECT_TRUE(kBackground(shot().pixel(inside)));
}

TEST_F(Graph, ASelectedFilterIsShadedOnlyWhenItIsOn) {
    model.lowCutFreq[0] = 1000;
    model.highPassSlope[0] = kSlopeOff;
    graph.showChannel();
    graph.selectFilter(0);
    const QPoint inside(103, 139);  // left of the high-pass roll-off, below the 0 dB line
    EXPECT_TRUE(kBackground(shot().pixel(inside)));
    // With the filter selected but its slope at kSlopeOff nothing is shaded. Slope index 3 turns
    // it on, and once refreshed the region left of the roll-off is shaded while the selection
    // survives.
    model.highPassSlope[0] = 3;
    graph.refreshFromModel();
    EXPECT_TRUE(kShaded(shot().pixel(inside)));
    EXPECT_EQ(graph.selectedFilter(), 0);
}

TEST_F(Graph, QHandlesOnlyInPeqModeWithABandSelected) {
    model.bandGain[0][kBand1k] = 90;  // peak at (623, 75)
    model.bandQ[0][kBand1k] = 1.0;    // handles 89 pixels out: 496..514 and 732..750
    graph.showChannel();
    struct Case {
        bool peq;
        int band;
        bool shown;
    };
    // Handles need both PEQ mode and a selected band; each case removes one of them.
    const Case cases[] = {{true, kBand1k, true}, {false, kBand1k, false}, {true, -1, false}};
    for (const Case& c : cases) {
        graph.setPeqMode(c.peq);
        if (c.band >= 0) {
            graph.selectBand(c.band);
        } else {
            graph.selectFilter(-1);
        }
        const QImage image = shot();
        SCOPED_TRACE(testing::Message() << "PEQ " << c.peq << ", band " << c.band);
        for (int left : {496, 732}) {
            // Along the arrow's axis, filled from just inside one tip to just inside the
            // other; the tips themselves are only touched.
            EXPECT_EQ(count(image, QRect(left + 1, 75, 17, 1), kYellow), c.shown ? 17 : 0)
                << "handle at " << left;
            // Neither tip pixel is yellow; the fill covers only the 17 pixels strictly between
            // them.
            EXPECT_EQ(count(image, QRect(left, 75, 1, 1), kYellow), 0) << left;
            EXPECT_EQ(count(image, QRect(left + 18, 75, 1, 1), kYellow), 0) << left;
        }
    }
}

TEST_F(Graph, BandNumbersSitOnThePeaks) {
    // 20 x 18 windows around the label, one at the +6 dB peak height (75) and one on the 0 dB
    // line.
    const QRect atPeak(623 - 8, 75 - 7, 20, 18), onZeroDb(623 - 8, 119 - 7, 20, 18);
    EXPECT_GT(count(shot(), onZeroDb, kLightText), 0);
    EXPECT_EQ(count(shot(), atPeak, kLightText), 0);
    model.bandGain[0][kBand1k] = 90;
    graph.refreshFromModel();
    EXPECT_GT(count(shot(), atPeak, kLightText), 0);
    // A shorter window on the 0 dB line shows the label has left it once the band rises.
    EXPECT_EQ(count(shot(), QRect(623 - 8, 119 - 4, 20, 12), kLightText), 0);
}

TEST_F(Graph, CutoffMarkersFollowTheCutoffs) {
    // "H" at (x - 5, plotBottom - 2 rows) = (.., 155); "L" at (x - 5, plotBottom - row - 15).
    const QRect hAt1k(618, 155, 14, 20), lAt1k(618, 176, 14, 20);
    // With the default cutoffs no marker is drawn at 1 kHz.
    EXPECT_EQ(count(shot(), hAt1k, kLightText), 0);
    model.lowCutFreq[0] = 1000;
    graph.refreshFromModel();
    EXPECT_GT(count(shot(), hAt1k, kLightText), 0);
    EXPECT_EQ(count(shot(), lAt1k, kLightText), 0);
    model.highCutFreq[0] = 1000;
    graph.refreshFromModel();
    EXPECT_GT(count(shot(), lAt1k, kLightText), 0);
}

TEST_F(Graph, ShowChannelTakesEverythingAndDropsTheSelection) {
    // Selecting a band first shows that showChannel clears it. A stored gain of 0 reads as +15 dB,
    // which confirms channel 5's values were taken.
    graph.selectBand(4);
    model.currentChannel = 5;
    model.bandGain[5][2] = 0;
    model.peqMode = false;
    graph.showChannel();
    EXPECT_EQ(graph.selectedBand(), -1);
    EXPECT_EQ(graph.selectedFilter(), -1);
    EXPECT_FALSE(graph.peqMode());
    EXPECT_EQ(graph.values().graphChannel(), 5);
    EXPECT_DOUBLE_EQ(graph.values().current().gainDb[2], 15.0);
    EXPECT_EQ(graph.currentShapes().colorIndex(), 5);
}

TEST_F(Graph, OverlayMaskTogglesAndIsLimitedToTheShownChannels) {
    // Channels 12 and -1 are out of range and leave the mask untouched. limitOverlays(n) then
    // keeps only the bits below n.
    for (int c : {3, 8, 11, 12, -1}) graph.toggleOverlay(c);
    EXPECT_EQ(graph.overlayMask(), (1u << 3) | (1u << 8) | (1u << 11));
    graph.limitOverlays(10);
    EXPECT_EQ(graph.overlayMask(), (1u << 3) | (1u << 8));
    graph.limitOverlays(6);
    EXPECT_EQ(graph.overlayMask(), 1u << 3);
    graph.limitOverlays(0);
    EXPECT_EQ(graph.overlayMask(), 0u);
}

TEST_F(Graph, PaintingLeavesTheStateAlone) {
    model.bandGain[0][kBand1k] = 90;
    graph.showChannel();
    graph.selectBand(kBand1k);
    const SpectrumValues before = graph.values();
    const BandPoints shape = graph.currentShapes().bandPoints(kBand1k);
    const QImage first = shot();
    // A second paint after a change that was not pushed must give the same image. Values, band
    // shapes and selection must also stay as they were.
    model.bandGain[0][kBand1k] = 30;  // not yet pushed: the graph shows its own copy
    EXPECT_EQ(shot(), first);
    EXPECT_EQ(graph.values(), before);
    EXPECT_EQ(graph.currentShapes().bandPoints(kBand1k), shape);
    EXPECT_EQ(graph.selectedBand(), kBand1k);
}

}  // namespace
}  // namespace vexo::ui
