#pragma once

#include <array>

#include "graph/controlpoints.h"

namespace vexo {

// The two double-headed arrows beside the selected band's peak in PEQ mode, by which the user
// drags the band's Q.
enum class QHandleSide { Left, Right };

// The handles' distance from the peak for a band's Q: 99 - trunc(10 x Q), so 0.1 gives 98
// and 10 gives -1. A Q outside 0.1..10 (or not a number) is taken as the nearest limit. Pure.
int QHandleOffset(double q);

// The ten corners of one handle around the peak (cx, cy): an 18-pixel arrow pointing both
// ways, 12 pixels high at its heads, 6 at its shaft; its left end lies at cx - 38 - offset
// (left handle) or cx + 20 + offset (right handle). Pure.
std::array<Point, 10> QHandlePolygon(Point peak, int offset, QHandleSide side);

}  // namespace vexo
