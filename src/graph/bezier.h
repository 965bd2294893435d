#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "graph/channelvalues.h"
#include "graph/controlpoints.h"
#include "graph/plotlayout.h"

namespace vexo {

// A point of a sampled or summed curve, in single precision.
struct PointF {
    float x = 0;
    float y = 0;
    bool operator==(const PointF&) const = default;
};

// Every cubic segment is sampled at 39 parameters, t = 0, 1/38, ... 1.
inline constexpr int kSegmentSamples = 39;
using SegmentSamples = std::array<PointF, kSegmentSamples>;

// The cubic Bezier through control points p0..p3, evaluated in double precision at t = 0 and
// then every 1/38 while t < 1.01, stored as floats: s[0] is p0 and s[38] is p3. Pure.
SegmentSamples SampleSegment(const Point& p0, const Point& p1, const Point& p2, const Point& p3);

// What one channel's curve looks like, ready to be painted: the runs of its summed curve that
// lie in the plot (each to be drawn as a smooth curve through all its points; a one-point run
// shows nothing) and the highlight polygon of the selected band or filter (empty when none).
struct ResponseDrawing {
    int colorIndex = 0;
    std::vector<std::vector<PointF>> runs;
    std::vector<PointF> highlight;
};

// The shapes of one channel's response: seven control points per EQ band and four per crossover
// filter, and the channel whose colour the curve is drawn in. Summing them column by column
// gives the channel's curve. Plain data: one instance per channel being drawn, used on one
// thread at a time.
class CBezier {
  public:
    int colorIndex() const { return colorIndex_; }
    void setColorIndex(int channel) { colorIndex_ = channel; }

    // Band 0..30; another band number is ignored (bandPoints gives band 0's points for it).
    const BandPoints& bandPoints(int band) const;
    void setBandPoints(int band, const BandPoints& points);
    // Nothing until a filter was given points once.
    const std::optional<FilterPoints>& filterPoints(FilterKind kind) const;
    void setFilterPoints(FilterKind kind, const FilterPoints& points);

    // Recomputes every band's points from `values`, and each filter's points when its cutoff
    // lies in 20..20000 Hz; a filter with a cutoff outside that range keeps the points it had.
    void setShapes(const PlotLayout& layout, const ChannelValues& values);

    // The summed curve: one point per column from plotLeft to plotRight (none for a layout
    // narrower than one column), starting on the 0 dB line, with every band's two segments
    // and each filter whose off bit is clear in `filterFlags` added; beyond a filter's outer
    // end the columns are pushed just below the plot. Nothing is written outside the columns,
    // whatever the shapes hold.
    std::vector<PointF> SumResponse(const PlotLayout& layout, uint32_t filterFlags) const;

    // The highlight polygon: for a selected band (0..30; it wins over a filter) its 78
    // samples with x clamped into the plot, closing along the 0 dB line; otherwise for a
    // selected filter (0 high-pass, 1 low-pass) that is on and has points, its 39 samples
    // clamped into the plot and two corner points. Empty when nothing qualifies.
    std::vector<PointF> HighlightPolygon(const PlotLayout& layout, int selectedBand,
                                         int selectedFilter, uint32_t filterFlags) const;

    // SumResponse cut into runs (CurveRuns) and the highlight, in the curve's colour.
    ResponseDrawing ComputeResponse(const PlotLayout& layout, int selectedBand, int selectedFilter,
                                    uint32_t filterFlags) const;

  private:
    std::array<BandPoints, kBands> bandPoints_{};
    std::array<std::optional<FilterPoints>, 2> filterPoints_{};
    int colorIndex_ = 0;
};

// The parts of a summed curve to draw: a run opens at a column inside [plotTop, plotBottom]
// (moved onto the edge the previous column left through) and closes at the next column on or
// beyond an edge, clamped onto it, or at the last column. Pure.
std::vector<std::vector<PointF>> CurveRuns(std::span<const PointF> columns,
                                           const PlotLayout& layout);

}  // namespace vexo
