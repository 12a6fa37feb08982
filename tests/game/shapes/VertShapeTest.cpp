/*
 * Exercises the shape that holds a block's vertices together with its area bookkeeping. Two
 * numbers tie the behaviour together: the initial area, meaning full scale, and the resize factor,
 * which is the current area divided by it. Resizes move the points and keep the initial area;
 * declaring a factor does the opposite. The shape also remembers the centre of its last resize, so
 * outside points can be mapped the same way afterwards. Splitting leaves the source alone and
 * appends two new shapes to the caller's list.
 */
#include "game/shapes/VertShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "ShapeTestHelpers.h"
#include "engine/core/Log.h"
#include "game/shapes/VerticeHelper.h"

namespace {

using eng::Vector2;
using game::VertShape;
using shapes_test::kSquareCcw;
using shapes_test::Near;
using shapes_test::SamePoints;
using Type = VertShape::eResizeType;
using Center = VertShape::eResizeCenter;

TEST(VertShapeTest, ConstructionAtTheGivenOrTheDesiredArea) {
    // Without a desired area, the points' own area becomes full scale.
    const VertShape plain(kSquareCcw);
    EXPECT_DOUBLE_EQ(plain.Area(), 16.0);
    EXPECT_DOUBLE_EQ(plain.InitialArea(), 16.0);
    EXPECT_DOUBLE_EQ(plain.ResizeFactor(), 1.0);
    EXPECT_DOUBLE_EQ(plain.OriginalResizeFactor(), 1.0);

    // Within tolerance of the points' own area: a plain copy.
    const VertShape almost(kSquareCcw, 16.0005);
    // A tolerance of zero: the points must be copied, not scaled by a factor close to 1. The area
    // is then 16 and not the requested 16.0005.
    EXPECT_TRUE(SamePoints(almost.Vertices(), kSquareCcw, 0.0f));
    EXPECT_DOUBLE_EQ(almost.Area(), 16.0);
    EXPECT_DOUBLE_EQ(almost.DesiredAreaResizeFactor(), 1.0);
    EXPECT_EQ(almost.DesiredAreaCenter(), Vector2(0, 0));
    // No scaling took place at construction, so the mapping returns the point unchanged.
    EXPECT_EQ(almost.ResizeVerticeLikeDesiredAreaResizeIfNeeded({2, 0}), Vector2(2, 0));

    const VertShape quarter(kSquareCcw, 4.0);
    EXPECT_TRUE(SamePoints(quarter.Vertices(), {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    EXPECT_DOUBLE_EQ(quarter.Area(), 4.0);
    EXPECT_DOUBLE_EQ(quarter.InitialArea(), 4.0);
    EXPECT_DOUBLE_EQ(quarter.ResizeFactor(), 1.0);
    // This factor is linear: the areas give 4 / 16 = 0.25, and its square root is 0.5. The resize
    // factor above is still 1, because the desired area counts as full scale.
    EXPECT_DOUBLE_EQ(quarter.DesiredAreaResizeFactor(), 0.5);
    EXPECT_TRUE(Near(quarter.ResizeVerticeLikeDesiredAreaResizeIfNeeded({2, 0}), {1, 0}));

    // Scaled about the vertex average, not the origin.
    const VertShape offset({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 16.0);
    // The area grows from 4 to 16, so lengths double about (1, 1), and the corner (0, 0) moves to
    // (-1, -1).
    EXPECT_TRUE(SamePoints(offset.Vertices(), {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}}));
    EXPECT_TRUE(Near(offset.DesiredAreaCenter(), {1, 1}));
}

TEST(VertShapeTest, ResizeCenters) {
    // Spans x from -1 to 5 and y from -3 to 1, so no expected point can be right by accident of
    // symmetry about the origin.
    const VertShape rect({{-1, -3}, {5, -3}, {5, 1}, {-1, 1}});
    struct Case {
        Center type;
        Vector2 point;
    };
    // An edge centre takes one coordinate from that edge and the other from the middle, so the
    // bottom gives (2, -3).
    const Case cases[] = {{Center::RESIZE_FROM_CENTER, {2, -1}},
                          {Center::RESIZE_FROM_BOTTOM, {2, -3}},
                          {Center::RESIZE_FROM_TOP, {2, 1}},
                          {Center::RESIZE_FROM_LEFT, {-1, -1}},
                          {Center::RESIZE_FROM_RIGHT, {5, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_TRUE(Near(rect.GetResizeCenter(c.type), c.point));
    }
    // The centre is the vertex average, not the middle of the bounds.
    EXPECT_TRUE(Near(VertShape({{0, 0}, {4, 0}, {4, 1}, {0, 4}}).GetCenter(), {2, 1.25f}));
}

// Factors refer to the initial area and do not build up: 0.5 applied twice gives 8 both times, not
// 4. In the uniform case each side becomes 4 * sqrt(0.5), which puts the corners at plus or minus
// sqrt(2).
TEST(VertShapeTest, ResizesAreAbsoluteAreaFactors) {
    const float r2 = std::sqrt(2.0f);
    // One resize and the state expected right after it.
    struct Step {
        double factor;
        Type type;
        Center center;
        std::vector<Vector2> vertices;
        double area;
        Vector2 fixedPoint;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // For the bottom case, an area factor of 0.25 halves lengths about (0, -2), so the corner (2,
    // 2) lands on (1, 0). One-axis resizes put the whole area factor into that axis: doubling from
    // the left takes the width from 4 to 8 with x = -2 held.
    const Case cases[] = {
        {"uniform from the centre, repeated",
         {{0.5,
           Type::RESIZE_TYPE_NORMAL,
           Center::RESIZE_FROM_CENTER,
           {{-r2, -r2}, {r2, -r2}, {r2, r2}, {-r2, r2}},
           8,
           {0, 0}},
          {0.5,
           Type::RESIZE_TYPE_NORMAL,
           Center::RESIZE_FROM_CENTER,
           {{-r2, -r2}, {r2, -r2}, {r2, r2}, {-r2, r2}},
           8,
           {0, 0}}}},
        {"uniform from the bottom keeps the bottom edge",
         {{0.25,
           Type::RESIZE_TYPE_NORMAL,
           Center::RESIZE_FROM_BOTTOM,
           {{-1, -2}, {1, -2}, {1, 0}, {-1, 0}},
           4,
           {0, -2}}}},
        {"x only from the left, then back",
         {{2,
           Type::RESIZE_TYPE_X_ONLY,
           Center::RESIZE_FROM_LEFT,
           {{-2, -2}, {6, -2}, {6, 2}, {-2, 2}},
           32,
           {-2, 0}},
          {1, Type::RESIZE_TYPE_X_ONLY, Center::RESIZE_FROM_LEFT, kSquareCcw, 16, {-2, 0}}}},
        {"y only from the top",
         {{0.5,
           Type::RESIZE_TYPE_Y_ONLY,
           Center::RESIZE_FROM_TOP,
           {{-2, 0}, {2, 0}, {2, 2}, {-2, 2}},
           8,
           {0, 2}}}},
        {"grow back after shrinking",
         {{0.25,
           Type::RESIZE_TYPE_NORMAL,
           Center::RESIZE_FROM_CENTER,
           {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
           4,
           {0, 0}},
          {1, Type::RESIZE_TYPE_NORMAL, Center::RESIZE_FROM_CENTER, kSquareCcw, 16, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One shape goes through all the steps of a case, so later steps start from resized points
        // and show that the way back to full scale works.
        VertShape shape(kSquareCcw);
        for (const Step& s : c.steps) {
            // Resize returns the point it scaled about, the one that stays put.
            EXPECT_TRUE(Near(shape.Resize(s.factor, s.type, s.center), s.fixedPoint));
            EXPECT_TRUE(SamePoints(shape.Vertices(), s.vertices));
            EXPECT_NEAR(shape.Area(), s.area, 1e-4);
            EXPECT_NEAR(shape.ResizeFactor(), s.factor, 1e-5);
            EXPECT_NEAR(shape.CurrentResizeFactor(), s.factor, 1e-5);
            // Full scale must not drift with resizing, or later factors would be measured against
            // the wrong area.
            EXPECT_DOUBLE_EQ(shape.InitialArea(), 16.0);
        }
    }
}

TEST(VertShapeTest, DeclaringTheFactorLeavesThePointsAlone) {
    VertShape shape(kSquareCcw);
    // Declares that the current 16 is half of full scale, so full scale becomes 16 / 0.5 = 32.
    shape.SetResizeFactor(0.5);
    EXPECT_TRUE(SamePoints(shape.Vertices(), kSquareCcw, 0.0f));
    EXPECT_DOUBLE_EQ(shape.InitialArea(), 32.0);
    EXPECT_DOUBLE_EQ(shape.ResizeFactor(), 0.5);
    // A following resize to full scale doubles the area.
    shape.Resize(1.0, Type::RESIZE_TYPE_NORMAL, Center::RESIZE_FROM_CENTER);
    EXPECT_NEAR(shape.Area(), 32.0, 1e-4);

    VertShape other(kSquareCcw);
    // Works by the same division: 16 / 2 = 8, so a factor above 1 makes full scale smaller than
    // the current shape.
    other.AttachScaleToCurrentSize(2.0);
    EXPECT_DOUBLE_EQ(other.InitialArea(), 8.0);
}

TEST(VertShapeTest, BadResizeArgumentsChangeNothing) {
    VertShape shape(kSquareCcw);
    try {
        // The cast makes a value outside the enumeration. An unknown centre throws, and it must do
        // so before a point has moved.
        shape.Resize(0.5, Type::RESIZE_TYPE_NORMAL, static_cast<Center>(7));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown resize center type: 7");
    }
    EXPECT_TRUE(SamePoints(shape.Vertices(), kSquareCcw, 0.0f));
    EXPECT_DOUBLE_EQ(shape.Area(), 16.0);

    // An unknown resize type behaves differently from an unknown centre: no exception is expected,
    // and the call has no effect on points or area.
    shape.Resize(0.5, static_cast<Type>(9), Center::RESIZE_FROM_CENTER);
    EXPECT_TRUE(SamePoints(shape.Vertices(), kSquareCcw, 0.0f));
    EXPECT_DOUBLE_EQ(shape.Area(), 16.0);
}

TEST(VertShapeTest, PointsFollowTheLastResize) {
    VertShape shape(kSquareCcw);
    // Besides shrinking the square, this leaves (0, -2) as the remembered centre for the mappings
    // below.
    shape.Resize(0.25, Type::RESIZE_TYPE_NORMAL, Center::RESIZE_FROM_BOTTOM);
    // An area ratio of 0.25 is a linear ratio of 0.5 about (0, -2).
    EXPECT_TRUE(Near(shape.ResizeVerticeFromShapeResizeCenter({2, 2}, 0.25), {1, 0}));
    // This helper takes a linear factor: (0, 0) lies 2 above the centre, doubling makes that 4,
    // and -2 + 4 = 2.
    EXPECT_TRUE(SamePoints(shape.ResizeVerticesHelper(2.0, {{0, 0}}), {{0, 2}}));
}

// A point on the shape stays on it: one-axis resizes scale by the area ratio itself, uniform
// ones by its square root.
TEST(VertShapeTest, PointsOnTheShapeStayOnItAfterEveryKindOfResize) {
    struct Case {
        const char* name;
        double factor;
        Type type;
        Center center;
        Vector2 point, expected;
    };
    // Worked for the narrowing case: the point at x = -2 lies 4 left of the fixed edge at x = 2,
    // and 4 * 0.25 = 1 leaves it at x = 1. The uniform case uses the root instead, so 0.25 halves
    // both distances.
    const Case cases[] = {
        {"widened twice from its left edge",
         2.0,
         Type::RESIZE_TYPE_X_ONLY,
         Center::RESIZE_FROM_LEFT,
         {2, 0},
         {6, 0}},
        {"corner of the widened square",
         2.0,
         Type::RESIZE_TYPE_X_ONLY,
         Center::RESIZE_FROM_LEFT,
         {2, 2},
         {6, 2}},
        {"halved in height from its bottom",
         0.5,
         Type::RESIZE_TYPE_Y_ONLY,
         Center::RESIZE_FROM_BOTTOM,
         {1, 2},
         {1, 0}},
        {"narrowed from its right edge",
         0.25,
         Type::RESIZE_TYPE_X_ONLY,
         Center::RESIZE_FROM_RIGHT,
         {-2, 1},
         {1, 1}},
        {"quartered uniformly from its bottom",
         0.25,
         Type::RESIZE_TYPE_NORMAL,
         Center::RESIZE_FROM_BOTTOM,
         {2, 2},
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertShape shape(kSquareCcw);
        shape.Resize(c.factor, c.type, c.center);
        // The shape started at factor 1, so the resize factor is also the area ratio the mapping
        // expects.
        const Vector2 mapped = shape.ResizeVerticeFromShapeResizeCenter(c.point, c.factor);
        EXPECT_TRUE(Near(mapped, c.expected)) << mapped.x << ", " << mapped.y;
        // The mapped corner or edge point is on the resized outline.
        EXPECT_TRUE(game::VerticeHelper::IsPointInsideShape(shape.Vertices(), mapped, true));
        // The last argument decides whether the outline counts as inside. Passing with it and
        // failing without it places the point on the outline itself.
        EXPECT_FALSE(game::VerticeHelper::IsPointInsideShape(shape.Vertices(), mapped, false));
    }
}

// Left and right are seen when looking from start to stop. The vertical cut runs downwards, so its
// left half is the one with x > 0.
TEST(VertShapeTest, SplitIntoLeftAndRightHalves) {
    struct Case {
        const char* name;
        Vector2 start, stop;
        std::vector<Vector2> left, right;
        double leftArea, rightArea;
    };
    // In the slanted case the part above the line is 2 high at one side and 1 at the other, so its
    // area is 4 * (2 + 1) / 2 = 6, leaving 10 of the 16.
    const Case cases[] = {
        {"vertical through the middle",
         {0, 2},
         {0, -2},
         {{0, -2}, {0, 2}, {2, 2}, {2, -2}},
         {{-2, -2}, {-2, 2}, {0, 2}, {0, -2}},
         8,
         8},
        {"through two corners",
         {2, 2},
         {-2, -2},
         {{-2, -2}, {2, 2}, {2, -2}},
         {{-2, -2}, {-2, 2}, {2, 2}},
         8,
         8},
        {"slanted",
         {-2, 0},
         {2, 1},
         {{-2, 0}, {-2, 2}, {2, 2}, {2, 1}},
         {{-2, -2}, {-2, 0}, {2, 1}, {2, -2}},
         6,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VertShape square(kSquareCcw);
        std::vector<VertShape> halves;
        ASSERT_TRUE(square.Split(c.start, c.stop, halves));
        ASSERT_EQ(halves.size(), 2u);
        // Index 0 holds the left half and index 1 the right; the order is part of the contract.
        EXPECT_TRUE(SamePoints(halves[0].Vertices(), c.left));
        EXPECT_TRUE(SamePoints(halves[1].Vertices(), c.right));
        EXPECT_NEAR(halves[0].Area(), c.leftArea, 1e-5);
        EXPECT_NEAR(halves[1].Area(), c.rightArea, 1e-5);
        // Each half's full scale is the unit area; its factor is its area in units.
        for (const VertShape& half : halves) {
            EXPECT_DOUBLE_EQ(half.InitialArea(), 16.0);
            // The slanted halves get 6 / 16 = 0.375 and 10 / 16 = 0.625, so together they still
            // make up one whole block.
            EXPECT_NEAR(half.ResizeFactor(), half.Area() / 16.0, 1e-12);
        }
        // The source shape is not consumed by the cut.
        EXPECT_TRUE(SamePoints(square.Vertices(), kSquareCcw, 0.0f));
    }

    const VertShape square(kSquareCcw);
    std::vector<VertShape> none;
    // A cut along the bottom edge leaves nothing on one side, so the split reports false and adds
    // no shapes.
    EXPECT_FALSE(square.Split({-2, -2}, {2, -2}, none));
    EXPECT_TRUE(none.empty());
}

// Halves are appended, and their factors are set on the new entries alone. The shape already at
// index 0 must keep its factor of 1, while the halves behind it get 8 / 16 = 0.5.
TEST(VertShapeTest, SplitIntoAListThatAlreadyHoldsShapesLeavesThemAlone) {
    const VertShape square(kSquareCcw);
    std::vector<VertShape> shapes = {VertShape(kSquareCcw)};
    ASSERT_TRUE(square.Split({0, 2}, {0, -2}, shapes));
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_DOUBLE_EQ(shapes[0].InitialArea(), 16.0);
    EXPECT_DOUBLE_EQ(shapes[0].ResizeFactor(), 1.0);
    EXPECT_DOUBLE_EQ(shapes[1].ResizeFactor(), 0.5);
    EXPECT_DOUBLE_EQ(shapes[2].ResizeFactor(), 0.5);
}

TEST(VertShapeTest, DuplicateVertexCheck) {
    eng::LogCapture log;
    EXPECT_TRUE(VertShape(kSquareCcw).CheckVerticesState());
    // An empty shape has no pair to compare and passes.
    EXPECT_TRUE(VertShape(std::vector<Vector2>{}).CheckVerticesState());
    EXPECT_TRUE(log.lines().empty());

    // The third point is a millionth away from the first and still counts as a duplicate, so the
    // check uses a tolerance instead of exact equality.
    EXPECT_FALSE(VertShape({{0, 0}, {1, 0}, {0.000001f, 0}}).CheckVerticesState());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].severity, eng::LogSeverity::Debug);
    EXPECT_EQ(log.lines()[0].message, "VertShape.CheckVerticesState(): Vertice found more than once: 0, 0");

    // Emptied so that the next count covers the next shape alone.
    log.Clear();
    EXPECT_FALSE(VertShape({{1.5f, -0.25f}, {3, 3}, {1.5f, -0.25f}}).CheckVerticesState());
    // The matching pair is reported once, not once for each of its two points, even though another
    // vertex stands between them.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].message,
              "VertShape.CheckVerticesState(): Vertice found more than once: 1.5, -0.25");
}

}  // namespace
