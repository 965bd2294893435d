#include "graph/bezier.h"

#include <algorithm>

namespace vexo {

namespace {

size_t filterSlot(FilterKind kind) { return kind == FilterKind::HighPass ? 0 : 1; }

uint32_t offBit(FilterKind kind) {
    return kind == FilterKind::HighPass ? kHighPassOffBit : kLowPassOffBit;
}

// The sample columns a segment covers and the samples that reach them.
struct ColumnRange {
    int first = 0;
    int last = -1;
    int kStart = 0;
    int kEnd = 0;
};

// Where a segment's columns start and end. A band's second segment starts one column right of
// its first sample, the peak its first segment has already added. Returns nothing when a
// search finds no sample (only shapes the graph never builds lead there).
std::optional<ColumnRange> columnRange(const SegmentSamples& s, const PlotLayout& p,
                                       bool continuesPeak) {
    ColumnRange r;
    if (continuesPeak) {
        const int peak = int(s[0].x);
        int k = 1;
        while (k < kSegmentSamples && int(s[size_t(k)].x) <= peak) ++k;
        if (k == kSegmentSamples) return std::nullopt;
        r.kStart = k;
        r.first = peak + 1;
    } else {
        int k = 0;
        while (k < kSegmentSamples && s[size_t(k)].x < float(p.plotLeft)) ++k;
        if (k == kSegmentSamples) return std::nullopt;
        r.kStart = k;
        r.first = k > 0 ? p.plotLeft : int(s[0].x);
    }
    int k = kSegmentSamples - 1;
    while (k >= 0 && s[size_t(k)].x > float(p.plotRight)) --k;
    if (k < 0) return std::nullopt;
    if (k == kSegmentSamples - 1) {
        r.last = int(s[size_t(k)].x);
        r.kEnd = k;
    } else {
        r.last = p.plotRight;
        r.kEnd = k + 1;
    }
    // The columns exist from plotLeft to plotRight only.
    r.first = std::max(r.first, p.plotLeft);
    r.last = std::min(r.last, p.plotRight);
    return r;
}

// The segment's y at column `col`, from the samples kStart..kEnd: a sample exactly on the
// column, else a straight line between the sample pair that straddles it, with their x
// truncated to whole pixels. `k` is where the scan starts; it is left on the sample that gave
// the value. Every sample before that one lies left of `col`, hence of every later column, so
// the next column may start its scan there and finds the same sample as a scan from kStart.
float valueAt(const SegmentSamples& s, const ColumnRange& r, int col, const PlotLayout& p, int& k) {
    for (; k <= r.kEnd; ++k) {
        const PointF& right = s[size_t(k)];
        if (right.x == float(col)) return right.y;
        const int xr = int(right.x);
        if (xr < col) continue;
        if (k == 0) return right.y;
        const PointF& left = s[size_t(k - 1)];
        const int xl = int(left.x);
        // Neighbours one pixel apart (or, in a shape that doubles back, not apart at all).
        if (xr - xl <= 1) return right.y;
        const float slope = (right.y - left.y) / float(xr - xl);
        // At plotLeft the left sample lies outside the plot: measure from the right one.
        if (col == p.plotLeft) return right.y - slope * float(xr - col);
        return left.y + slope * float(col - xl);
    }
    return float(p.zeroDbY);
}

void addSegment(std::vector<PointF>& curve, const SegmentSamples& s, const PlotLayout& p,
                bool continuesPeak) {
    const std::optional<ColumnRange> range = columnRange(s, p, continuesPeak);
    if (!range) return;
    const float zero = float(p.zeroDbY);
    int k = range->kStart;
    for (int col = range->first; col <= range->last; ++col) {
        curve[size_t(col - p.plotLeft)].y -= zero - valueAt(s, *range, col, p, k);
    }
}

// Beyond its outer end a filter lets nothing through: those columns drop just below the plot
// (unless bands lift them again).
void pushBeyondFilter(std::vector<PointF>& curve, const SegmentSamples& s, const PlotLayout& p,
                      FilterKind kind) {
    const int n = int(curve.size());
    const float push = float(double(p.plotBottom - p.zeroDbY) + 0.01);
    int from = 0, to = -1;
    if (kind == FilterKind::HighPass) {
        if (s[0].x > float(p.plotLeft)) to = std::min(int(s[0].x - float(p.plotLeft)) - 1, n - 1);
    } else {
        from = std::max(int(s[kSegmentSamples - 1].x - float(p.plotLeft)) + 1, 0);
        to = n - 1;
    }
    for (int i = from; i <= to; ++i) curve[size_t(i)].y += push;
}

SegmentSamples sample(const FilterPoints& f) { return SampleSegment(f[0], f[1], f[2], f[3]); }

// Into [lo, hi]; lo wins for a layout too small to have a plot (hi < lo).
float clampTo(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

PointF clampedInto(PointF point, const PlotLayout& p, bool clampY) {
    point.x = clampTo(point.x, float(p.plotLeft), float(p.plotRight));
    if (clampY) point.y = clampTo(point.y, float(p.plotTop), float(p.plotBottom));
    return point;
}

}  // namespace

SegmentSamples SampleSegment(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    SegmentSamples s{};
    int k = 0;
    for (double t = 0; t < 1.01 && k < kSegmentSamples; t += 1.0 / 38, ++k) {
        const double u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        s[size_t(k)] = {float(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x),
                        float(b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y)};
    }
    return s;
}

const BandPoints& CBezier::bandPoints(int band) const {
    return bandPoints_[band >= 0 && band < kBands ? size_t(band) : 0];
}

void CBezier::setBandPoints(int band, const BandPoints& points) {
    if (band >= 0 && band < kBands) bandPoints_[size_t(band)] = points;
}

const std::optional<FilterPoints>& CBezier::filterPoints(FilterKind kind) const {
    return filterPoints_[filterSlot(kind)];
}

void CBezier::setFilterPoints(FilterKind kind, const FilterPoints& points) {
    filterPoints_[filterSlot(kind)] = points;
}

void CBezier::setShapes(const PlotLayout& layout, const ChannelValues& values) {
    for (size_t b = 0; b < size_t(kBands); ++b) {
        bandPoints_[b] =
            BandControlPoints(layout, values.frequency[b], values.q[b], values.gainDb[b]);
    }
    for (FilterKind kind : {FilterKind::HighPass, FilterKind::LowPass}) {
        const FilterValues& f = kind == FilterKind::HighPass ? values.highPass : values.lowPass;
        if (auto points = FilterControlPoints(layout, kind, f.cutoff, f.slopeDb, f.type)) {
            setFilterPoints(kind, *points);
        }
    }
}

std::vector<PointF> CBezier::SumResponse(const PlotLayout& layout, uint32_t filterFlags) const {
    const int n = layout.plotRight - layout.plotLeft + 1;
    std::vector<PointF> curve;
    if (n <= 0) return curve;
    curve.reserve(size_t(n));
    for (int k = 0; k < n; ++k)
        curve.push_back({float(layout.plotLeft + k), float(layout.zeroDbY)});
    for (const BandPoints& b : bandPoints_) {
        addSegment(curve, SampleSegment(b[0], b[1], b[2], b[3]), layout, false);
        addSegment(curve, SampleSegment(b[3], b[4], b[5], b[6]), layout, true);
    }
    for (FilterKind kind : {FilterKind::HighPass, FilterKind::LowPass}) {
        const std::optional<FilterPoints>& points = filterPoints(kind);
        if (!points || (filterFlags & offBit(kind))) continue;
        const SegmentSamples s = sample(*points);
        addSegment(curve, s, layout, false);
        pushBeyondFilter(curve, s, layout, kind);
    }
    return curve;
}

std::vector<PointF> CBezier::HighlightPolygon(const PlotLayout& layout, int selectedBand,
                                              int selectedFilter, uint32_t filterFlags) const {
    std::vector<PointF> polygon;
    if (selectedBand >= 0 && selectedBand < kBands) {
        const BandPoints& b = bandPoints(selectedBand);
        for (const SegmentSamples& s :
             {SampleSegment(b[0], b[1], b[2], b[3]), SampleSegment(b[3], b[4], b[5], b[6])}) {
            for (const PointF& point : s) polygon.push_back(clampedInto(point, layout, false));
        }
        return polygon;
    }
    if (selectedFilter != 0 && selectedFilter != 1) return polygon;
    const FilterKind kind = selectedFilter == 0 ? FilterKind::HighPass : FilterKind::LowPass;
    const std::optional<FilterPoints>& points = filterPoints(kind);
    if (!points || (filterFlags & offBit(kind))) return polygon;
    for (const PointF& point : sample(*points)) {
        polygon.push_back(clampedInto(point, layout, true));
    }
    const float zero = float(layout.zeroDbY), bottom = float(layout.plotBottom);
    if (kind == FilterKind::HighPass) {
        const float left = float(layout.plotLeft);
        polygon.push_back({left, zero});
        polygon.push_back({left, bottom});
    } else {
        const float right = float(layout.plotRight);
        polygon.push_back({right, bottom});
        polygon.push_back({right, zero});
    }
    return polygon;
}

ResponseDrawing CBezier::ComputeResponse(const PlotLayout& layout, int selectedBand,
                                         int selectedFilter, uint32_t filterFlags) const {
    ResponseDrawing drawing;
    drawing.colorIndex = colorIndex_;
    drawing.runs = CurveRuns(SumResponse(layout, filterFlags), layout);
    drawing.highlight = HighlightPolygon(layout, selectedBand, selectedFilter, filterFlags);
    return drawing;
}

std::vector<std::vector<PointF>> CurveRuns(std::span<const PointF> columns,
                                           const PlotLayout& layout) {
    const float top = float(layout.plotTop), bottom = float(layout.plotBottom);
    std::vector<std::vector<PointF>> runs;
    std::vector<PointF> run;
    bool open = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        const float y = columns[i].y;
        if (open) {
            run.push_back(columns[i]);
        } else if (y >= top && y <= bottom) {
            open = true;
            run.assign(1, columns[i]);
            // Enter the plot from the edge the curve came through.
            if (i > 0 && columns[i - 1].y > bottom) run.front().y = bottom;
            if (i > 0 && columns[i - 1].y < top) run.front().y = top;
        }
        if (open && (y >= bottom || y <= top || i + 1 == columns.size())) {
            run.back().y = clampTo(run.back().y, top, bottom);
            runs.push_back(std::move(run));
            run.clear();
            open = false;
        }
    }
    return runs;
}

}  // namespace vexo
