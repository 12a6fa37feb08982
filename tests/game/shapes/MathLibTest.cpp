/*
 * Checks the plane geometry helpers used on block outlines: area, mass, bounds, scaling,
 * intersections, and closest or overlapping points. The tests call static functions on literal
 * points, and only the collider test needs a running engine. An uneven quad with area 10 and
 * centroid (1.6, 1.4) recurs, so that the outline, mesh and collider routes to a centroid can be
 * held against the same numbers. Several tests also fix behaviour that callers must allow for:
 * signed mass for clockwise outlines, NaN for some degenerate input, and small tolerances around
 * edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ShapeTestHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/shapes/EngineExtensions.h"
#include "game/shapes/Triangulator.h"
#include "game/shapes/VerticeHelper.h"
#include "game/shapes/b2MatLib.h"

namespace {

using eng::Vector2;
using game::b2MatLib;
using shapes_test::kSquareCcw;
using shapes_test::kSquareCw;
using shapes_test::Near;

// The shoelace sum is signed by winding, so the clockwise square shows that the sign is dropped.
// For the quad the cross products are 0, 4, 16 and 0; half their sum is 10.
TEST(b2MatLibTest, AreaIsTheAbsoluteShoelaceAreaInEitherOrder) {
    EXPECT_DOUBLE_EQ(b2MatLib::getArea(kSquareCcw), 16.0);
    EXPECT_DOUBLE_EQ(b2MatLib::getArea(kSquareCw), 16.0);
    EXPECT_DOUBLE_EQ(b2MatLib::getArea({}), 0.0);
    EXPECT_DOUBLE_EQ(b2MatLib::getArea({{0, 0}, {4, 0}, {4, 1}, {0, 4}}), 10.0);
}

// The plain average of the corners is (8 / 4, 5 / 4) = (2, 1.25). The centroid weights by area:
// cut from the origin, the quad is a triangle of area 2 centred at (8/3, 1/3) and one of area 8
// centred at (4/3, 5/3), which gives (1.6, 1.4). The two cannot be swapped for each other.
TEST(b2MatLibTest, VertexAverageDiffersFromTheAreaCentroid) {
    const std::vector<Vector2> quad = {{0, 0}, {4, 0}, {4, 1}, {0, 4}};
    EXPECT_TRUE(Near(b2MatLib::getErroneousCenterOfVertices(quad), {2.0f, 1.25f}));
    game::b2MassData mass;
    game::EngineExtensions::ComputeMass(quad, mass, 1.0f);
    EXPECT_TRUE(Near(mass.center, {1.6f, 1.4f}));
    EXPECT_NEAR(mass.mass, 10.0f, 1e-5f);
    // With no vertices the average has nothing to divide by and comes out as NaN, so a caller must
    // rule out an empty list first.
    EXPECT_TRUE(std::isnan(b2MatLib::getErroneousCenterOfVertices({}).x));
}

// Unlike getArea, ComputeMass keeps the sign, so a clockwise outline yields negative mass and
// inertia. Code that needs a positive mass has to pass counter-clockwise points.
TEST(b2MatLibTest, ComputeMassCarriesTheWindingSign) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        float density, mass;
        Vector2 center;
        float inertia;
    };
    // For the centred 4 by 4 square the inertia is 16 * (16 + 16) / 12 = 42.6667. The offset
    // square has 4 * (4 + 4) / 12 = 2.6667 about its own centre, plus 4 * (1 + 1) = 8 for the
    // distance to the origin, giving 10.6667. Two points enclose no area, yet the centre is their
    // midpoint and not NaN.
    const Case cases[] = {
        {"counter-clockwise square", kSquareCcw, 1.0f, 16.0f, {0, 0}, 42.6667f},
        {"clockwise square", kSquareCw, 1.0f, -16.0f, {0, 0}, -42.6667f},
        {"density scales mass and inertia", kSquareCcw, 2.0f, 32.0f, {0, 0}, 85.3333f},
        // Inertia is about the local origin, not the centre of mass.
        {"offset square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1.0f, 4.0f, {1, 1}, 10.6667f},
        {"two points", {{0, 0}, {4, 0}}, 1.0f, 0.0f, {2, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::b2MassData mass;
        game::EngineExtensions::ComputeMass(c.points, mass, c.density);
        EXPECT_NEAR(mass.mass, c.mass, 1e-4f);
        EXPECT_TRUE(Near(mass.center, c.center));
        EXPECT_NEAR(mass.I, c.inertia, 1e-3f);
    }
    // An empty outline has zero mass but a NaN centre, so the mass should be looked at before the
    // centre is used.
    game::b2MassData empty;
    game::EngineExtensions::ComputeMass({}, empty, 1.0f);
    EXPECT_EQ(empty.mass, 0.0f);
    EXPECT_TRUE(std::isnan(empty.center.x));
}

TEST(b2MatLibTest, BoundsAndTheirPoints) {
    // The rectangle is off the origin and wider than it is high, so a mixed-up axis or sign
    // changes the results below. The y axis points up: top is the largest y.
    const std::vector<Vector2> rect = {{-1, -3}, {5, -3}, {5, 1}, {-1, 1}};
    EXPECT_EQ(b2MatLib::getMinX(rect), -1.0f);
    EXPECT_EQ(b2MatLib::getMaxX(rect), 5.0f);
    EXPECT_EQ(b2MatLib::getMinY(rect), -3.0f);
    EXPECT_EQ(b2MatLib::getMaxY(rect), 1.0f);
    // Extents are half sizes: the rectangle is 6 by 4, so they are (3, 2).
    const auto bounds = b2MatLib::GetVerticesBounds(rect);
    EXPECT_TRUE(Near(bounds.center.xy(), {2, -1}));
    EXPECT_TRUE(Near(bounds.extents.xy(), {3, 2}));
    EXPECT_TRUE(Near(b2MatLib::getCenterBottomOfVertices(rect), {2, -3}));
    EXPECT_TRUE(Near(b2MatLib::getCenterTopOfVertices(rect), {2, 1}));
    EXPECT_TRUE(Near(b2MatLib::getCenterLeftOfVertices(rect), {-1, -1}));
    EXPECT_TRUE(Near(b2MatLib::getCenterRightOfVertices(rect), {5, -1}));
    EXPECT_TRUE(Near(b2MatLib::getTopLeftOfVertices(rect), {-1, 1}));
    EXPECT_TRUE(Near(b2MatLib::getTopRightOfVertices(rect), {5, 1}));
    EXPECT_TRUE(Near(b2MatLib::getBottomRightOfVertices(rect), {5, -3}));
    EXPECT_TRUE(Near(b2MatLib::getBottomLeftOfVertices(rect), {-1, -3}));
    // Fewer than two vertices have no extent.
    EXPECT_EQ(b2MatLib::getMinX({{7, 7}}), 0.0f);
    EXPECT_EQ(b2MatLib::getMaxY({}), 0.0f);
}

TEST(b2MatLibTest, ScalingAboutAPointRoundsTheScaleTo32Bit) {
    const auto scaled = b2MatLib::getResizedVerticesByProportion({{2, 2}, {-2, 0}}, {0, 0}, 0.5);
    EXPECT_TRUE(shapes_test::SamePoints(scaled, {{1, 1}, {-1, 0}}));
    // The fraction is measured from the first point: 1 + 0.25 * 2 = 1.5 and 1 + 0.25 * 4 = 2.
    EXPECT_TRUE(Near(b2MatLib::getVectorBetweenPoints({1, 1}, {3, 5}, 0.25), {1.5f, 2.0f}));
    const double third = 1.0 / 3.0;
    EXPECT_EQ(b2MatLib::getVectorBetweenPoints({0, 0}, {3, 0}, third).x, 3.0f * static_cast<float>(third));
}

TEST(b2MatLibTest, DetIsPositiveLeftOfTheDirectedLine) {
    EXPECT_GT(b2MatLib::det(0, 0, 1, 0, 0.5f, 1), 0.0f);
    EXPECT_LT(b2MatLib::det(0, 0, 1, 0, 0.5f, -1), 0.0f);
    // The point (5, 0) lies past the end of the segment and still gives 0, so a zero says the
    // point is on the line, not that it is between the ends.
    EXPECT_EQ(b2MatLib::det(0, 0, 1, 0, 5, 0), 0.0f);
    // The value is twice the signed area of the triangle: legs of 4 and 4 enclose 8, so the result
    // is 16.
    EXPECT_FLOAT_EQ(b2MatLib::det(0, 0, 4, 0, 0, 4), 16.0f);
}

// IntersectLine treats its inputs as endless lines, while IntersectLineSegment also requires the
// crossing to lie on both segments, give or take a small tolerance. The end at 0.9995 misses x = 1
// by 0.0005 and still counts. Collinear segments are reported as not meeting even when they
// overlap, because they have no single crossing point.
TEST(b2MatLibTest, LineAndSegmentIntersection) {
    struct Case {
        const char* name;
        Vector2 a1, a2, b1, b2;
        bool lines, segments;
        Vector2 point;  // expected for the segment test
    };
    const Case cases[] = {
        {"parallel lines", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, {0, 0}},
        {"lines meet off the first segment", {0, 0}, {1, 0}, {2, -1}, {2, 1}, true, false, {0, 0}},
        {"crossing segments", {-1, 0}, {1, 0}, {0, -1}, {0, 1}, true, true, {0, 0}},
        {"touching at an end", {0, 0}, {1, 0}, {1, -1}, {1, 1}, true, true, {1, 0}},
        {"end within tolerance", {0, 0}, {0.9995f, 0}, {1, -1}, {1, 1}, true, true, {1, 0}},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, false, {0, 0}},
        {"a segment starting on an edge meets it",
         {2, 0.12915137f},
         {-2.457466f, -5.0821676f},
         {2, -2},
         {2, 1.9319065f},
         true,
         true,
         {2, 0.12915137f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both output points start at (9, 9) so that a miss visibly resets them to the origin. The
        // origin can also be a real crossing, as in the "crossing segments" case, so only the
        // return value tells a hit from a miss.
        Vector2 linePt{9, 9};
        EXPECT_EQ(b2MatLib::IntersectLine(c.a1, c.a2, c.b1, c.b2, linePt), c.lines);
        if (!c.lines) {
            EXPECT_EQ(linePt, Vector2(0, 0));
        }
        Vector2 segPt{9, 9};
        EXPECT_EQ(b2MatLib::IntersectLineSegment(c.a1, c.a2, c.b1, c.b2, segPt), c.segments);
        EXPECT_TRUE(Near(segPt, c.point));
    }
}

TEST(b2MatLibTest, ClosestPointsAndOverlaps) {
    // The last argument keeps the result within the segment. The projection of (6, 3) falls at 6 /
    // 4 = 1.5 of the length, which is held at the end (4, 0) or, without the limit, runs on to (6,
    // 0).
    EXPECT_TRUE(Near(b2MatLib::GetClosestPointToSegment({0, 0}, {4, 0}, {6, 3}, true), {4, 0}));
    EXPECT_TRUE(Near(b2MatLib::GetClosestPointToSegment({0, 0}, {4, 0}, {6, 3}, false), {6, 0}));
    // A segment of no length has no direction to project onto, and the result is NaN even with the
    // limit on.
    EXPECT_TRUE(std::isnan(b2MatLib::GetClosestPointToSegment({1, 1}, {1, 1}, {2, 2}, true).x));

    struct Case {
        Vector2 point;
        bool onEdge;
    };
    // The tolerance applies beside the edge and beyond its ends alike: 0.0005 off is accepted,
    // 0.002 to the side or 0.01 past the end is not.
    const Case cases[] = {{{2, 0.0005f}, true},
                          {{2, 0.002f}, false},
                          {{4.0005f, 0}, true},
                          {{4.01f, 0}, false},
                          {{-0.0005f, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(b2MatLib::IsVertOverlappingEdge(c.point, {0, 0}, {4, 0}), c.onEdge);
    }
    // A zero-length edge overlaps nothing.
    EXPECT_FALSE(b2MatLib::IsVertOverlappingEdge({1, 1}, {1, 1}, {1, 1}));
    EXPECT_TRUE(b2MatLib::IsVertOverlappingEdges({-2, 0}, kSquareCcw));
    EXPECT_FALSE(b2MatLib::IsVertOverlappingEdges({0, 0}, kSquareCcw));
}

TEST(b2MatLibTest, EdgeOverlapOnlyAsksForTheSameLine) {
    // Same line, no shared stretch: still overlapping.
    EXPECT_TRUE(b2MatLib::IsEdge1OverlappingEdge2({5, 0}, {6, 0}, {0, 0}, {1, 0}));
    // One end on the line is not enough: the second point is 0.01 off it, and that rejects the
    // edge.
    EXPECT_FALSE(b2MatLib::IsEdge1OverlappingEdge2({5, 0}, {6, 0.01f}, {0, 0}, {1, 0}));
    EXPECT_TRUE(b2MatLib::IsEdgeOverlappingShapeEdge({-1, 2}, {1, 2}, kSquareCcw));
    EXPECT_FALSE(b2MatLib::IsEdgeOverlappingShapeEdge({-1, 1}, {1, 1}, kSquareCcw));
    // The lone point is in line with the edge, but one point forms no shape edge to compare with.
    EXPECT_FALSE(b2MatLib::IsEdgeOverlappingShapeEdge({-1, 2}, {1, 2}, {{-2, 2}}));
}

// A later vertex replaces the current best only when it is nearer by more than a small margin. At
// 0.4996 against 0.5 the earlier one stays; at 0.498 the later one wins. The result for near ties
// therefore depends on the order of the vertices.
TEST(b2MatLibTest, ClosestVertexKeepsTheEarliestOfNearTies) {
    EXPECT_TRUE(Near(b2MatLib::GetClosestVertice({0, 0}, {{1, 0}, {0, 0.5f}, {0.4996f, 0}}), {0, 0.5f}));
    EXPECT_TRUE(Near(b2MatLib::GetClosestVertice({0, 0}, {{1, 0}, {0, 0.5f}, {0.498f, 0}}), {0.498f, 0}));
    EXPECT_TRUE(Near(b2MatLib::GetClosestVertice({2.1f, 2.2f}, kSquareCcw), {2, 2}));
}

// The centroid here is built from triangles weighted by area, so it does not depend on which
// diagonal splits the quad, and it must agree with ComputeMass on the same outline.
TEST(b2MatLibTest, CenterOfShapeIsTheAreaCentroidOfTheMesh) {
    const std::vector<Vector2> quad = {{0, 0}, {4, 0}, {4, 1}, {0, 4}};
    const auto triangles = game::Triangulator::TriangulateConvex(quad);
    const auto mesh = game::VerticeHelper::Vector2To3(quad);
    EXPECT_TRUE(Near(b2MatLib::GetCenterOfShape(mesh, triangles), {1.6f, 1.4f}));
}

TEST(b2MatLibTest, ComputeMassOfAColliderReadsItsOutline) {
    // The runtime is created before the object and stays alive until the test ends, after the
    // collider's last use.
    eng::Runtime runtime;
    auto* collider = eng::GameObject::Create("Block")->AddComponent<eng::PolygonCollider2D>();
    collider->SetPath(0, {{0, 0}, {4, 0}, {4, 1}, {0, 4}});

    game::b2MassData fromCollider;
    game::EngineExtensions::ComputeMass(collider, fromCollider, 2.0f);
    // Density 2 times area 10 gives 20, positive because the path runs counter-clockwise.
    EXPECT_NEAR(fromCollider.mass, 20.0f, 1e-4f);
    EXPECT_TRUE(Near(fromCollider.center, {1.6f, 1.4f}));

    game::b2MassData none;
    // A null collider is accepted and gives a mass of 0.
    game::EngineExtensions::ComputeMass(nullptr, none, 1.0f);
    EXPECT_EQ(none.mass, 0.0f);
}

}  // namespace
