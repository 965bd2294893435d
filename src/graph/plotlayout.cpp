/*
 * Maps frequency and gain to the graph's pixels and back. The layout places a three-decade plot of
 * six whole rows in the client rectangle, and the four converters use its left edge, scale, 0 dB
 * line and row height.
 */
#include "graph/plotlayout.h"

#include <cmath>
#include <limits>

namespace vexo {

namespace {

const double kLog20 = std::log10(20.0);

}  // namespace

int pixelsPerDecade(int dpiX) {
    if (dpiX < 110) return 318;
    if (dpiX < 132) return 360;
    if (dpiX < 158) return 450;
    if (dpiX < 188) return 546;
    return 590;
}

PlotLayout ComputeLayout(int left, int top, int right, int bottom, int perDecade) {
    PlotLayout p;
    p.pixelsPerDecade = perDecade;
    const int h = bottom - top - 32;
    // Half of what six whole rows leave over goes above the plot and half below: a 300-pixel
    // client gives h 268, rows of 44 and m 2.
    const int m = (h % 6) / 2;
    p.plotBottom = bottom - 22 - m;
    p.plotTop = m + 10;
    p.rowHeight = h / 6;
    const int w = int((std::log10(20000.0) - kLog20) * perDecade);
    // When wider than the plot plus 40, the slack is split evenly and the plot still starts 30
    // pixels in; otherwise it starts at left + 30 and may overhang.
    p.plotLeft = right - left > w + 40 ? left + (right - left - w - 40) / 2 + 30 : left + 30;
    p.plotRight = p.plotLeft + w;
    p.zeroDbY = p.plotBottom - 3 * p.rowHeight;
    return p;
}

int FrequencyToX(const PlotLayout& layout, double hz) {
    // log10 of zero, a negative or a NaN frequency has no int value.
    if (!(hz >= 1.0)) hz = 1.0;
    return layout.plotLeft + int((std::log10(hz) - kLog20) * layout.pixelsPerDecade);
}

int XToFrequency(const PlotLayout& layout, int x) {
    if (layout.pixelsPerDecade <= 0) return 20;
    const double hz = std::pow(10.0, double(x - layout.plotLeft) / layout.pixelsPerDecade + kLog20);
    if (!(hz < double(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return int(hz);
}

int GainToY(const PlotLayout& layout, double db) {
    if (!std::isfinite(db)) db = 0.0;
    return int(layout.zeroDbY - layout.rowHeight * db / 5);
}

double YToGain(const PlotLayout& layout, int y) {
    if (layout.rowHeight == 0) return 0.0;
    return (layout.zeroDbY - y) * (5.0 / layout.rowHeight);
}

}  // namespace vexo
