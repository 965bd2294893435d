#include "graph/cardinalspline.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexo {
namespace {

TEST(CardinalSpline, PassesThroughEveryPoint) {
    const std::vector<PointF> points = {{0, 0}, {1, 5}, {2, -3}, {3, 8}, {4, 8}, {5, 0}};
    const std::vector<CubicPiece> pieces = CardinalSpline(points, 0.5f);
    ASSERT_EQ(pieces.size(), points.size() - 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].start, points[i]) << i;
        EXPECT_EQ(pieces[i].end, points[i + 1]) << i;
    }
}

TEST(CardinalSpline, SmoothAtEveryInnerPoint) {
    const std::vector<PointF> points = {{0, 0}, {1, 5}, {2, -3}, {3, 8}, {4, 8}, {5, 0}};
    const std::vector<CubicPiece> pieces = CardinalSpline(points, 0.5f);
    // The tangent leaving a point continues the one arriving there.
    for (size_t i = 1; i < pieces.size(); ++i) {
        const PointF p = points[i], in = pieces[i - 1].c2, out = pieces[i].c1;
        EXPECT_NEAR(p.x - in.x, out.x - p.x, 1e-5) << i;
        EXPECT_NEAR(p.y - in.y, out.y - p.y, 1e-5) << i;
    }
}

TEST(CardinalSpline, TensionScalesTheTangents) {
    const std::vector<PointF> line = {{0, 0}, {3, 0}, {6, 0}, {9, 0}};
    struct Case {
        float tension;
        size_t piece;
        PointF c1, c2;
    };
    const Case cases[] = {
        // 0.5: evenly spaced points on a line keep their spacing (controls at the thirds).
        {0.5f, 1, {4, 0}, {5, 0}},
        // The ends stand in for their missing neighbours: half the tangent.
        {0.5f, 0, {0.5f, 0}, {2, 0}},
        {0.5f, 2, {7, 0}, {8.5f, 0}},
        // 0: straight lines.
        {0.f, 1, {3, 0}, {6, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<CubicPiece> pieces = CardinalSpline(line, c.tension);
        EXPECT_FLOAT_EQ(pieces[c.piece].c1.x, c.c1.x) << c.tension << " piece " << c.piece;
        EXPECT_FLOAT_EQ(pieces[c.piece].c2.x, c.c2.x) << c.tension << " piece " << c.piece;
    }
}

TEST(CardinalSpline, FewerThanTwoPointsDrawNothing) {
    EXPECT_TRUE(CardinalSpline(std::vector<PointF>{}, 0.5f).empty());
    EXPECT_TRUE(CardinalSpline(std::vector<PointF>{{4, 4}}, 0.5f).empty());
}

}  // namespace
}  // namespace vexo
