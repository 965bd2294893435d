/*
 * Builds the cubic Bezier pieces of a cardinal spline through a point list, one piece per
 * neighbouring pair.
 */
#include "graph/cardinalspline.h"

namespace vexo {

std::vector<CubicPiece> CardinalSpline(std::span<const PointF> points, float tension) {
    std::vector<CubicPiece> pieces;
    const size_t n = points.size();
    if (n < 2) return pieces;
    pieces.reserve(n - 1);
    const float a = tension / 3;
    // Clamps the neighbour index into 0..n-1, so the first and last pieces use the end point in
    // place of the missing neighbour.
    auto at = [&](size_t i, int offset) {
        const long j = long(i) + offset;
        return points[size_t(j < 0 ? 0 : (j >= long(n) ? long(n) - 1 : j))];
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const PointF p0 = at(i, -1), p1 = at(i, 0), p2 = at(i, 1), p3 = at(i, 2);
        pieces.push_back({p1,
                          {p1.x + a * (p2.x - p0.x), p1.y + a * (p2.y - p0.y)},
                          {p2.x - a * (p3.x - p1.x), p2.y - a * (p3.y - p1.y)},
                          p2});
    }
    return pieces;
}

}  // namespace vexo
