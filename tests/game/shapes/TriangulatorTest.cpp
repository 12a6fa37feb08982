/*
 * Checks two ways of turning a polygon into triangle indices. Ear clipping uses the given vertices
 * and returns nothing when no triangles can be made; the centroid fan appends a vertex to the
 * caller's list and indexes into the longer list. Small inputs are compared index by index, larger
 * ones by winding and total area.
 */
#include "game/shapes/Triangulator.h"

#include <gtest/gtest.h>

#include <vector>

#include "ShapeTestHelpers.h"
#include "game/shapes/b2MatLib.h"

namespace {

using eng::Vector2;
using game::Triangulator;
using shapes_test::kSquareCcw;
using shapes_test::kSquareCw;

// The exact order is pinned down. Both squares give clockwise triangles whatever the input
// winding, and three collinear points have no ear to cut, so the result is empty instead of an
// endless search.
TEST(TriangulatorTest, EarClippingIndices) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {"clockwise square", kSquareCw, {0, 2, 3, 2, 0, 1}},
        {"counter-clockwise square", kSquareCcw, {3, 1, 0, 1, 3, 2}},
        {"collinear points give up after the allowed attempts", {{0, 0}, {1, 0}, {2, 0}}, {}},
        {"two points", {{0, 0}, {1, 0}}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Triangulator::TriangulateConvex(c.points), c.indices);
    }
}

// Every triangle clockwise and together covering the polygon exactly once.
void ExpectClockwiseCover(const std::vector<Vector2>& points, const std::vector<int>& indices,
                          double polygonArea) {
    // Also protects the loop, which reads three indices at a time.
    ASSERT_EQ(indices.size() % 3, 0u);
    double area = 0.0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const std::vector<Vector2> tri = {points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]};
        EXPECT_LT(Triangulator::Area(tri), 0.0f) << "triangle " << i / 3 << " is not clockwise";
        area += game::b2MatLib::getArea(tri);
    }
    // Overlapping triangles would push the sum above the polygon's area, and a gap would leave it
    // below.
    EXPECT_NEAR(area, polygonArea, 1e-4);
}

TEST(TriangulatorTest, ClipsConcavePolygonsInEitherOrder) {
    std::vector<Vector2> ell = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    auto indices = Triangulator::TriangulateConvex(ell);
    // A simple polygon of n vertices splits into n - 2 triangles, here 6 - 2 = 4. The L's area is
    // a 4 by 1 foot plus a 1 by 3 upright, 7 in all.
    EXPECT_EQ(indices.size(), 3u * 4u);
    ExpectClockwiseCover(ell, indices, 7.0);

    std::vector<Vector2> reversed(ell.rbegin(), ell.rend());
    indices = Triangulator::TriangulateConvex(reversed);
    EXPECT_EQ(indices.size(), 3u * 4u);
    ExpectClockwiseCover(reversed, indices, 7.0);
}

TEST(TriangulatorTest, SignedAreaAndInsideTest) {
    // The sign carries the winding: positive for counter-clockwise, negative for clockwise.
    EXPECT_FLOAT_EQ(Triangulator::Area(kSquareCcw), 16.0f);
    EXPECT_FLOAT_EQ(Triangulator::Area(kSquareCw), -16.0f);
    EXPECT_FLOAT_EQ(Triangulator::Area({}), 0.0f);

    const Vector2 a{0, 0}, b{4, 0}, c{0, 4};
    EXPECT_TRUE(Triangulator::InsideTriangle(a, b, c, {1, 1}));
    EXPECT_TRUE(Triangulator::InsideTriangle(a, b, c, {2, 0}));  // on an edge counts
    EXPECT_TRUE(Triangulator::InsideTriangle(a, b, c, {0, 0}));
    // The slanted side is x + y = 4, and 3 + 3 lies beyond it.
    EXPECT_FALSE(Triangulator::InsideTriangle(a, b, c, {3, 3}));
    EXPECT_FALSE(Triangulator::InsideTriangle(a, b, c, {-0.1f, 1}));
}

TEST(TriangulatorTest, CentroidFanAppendsTheCentroid) {
    std::vector<Vector2> square = kSquareCw;
    // The list is changed in place: the centroid becomes index 4, and each edge forms a triangle
    // with it. The last triangle wraps round to vertex 0.
    const auto indices = Triangulator::TriangulateConcaveAndUpdateVerticeList(square);
    ASSERT_EQ(square.size(), 5u);
    EXPECT_TRUE(shapes_test::Near(square[4], {0, 0}));
    EXPECT_EQ(indices, (std::vector<int>{4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}));

    // Too few points: nothing to fan and no centroid appended.
    for (std::vector<Vector2> few : {std::vector<Vector2>{}, std::vector<Vector2>{{0, 0}, {1, 1}}}) {
        const std::size_t before = few.size();
        EXPECT_TRUE(Triangulator::TriangulateConcaveAndUpdateVerticeList(few).empty());
        EXPECT_EQ(few.size(), before);
    }

    // A jagged (star-shaped, clockwise) outline fans into clockwise triangles around its centroid.
    std::vector<Vector2> jagged = {{-2, -2},  {-2, 0}, {-1.8f, 0.3f}, {-2, 2},
                                   {0, 1.8f}, {2, 2},  {2, -2},       {0, -2.2f}};
    // Copied before the call, because the appended centroid would otherwise count as a corner when
    // the expected area is worked out.
    const std::vector<Vector2> outline = jagged;
    const auto fan = Triangulator::TriangulateConcaveAndUpdateVerticeList(jagged);
    EXPECT_EQ(fan.size(), 3u * outline.size());
    // The grown list is passed here since the fan's indices refer to the centroid at its end.
    ExpectClockwiseCover(jagged, fan, game::b2MatLib::getArea(outline));
}

}  // namespace
