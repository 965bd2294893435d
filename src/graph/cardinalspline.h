#pragma once

#include <span>
#include <vector>

#include "graph/bezier.h"

namespace vexo {

// One cubic Bezier piece of a smooth curve: from `start` to `end`, shaped by c1 and c2.
struct CubicPiece {
    PointF start;
    PointF c1;
    PointF c2;
    PointF end;
};

// The cardinal spline through `points` as cubic pieces, one between each pair of neighbours,
// so the curve passes through every point. At point i the tangent follows the chord from
// point i-1 to point i+1 (an end point stands in for its missing neighbour), scaled by
// tension / 3; tension 0.5 gives the usual smooth curve, 0 straight lines. Fewer than two
// points give no piece. Pure.
std::vector<CubicPiece> CardinalSpline(std::span<const PointF> points, float tension);

}  // namespace vexo
