/*
 * Builds the control points of the graph's response shapes in pixels through the plot layout:
 * seven points per EQ band, two cubic segments sharing the peak, and four per crossover filter. A
 * filter's far end drops to a depth looked up by slope and type, and slope indices map to dB per
 * octave.
 */
#include "graph/controlpoints.h"

#include <cmath>

namespace vexo {

namespace {

// Roll-off depths by slope 6, 12, ... 48 dB/oct.
constexpr std::array<int, 8> kButterworthDepth = {500, 900, 1350, 1750, 2150, 2550, 2900, 3600};
constexpr std::array<int, 8> kBesselDepth = {430, 750, 1200, 1400, 1700, 2000, 2150, 2500};

// How far the filter's ends reach, in pixels (the same at every DPI).
constexpr int kFilterReach = 954;
constexpr int kFilterShoulder = 95;
constexpr int kButterworthKnee = 162;
constexpr int kBesselKnee = 321;

constexpr double kWideFoot = 542.8571428571429;

}  // namespace

FilterSlope SlopeFromIndex(int slopeIndex) {
    if (slopeIndex < 0 || slopeIndex > 7) return {0, true};
    return {6 * (slopeIndex + 1), false};
}

int FilterDepth(int slopeDb, int type, int zeroDbY) {
    if (slopeDb < 6 || slopeDb > 48 || slopeDb % 6 != 0) return zeroDbY;
    // Slope 6 maps to index 0 and 48 to index 7; the check above keeps the index inside both
    // tables.
    const size_t i = size_t(slopeDb / 6 - 1);
    return type == 0 ? kButterworthDepth[i] : kBesselDepth[i];
}

BandPoints BandControlPoints(const PlotLayout& layout, double hz, double q, double db) {
    // The negated comparison sends NaN to 0.1 as well, since every comparison with NaN is false.
    if (!(q >= 0.1)) q = 0.1;
    if (q > 10.0) q = 10.0;
    const int c = FrequencyToX(layout, hz);
    BandPoints p;
    for (Point& point : p) point.y = layout.zeroDbY;
    // At exactly 0 dB the three middle points stay on the 0 dB line, so the band adds nothing and
    // GainToY is not called.
    if (db != 0.0) {
        const int peak = GainToY(layout, db);
        p[2].y = p[3].y = p[4].y = peak;
    }
    auto at = [c](double offset) { return int(c + offset); };
    // Example: Q 1 with the peak at x 500 gives feet at 102 and 898 and shoulders at 460 and 539,
    // since 460.2 and 539.8 are truncated.
    if (q >= 0.7) {
        p[0].x = at(-398 / q);
        p[1].x = c;
        p[2].x = at(-39.8 / q);
        p[3].x = c;
        p[4].x = at(39.8 / q);
        p[5].x = c;
        p[6].x = at(398 / q);
    } else {
        p[0].x = at(-kWideFoot);
        p[1].x = at(-35 / q);
        p[2].x = at(-30 / q);
        p[3].x = c;
        p[4].x = at(30 / q);
        p[5].x = at(35 / q);
        p[6].x = at(kWideFoot);
    }
    return p;
}

std::optional<FilterPoints> FilterControlPoints(const PlotLayout& layout, FilterKind kind, int hz,
                                                int slopeDb, int type) {
    if (hz < 20 || hz > 20000) return std::nullopt;
    const int c = FrequencyToX(layout, hz);
    const int k = type == 0 ? kButterworthKnee : kBesselKnee;
    const int d = FilterDepth(slopeDb, type, layout.zeroDbY);
    const int z = layout.zeroDbY;
    if (kind == FilterKind::HighPass) {
        return FilterPoints{{{c - kFilterReach, d}, {c, z}, {c - kFilterShoulder, z}, {c + k, z}}};
    }
    return FilterPoints{{{c - k, z}, {c + kFilterShoulder, z}, {c, z}, {c + kFilterReach, d}}};
}

}  // namespace vexo
