/*
 * Checks the Q drag handles drawn beside a band's peak: how far out a handle sits for a given Q,
 * and the ten-point double-arrow outline placed at that offset on either side. The offset from
 * QHandleOffset feeds QHandlePolygon, which puts the handle's far tip 38 pixels plus the offset
 * from the peak.
 */
#include "graph/qhandles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vexo {
namespace {

// Q is clamped to 0.1..10, with NaN treated as 0.1, and the result is 99 minus 10 x Q truncated.
// Floating error shows through: 0.3 gives 96 because 10 x 0.3 lands just above 3, while 0.29 gives
// 97.
TEST(QHandleOffset, NinetyNineLessTenTimesQTruncated) {
    const std::array<std::pair<double, int>, 9> cases = {{
        {0.1, 98},
        {0.3, 96},   // 10 x 0.3 is 3.0000000000000004
        {0.29, 97},  // 2.9
        {1.0, 89},
        {4.32, 56},
        {9.99, 0},
        {10.0, -1},
        {0.0, 98},  // below the range: as 0.1
        {25.0, -1},
    }};
    for (const auto& [q, offset] : cases) EXPECT_EQ(QHandleOffset(q), offset) << "Q " << q;
    EXPECT_EQ(QHandleOffset(std::nan("")), 98);
}

TEST(QHandlePolygon, DoubleArrowsEitherSideOfThePeak) {
    const Point peak{500, 100};
    const auto left = QHandlePolygon(peak, 56, QHandleSide::Left);
    const auto right = QHandlePolygon(peak, 56, QHandleSide::Right);
    // Left handle: from 500 - 38 - 56 = 406 to 424; right handle: 576 to 594.
    EXPECT_EQ(left[0], (Point{406, 100}));
    EXPECT_EQ(left[5], (Point{424, 100}));
    EXPECT_EQ(right[0], (Point{576, 100}));
    EXPECT_EQ(right[5], (Point{594, 100}));
    // The outline starts at the outer tip and runs along the upper edge to the inner tip, then
    // back along the lower edge. Each arrowhead is 6 pixels long and reaches 6 above and below the
    // axis; the shaft spans 3 either side.
    const std::array<Point, 10> expectedLeft = {{{406, 100},
                                                 {412, 94},
                                                 {412, 97},
                                                 {418, 97},
                                                 {418, 94},
                                                 {424, 100},
                                                 {418, 106},
                                                 {418, 103},
                                                 {412, 103},
                                                 {412, 106}}};
    EXPECT_EQ(left, expectedLeft);
    // The two are mirror images about the peak.
    for (const Point& p : left) {
        const Point mirrored{2 * peak.x - p.x, p.y};
        EXPECT_NE(std::find(right.begin(), right.end(), mirrored), right.end())
            << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace vexo
