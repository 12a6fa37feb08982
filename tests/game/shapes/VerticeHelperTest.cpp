/*
 * Checks polygon geometry with worked numbers: where a segment meets a shape's edges, how points
 * are ordered and merged, how a chord cuts a shape in two, and how shapes are tested for contact
 * and resized. Most checks use a square with corners at plus and minus 2, so expected points can
 * be worked out by hand. Tables of cases run through one loop each, with the case traced so a
 * failure names its row. The pieces build on each other: crossing points found by one call become
 * the chord for the split, and the areas of the halves are then compared with the whole.
 */
#include "game/shapes/VerticeHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "ShapeTestHelpers.h"
#include "game/shapes/b2MatLib.h"

namespace {

using eng::Vector2;
using game::VerticeHelper;
using Result = VerticeHelper::GetShapeCrossingPointsResult;
using shapes_test::kSquareCcw;
using shapes_test::Near;
using shapes_test::SamePoints;

// Drops the edge ends and keeps the order of the results, so a list of crossings can be compared
// with plain points.
std::vector<Vector2> Points(const std::vector<Result>& results) {
    std::vector<Vector2> points;
    for (const Result& r : results)
        points.push_back(r.intersectpt);
    return points;
}

// Results must run from the segment's start to its end, so swapping the ends swaps the list.
TEST(VerticeHelperTest, CrossingPointsNearestToTheStartFirst) {
    struct Case {
        const char* name;
        Vector2 start, end;
        std::vector<Vector2> points;
    };
    // The line from (3, 4.2) to (-3, -4.2) has slope 1.4 and passes through the origin, so it
    // meets y = 2 at x = 2 / 1.4 = 1.428571. A corner lies on two edges, so the diagonal hits each
    // corner twice and must report it once. Along the top edge the parallel edge adds nothing; the
    // two corners come from the left and right edges.
    const Case cases[] = {
        {"segment ending on an edge crosses it at its end", {3, 4.2f}, {1.9f, 2}, {{1.9f, 2}}},
        {"through two edges", {3, 4.2f}, {-3, -4.2f}, {{1.428571f, 2}, {-1.428571f, -2}}},
        {"reversed direction", {-3, -4.2f}, {3, 4.2f}, {{-1.428571f, -2}, {1.428571f, 2}}},
        {"through two corners, each kept once", {3, 3}, {-3, -3}, {{2, 2}, {-2, -2}}},
        {"between two corners", {2, 2}, {-2, -2}, {{2, 2}, {-2, -2}}},
        {"parallel edges report nothing", {0, 2}, {0, -2}, {{0, 2}, {0, -2}}},
        {"along the top edge: its corners", {-3, 2}, {3, 2}, {{-2, 2}, {2, 2}}},
        {"misses", {3, 3}, {5, 5}, {}},
        {"inside only", {-1, 0}, {1, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            SamePoints(Points(VerticeHelper::GetShapeCrossingPoints(kSquareCcw, c.start, c.end)), c.points));
    }
}

TEST(VerticeHelperTest, CrossingPointsNameTheCrossedEdge) {
    // The same line as in the table above enters through the top edge, which runs from (2, 2) to
    // (-2, 2). The edge ends are expected in the order of the shape's vertices, not in the
    // direction of the segment.
    const auto results = VerticeHelper::GetShapeCrossingPoints(kSquareCcw, {3, 4.2f}, {-3, -4.2f});
    // The size is asserted, not just expected, because the lines below index into the results.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(Near(results[0].edgept1, {2, 2}));
    EXPECT_TRUE(Near(results[0].edgept2, {-2, 2}));
    // The edge that ends at vertex 0 starts at the last vertex.
    const auto bottom = VerticeHelper::GetShapeCrossingPoints(kSquareCcw, {0, 0}, {0, -5});
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_TRUE(Near(bottom[0].edgept1, {-2, -2}));
    EXPECT_TRUE(Near(bottom[0].edgept2, {2, -2}));
    const auto left = VerticeHelper::GetShapeCrossingPoints(kSquareCcw, {0, 0}, {-5, 0});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(Near(left[0].edgept1, {-2, 2}));
    EXPECT_TRUE(Near(left[0].edgept2, {-2, -2}));
}

TEST(VerticeHelperTest, SortAndRemoveDuplicatesKeepsOneOfEachPoint) {
    // Only the crossing point matters for sorting and merging, so the edge ends are left empty.
    auto make = [](std::vector<Vector2> points) {
        std::vector<Result> results;
        for (Vector2 p : points)
            results.push_back({p, {}, {}});
        return results;
    };
    struct Case {
        const char* name;
        std::vector<Vector2> in, out;
    };
    // In the second case x differs by 0.0005, which is close enough to merge. With three equal
    // points the last must also be checked against the first, and one must still remain.
    const Case cases[] = {
        {"sorted by x then y", {{1, 0}, {0, 5}, {0, 1}}, {{0, 1}, {0, 5}, {1, 0}}},
        {"pair within tolerance", {{1, 1}, {-2, 0}, {1.0005f, 1}}, {{-2, 0}, {1, 1}}},
        {"three of the same point, including the wrap to the first", {{1, 1}, {1, 1}, {1, 1}}, {{1, 1}}},
        {"single", {{3, 3}}, {{3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto results = make(c.in);
        VerticeHelper::SortAndRemoveDuplicates(results);
        EXPECT_TRUE(SamePoints(Points(results), c.out));
    }
    // x decides before y: (2, 0) comes after (1, 3) although its y is smaller.
    const VerticeHelper::GetShapeCrossingPointsResultComparer comparer;
    EXPECT_EQ(comparer.Compare({{1, 2}, {}, {}}, {{1, 2}, {}, {}}), 0);
    EXPECT_EQ(comparer.Compare({{1, 2}, {}, {}}, {{1, 3}, {}, {}}), -1);
    EXPECT_EQ(comparer.Compare({{2, 0}, {}, {}}, {{1, 3}, {}, {}}), 1);
    // No tolerance in the comparer.
    EXPECT_EQ(comparer.Compare({{1, 2}, {}, {}}, {{1, 2.0001f}, {}, {}}), -1);
}

// Clockwise with y pointing up: lower left, upper left, upper right, lower right.
TEST(VerticeHelperTest, ClockwiseOrder) {
    std::vector<Vector2> points = {{2, 2}, {-2, -2}, {2, -2}, {-2, 2}};
    VerticeHelper::SortClockwise(points);
    EXPECT_TRUE(SamePoints(points, {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}));

    // Straight down comes last: the order starts just clockwise of it.
    std::vector<Vector2> around = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}};
    VerticeHelper::SortClockwise(around);
    EXPECT_TRUE(SamePoints(around, {{-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}}));

    // The comparer measures angles about the centre it is given, here the origin.
    const VerticeHelper::ClockwiseVector2Comparer comparer({0, 0});
    // A y that differs by only 0.000001 gives 0, so here the distance does not break the tie.
    EXPECT_EQ(comparer.Compare({1, 1}, {1, 1.000001f}), 0);
    // Seen from the origin, left comes before up when turning clockwise from straight down, and
    // swapping the arguments must flip the sign.
    EXPECT_EQ(comparer.Compare({-1, 0}, {0, 1}), -1);
    EXPECT_EQ(comparer.Compare({0, 1}, {-1, 0}), 1);
    // Equal angles: nearer first, never 0.
    EXPECT_EQ(comparer.Compare({1, 1}, {2, 2}), -1);
    EXPECT_EQ(comparer.Compare({2, 2}, {1, 1}), 1);
}

TEST(VerticeHelperTest, LargeListsSortLikeSmallOnes) {
    // 48 points on a circle, given counter-clockwise; the sort must reverse them.
    std::vector<Vector2> circle;
    // Starting at -1.5 radians, just past straight down at about -1.5708, with steps of about
    // 0.1309, keeps every point off the direction where the order begins and ends. The nearest two
    // are about 0.07 and 0.06 radians from it.
    for (int i = 0; i < 48; ++i) {
        const double a = -1.5 + i * (2.0 * 3.14159265358979 / 48.0);
        circle.emplace_back(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
    }
    std::vector<Vector2> sorted = circle;
    VerticeHelper::SortClockwise(sorted);
    const VerticeHelper::ClockwiseVector2Comparer comparer(
        game::b2MatLib::getErroneousCenterOfVertices(circle));
    // Requiring -1 for each neighbouring pair rules out ties as well as inversions.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_EQ(comparer.Compare(sorted[i - 1], sorted[i]), -1);
}

// Left and right are as seen when going from a to b with y pointing up. From (2, 2) to (-2, -2)
// the corner (2, -2) is on the left. A line with the whole shape on one side gives no split and
// two empty halves.
TEST(VerticeHelperTest, SplitAlongAChord) {
    const std::vector<Vector2> triangle = {{0, 0}, {4, 0}, {0, 4}};
    struct Case {
        const char* name;
        std::vector<Vector2> shape;
        Vector2 a, b;
        bool split;
        std::vector<Vector2> left, right;
    };
    // The expected halves run clockwise although the input shapes run counter-clockwise. In the
    // last case the corner is 0.0035 from the cut on each axis, so about 0.005 away in a straight
    // line.
    const Case cases[] = {
        {"square through two corners",
         kSquareCcw,
         {2, 2},
         {-2, -2},
         true,
         {{-2, -2}, {2, 2}, {2, -2}},
         {{-2, -2}, {-2, 2}, {2, 2}}},
        {"square along its top edge", kSquareCcw, {-2, 2}, {2, 2}, false, {}, {}},
        {"square along a line that misses it", kSquareCcw, {-5, 3}, {5, 3}, false, {}, {}},
        {"triangle from a corner: the corner is replaced by the cut point",
         triangle,
         {0, 0},
         {2, 2},
         true,
         {{0, 0}, {0, 4}, {2, 2}},
         {{0, 0}, {2, 2}, {4, 0}}},
        // A vertex on the line at least 0.01 from both cut points belongs to both halves.
        {"vertices on the line away from the cut points",
         kSquareCcw,
         {-1, -1},
         {1, 1},
         true,
         {{-1, -1}, {-2, -2}, {-2, 2}, {2, 2}, {1, 1}},
         {{-2, -2}, {-1, -1}, {1, 1}, {2, 2}, {2, -2}}},
        // One 0.005 from a cut point is in neither: the cut point stands for it.
        {"vertex next to a cut point",
         kSquareCcw,
         {-1.9965f, -1.9965f},
         {2, 2},
         true,
         {{-1.9965f, -1.9965f}, {-2, 2}, {2, 2}},
         {{-1.9965f, -1.9965f}, {2, 2}, {2, -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with a stray point, which shows that old contents are discarded, even
        // when the split is refused.
        std::vector<Vector2> left = {{9, 9}};
        std::vector<Vector2> right = {{9, 9}};
        // A copy to prove that splitting leaves the input shape unchanged.
        const std::vector<Vector2> before = c.shape;
        EXPECT_EQ(VerticeHelper::SplitVertices(c.shape, c.a, c.b, left, right), c.split);
        EXPECT_TRUE(SamePoints(left, c.left));
        EXPECT_TRUE(SamePoints(right, c.right));
        EXPECT_TRUE(SamePoints(c.shape, before));
    }
}

// The gon runs counter-clockwise and the halves clockwise, so the sum holds only if getArea gives
// the same sign for both directions.
TEST(VerticeHelperTest, SplitHalvesShareTheArea) {
    // A 16-gon cut along assorted chords between its crossing points.
    std::vector<Vector2> gon;
    for (int i = 0; i < 16; ++i) {
        const double a = i * (2.0 * 3.14159265358979 / 16.0);
        gon.emplace_back(static_cast<float>(2.0 * std::cos(a)), static_cast<float>(2.0 * std::sin(a)));
    }
    const double total = game::b2MatLib::getArea(gon);
    // Each swipe starts and ends beyond radius 2 and passes through the gon, so it has exactly two
    // crossings to use as the chord.
    const std::vector<std::pair<Vector2, Vector2>> swipes = {
        {{-3, 0.3f}, {3, -0.2f}}, {{-3, -3}, {3, 3.1f}}, {{0.5f, 3}, {0.7f, -3}}, {{-3, 1.5f}, {3, 1.2f}}};
    for (const auto& [from, to] : swipes) {
        const auto cuts = VerticeHelper::GetShapeCrossingPoints(gon, from, to);
        ASSERT_EQ(cuts.size(), 2u);
        std::vector<Vector2> left, right;
        ASSERT_TRUE(VerticeHelper::SplitVertices(gon, cuts[0].intersectpt, cuts[1].intersectpt, left, right));
        EXPECT_NEAR(game::b2MatLib::getArea(left) + game::b2MatLib::getArea(right), total, 1e-3);
    }
}

TEST(VerticeHelperTest, PointInsideShape) {
    struct Case {
        Vector2 point;
        bool inside, insideOrOnEdge;
    };
    // The edge has a thickness: x = 1.9995 is 0.0005 inside the right edge and counts as on it,
    // while 1.99 is 0.01 inside and counts as interior.
    const Case cases[] = {
        {{0, 0}, true, true},        {{2, 0}, false, true},     {{3, 0}, false, false},
        {{0, 2}, false, true},       {{-2, -2}, false, true},   {{1.9995f, 0}, false, true},
        {{1.99f, 1.5f}, true, true}, {{0, 2.1f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(VerticeHelper::IsPointInsideShape(kSquareCcw, c.point, false), c.inside);
        EXPECT_EQ(VerticeHelper::IsPointInsideShape(kSquareCcw, c.point, true), c.insideOrOnEdge);
    }
    // An empty shape contains nothing, even when edges count.
    EXPECT_FALSE(VerticeHelper::IsPointInsideShape({}, {0, 0}, true));
}

TEST(VerticeHelperTest, CrossingAndIntersectingShapes) {
    EXPECT_TRUE(VerticeHelper::IsCrossingShape(kSquareCcw, {0, 0}, {5, 0}));
    // Touching counts as crossing.
    EXPECT_TRUE(VerticeHelper::IsCrossingShape(kSquareCcw, {2, 0}, {5, 0}));
    EXPECT_FALSE(VerticeHelper::IsCrossingShape(kSquareCcw, {-1, 0}, {1, 0}));
    EXPECT_FALSE(VerticeHelper::IsCrossingShape({}, {-1, 0}, {1, 0}));
    EXPECT_TRUE(VerticeHelper::IsPointOnEdges(kSquareCcw, {2, 1}));
    EXPECT_FALSE(VerticeHelper::IsPointOnEdges(kSquareCcw, {1, 1}));

    const std::vector<Vector2> overlapping = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // Lies wholly within the square, so no edges meet. A false from DoShapesIntersect therefore
    // does not mean the shapes are apart.
    const std::vector<Vector2> inner = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const std::vector<Vector2> far = {{5, 5}, {6, 5}, {6, 6}};
    EXPECT_TRUE(VerticeHelper::DoShapesIntersect(kSquareCcw, overlapping));
    // Containment without contact is not reported.
    EXPECT_FALSE(VerticeHelper::DoShapesIntersect(kSquareCcw, inner));
    EXPECT_FALSE(VerticeHelper::DoShapesIntersect(kSquareCcw, far));
}

TEST(VerticeHelperTest, Resizing) {
    const std::vector<Vector2> rect = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    // Both results fit the square root of first times third over second: sqrt(1 * 4 / 16) = 0.5
    // and sqrt(0.5 * 16 / 8) = 1.
    EXPECT_DOUBLE_EQ(VerticeHelper::GetEffectiveResizeRatio(1, 16, 4), 0.5);
    EXPECT_DOUBLE_EQ(VerticeHelper::GetEffectiveResizeRatio(0.5, 8, 16), 1.0);

    // Uniform, about the vertex average unless a centre is given.
    EXPECT_TRUE(
        SamePoints(VerticeHelper::ResizeVertices(rect, 0.5), {{1, 0.5f}, {3, 0.5f}, {3, 1.5f}, {1, 1.5f}}));
    EXPECT_TRUE(
        SamePoints(VerticeHelper::ResizeVertices(rect, 2, Vector2(0, 0)), {{0, 0}, {8, 0}, {8, 4}, {0, 4}}));
    // A ratio this near 1 returns the points untouched, hence the zero tolerance. Real scaling
    // about (2, 1) would move (0, 0) to (-0.001, -0.0005).
    EXPECT_TRUE(SamePoints(VerticeHelper::ResizeVertices(rect, 1.0005), rect, 0.0f));
    // One axis about the centre's coordinate.
    EXPECT_TRUE(
        SamePoints(VerticeHelper::ResizeVerticesX(rect, 2, {4, 100}), {{-4, 0}, {4, 0}, {4, 2}, {-4, 2}}));
    // Only y changes: about y = 2, the value 0 becomes 2 + (0 - 2) * 0.5 = 1, and the 100 is
    // ignored.
    EXPECT_TRUE(
        SamePoints(VerticeHelper::ResizeVerticesY(rect, 0.5, {100, 2}), {{0, 1}, {4, 1}, {4, 2}, {0, 2}}));
    EXPECT_TRUE(SamePoints(VerticeHelper::ResizeVerticesX(rect, 1.0005, {4, 0}), rect, 0.0f));

    Vector2 center;
    double ratio = 0;
    // Area grows with the square of the ratio, so going from 8 to 2 needs sqrt(2 / 8) = 0.5. The
    // centre and ratio are handed back so that other points can be moved alike: (4, 2) goes to (3,
    // 1.5).
    const auto quarter = VerticeHelper::ResizeVerticesToArea(rect, 2.0, center, ratio);
    EXPECT_DOUBLE_EQ(ratio, 0.5);
    EXPECT_TRUE(Near(center, {2, 1}));
    EXPECT_NEAR(game::b2MatLib::getArea(quarter), 2.0, 1e-6);
    // Further points follow the same mapping.
    EXPECT_TRUE(
        Near(VerticeHelper::ResizeOneMoreVertices_JustLike_ResizeVerticesToArea({4, 2}, center, ratio),
             quarter[2]));

    std::vector<Vector2> list = {{1, 1}};
    // Off by 0.0009 and 0.0005, this point counts as already present; the next is 0.002 away and
    // is added.
    VerticeHelper::addIfDoesntExists({1.0009f, 0.9995f}, list);
    VerticeHelper::addIfDoesntExists({1.002f, 1}, list);
    EXPECT_TRUE(SamePoints(list, {{1, 1}, {1.002f, 1}}));

    const auto three = VerticeHelper::Vector2To3({{1, 2}, {3, 4}});
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[1], eng::Vector3(3, 4, 0));
}

}  // namespace
