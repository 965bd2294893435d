// The cost of one channel's response curve in the graph: control points of 31 bands and two
// filters, 31 x 2 + 2 segments sampled and summed over one column per pixel of plot width
// (955 columns at 96 DPI, 1771 at 192), then cut into runs and turned into spline pieces as
// every paint does for the current channel and for each overlaid one.
#include <benchmark/benchmark.h>

#include "graph/bezier.h"
#include "graph/cardinalspline.h"
#include "model/tables.h"

namespace vexo {
namespace {

// A tuned channel: every band boosted or cut, Q from narrow to wide, both filters on.
ChannelValues tunedChannel() {
    ChannelValues v;
    for (size_t b = 0; b < size_t(kBands); ++b) {
        v.frequency[b] = DefaultBandFreqs[b];
        v.gainDb[b] = double(int(b % 7) - 3) * 2.5;
        v.q[b] = QTable[(b * 7) % QTable.size()];
    }
    v.highPass = {40, 24, 0};
    v.lowPass = {12000, 12, 1};
    v.filterFlags = 0;
    return v;
}

PlotLayout layoutFor(int dpi) {
    const int perDecade = pixelsPerDecade(dpi);
    return ComputeLayout(0, 0, 3 * perDecade + 80, 6 * 36 * dpi / 96 + 40, perDecade);
}

// Control points and the column sum: the geometry alone.
void BM_ChannelCurveSum(benchmark::State& state) {
    const PlotLayout layout = layoutFor(int(state.range(0)));
    const ChannelValues values = tunedChannel();
    for (auto _ : state) {
        CBezier shapes;
        shapes.setShapes(layout, values);
        std::vector<PointF> curve = shapes.SumResponse(layout, values.filterFlags);
        benchmark::DoNotOptimize(curve.data());
    }
    state.counters["columns"] = layout.plotRight - layout.plotLeft + 1;
}
BENCHMARK(BM_ChannelCurveSum)->Arg(96)->Arg(192)->ArgName("dpi");

// Everything a paint computes for one channel before handing it to the painter: the sum, its
// runs with their spline pieces and the selected band's highlight.
void BM_ChannelCurveDrawing(benchmark::State& state) {
    const PlotLayout layout = layoutFor(int(state.range(0)));
    const ChannelValues values = tunedChannel();
    for (auto _ : state) {
        CBezier shapes;
        shapes.setShapes(layout, values);
        const ResponseDrawing drawing = shapes.ComputeResponse(layout, 17, -1, values.filterFlags);
        size_t pieces = 0;
        for (const std::vector<PointF>& run : drawing.runs) {
            pieces += CardinalSpline(run, 0.5f).size();
        }
        benchmark::DoNotOptimize(pieces);
        benchmark::DoNotOptimize(drawing.highlight.data());
    }
}
BENCHMARK(BM_ChannelCurveDrawing)->Arg(96)->Arg(192)->ArgName("dpi");

}  // namespace
}  // namespace vexo
