/*
 * Places the two Q drag handles beside a band's peak; a higher Q moves them closer.
 */
#include "graph/qhandles.h"

namespace vexo {

int QHandleOffset(double q) {
    if (!(q >= 0.1)) q = 0.1;
    if (q > 10.0) q = 10.0;
    // Example: Q 1 gives 89, so the left handle starts 127 pixels left of the peak and the right
    // one 109 to its right.
    return 99 - int(10 * q);
}

std::array<Point, 10> QHandlePolygon(Point peak, int offset, QHandleSide side) {
    const int x = side == QHandleSide::Left ? peak.x - 38 - offset : peak.x + 20 + offset;
    const int y = peak.y;
    return {{{x, y},
             {x + 6, y - 6},
             {x + 6, y - 3},
             {x + 12, y - 3},
             {x + 12, y - 6},
             {x + 18, y},
             {x + 12, y + 6},
             {x + 12, y + 3},
             {x + 6, y + 3},
             {x + 6, y + 6}}};
}

}  // namespace vexo
