/*
 * Checks which slicing line is shown for a swipe, and how lines drawn on a block are fitted to its
 * shape. Most tests prepare a snap point store in a fixed order: Init with the shape, then
 * generated points or pre-slicing lines, then DoneAddingSnapPoints. The store then goes to
 * GetSliceLineInfo together with the swipe's start and the finger position. Fitting is tested
 * through AdjustPreSliceLinesToShape, and one test passes its result on to a store and a swipe,
 * joining the two halves.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/common/SerializableLine.h"
#include "game/shapes/VertShape.h"
#include "game/slicing/ConverterToSnapPoints.h"
#include "game/slicing/SliceableBehaviourStrategies.h"

namespace game {
namespace {

using eng::Vector2;
using Info = SliceableBehaviourStrategies::SliceLineInfo;

// Clockwise from the bottom-left corner, so the edges come in the order left, top, right, bottom.
const std::vector<Vector2> kSquare = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};

// The tolerance of 0.001 absorbs float rounding in computed crossings such as (2, 0.24).
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
}

// The expected points and type are read only when shown is true. Rows that expect no line fill
// them with empty points and Partial, which are not checked.
struct LineCase {
    const char* name;
    Vector2 swipeStart, finger;
    bool shown;
    Vector2 expectedStart, expectedEnd;
    SlicingLineType expectedType;
};

// Runs one table against one prepared store. Info is created anew for each row, so a result cannot
// leak into the next one. A mismatch in shown ends the whole table, because a fatal assertion
// returns from this helper; differences in points or type are reported and the loop goes on.
void RunLineCases(const VertShape& shape, const ConverterToSnapPoints& store, bool unsliceable,
                  const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        Info info;
        const bool shown = SliceableBehaviourStrategies::GetSliceLineInfo(c.swipeStart, c.finger, shape,
                                                                          unsliceable, store, info);
        ASSERT_EQ(shown, c.shown) << c.name;
        if (!shown) continue;
        ExpectNear(info.sliceLineStart, c.expectedStart, std::string(c.name) + " start");
        ExpectNear(info.sliceLineEnd, c.expectedEnd, std::string(c.name) + " end");
        EXPECT_EQ(info.lineType, c.expectedType) << c.name;
    }
}

// The start moves to a snap point, while the end stays on the line towards the finger. Entering
// the left edge at (-2, 0.3) snaps to the midpoint (-2, 0). With the finger at (3, 0.3) the line
// rises 0.3 over 5 units, so it leaves the right edge at y = 4 * 0.06 = 0.24. The type is Full
// when the line reaches the far boundary and Partial while the finger is still inside.
TEST(SliceLine, FreeBlockSnapsOnlyTheStart) {
    const VertShape square(kSquare);
    ConverterToSnapPoints store;
    store.Init(square);
    store.GenerateSnapPoints(1, 0.1f);
    store.DoneAddingSnapPoints();

    using enum SlicingLineType;
    RunLineCases(
        square, store, false,
        {
            {"entered left, finger inside", {-3, 0.3f}, {0.5f, 0.3f}, true, {-2, 0}, {0.5f, 0.3f}, Partial},
            {"entered left, finger past the right edge",
             {-3, 0.3f},
             {3, 0.3f},
             true,
             {-2, 0},
             {2, 0.24f},
             Full},
            {"began inside, finger past the left edge",
             {1.5f, 0.2f},
             {-3, 0.2f},
             true,
             {2, 0},
             {-2, 0.16f},
             Full},
            {"began inside, finger still inside", {1.5f, 0.2f}, {-1, -1}, true, {2, 0}, {-1, -1}, Partial},
            {"never reaches the block", {-3, 0.3f}, {-2.5f, 0.3f}, false, {}, {}, Partial},
            {"leaves through the edge it started on", {1.5f, 0.2f}, {3, 0.2f}, false, {}, {}, Partial},
            {"passes beside the block", {-3, 3}, {3, 3}, false, {}, {}, Partial},
        });
}

// Zero points per edge leaves the store without any snap points, corners included. A swipe from
// outside can fall back to the place where it crosses the edge, here (-2, 0.3). A swipe that began
// inside has no crossing to fall back to, so no line is shown.
TEST(SliceLine, FreeBlockWithoutSnapPointsStartsAtTheRawCrossingOrNowhere) {
    const VertShape square(kSquare);
    ConverterToSnapPoints store;
    store.Init(square);
    store.GenerateSnapPoints(0, 0.1f);
    store.DoneAddingSnapPoints();

    using enum SlicingLineType;
    RunLineCases(square, store, false,
                 {
                     {"entered left", {-3, 0.3f}, {3, 0.3f}, true, {-2, 0.3f}, {2, 0.3f}, Full},
                     {"began inside: nothing to snap to", {1.5f, 0.2f}, {-3, 0.2f}, false, {}, {}, Partial},
                 });
}

// With the unsliceable flag set, both ends come from the pre-slicing line. The finger at (-0.5, 1)
// is projected onto x = 0 and gives (0, 1); the finger at (0.5, -3) is clamped to the line's end
// (0, -2). The line may be followed from its bottom end too. The right edge holds no line end, and
// unlike on a free block the raw crossing is not used instead.
TEST(SliceLine, LineBoundBlockFollowsItsPreSlicingLine) {
    const VertShape square(kSquare);
    ConverterToSnapPoints store;
    store.Init(square);
    store.AddPreSlicingLines({SerializableLine({0, 2}, {0, -2})});
    store.DoneAddingSnapPoints();

    using enum SlicingLineType;
    RunLineCases(
        square, store, true,
        {
            {"entered top, finger inside", {-1, 3}, {-0.5f, 1}, true, {0, 2}, {0, 1}, Partial},
            {"entered top, finger below", {-1, 3}, {0.5f, -3}, true, {0, 2}, {0, -2}, Full},
            {"began inside near the bottom end", {0.3f, -1.5f}, {1, 3}, true, {0, -2}, {0, 2}, Full},
            {"entered through an edge with no line end", {3, 0.5f}, {1, 0.5f}, false, {}, {}, Partial},
        });
}

// A line-bound block whose only line is not attached to an edge has no start: no line may be
// shown, in particular none from the record's initial (0, 0).
TEST(SliceLine, LineBoundBlockWithDetachedLineShowsNothing) {
    const VertShape square(kSquare);
    ConverterToSnapPoints store;
    store.Init(square);
    store.AddPreSlicingLines({SerializableLine({-1, 0.5f}, {1, 0.5f})});
    store.DoneAddingSnapPoints();
    Info info;
    // The touch is 0.1 below the line, but both line ends lie inside the square, so neither can
    // serve as a start.
    EXPECT_FALSE(
        SliceableBehaviourStrategies::GetSliceLineInfo({0.5f, 0.4f}, {1, -1}, square, true, store, info));
}

struct FitCase {
    const char* name;
    std::vector<Vector2> shape;
    std::vector<SerializableLine> designed;
    std::vector<SerializableLine> expected;
};

// Compares order and direction too, since start is matched with start. The size check is fatal
// because the loop indexes both lists; it leaves only this helper, so a caller's remaining cases
// still run.
void ExpectLines(const std::vector<SerializableLine>& actual, const std::vector<SerializableLine>& expected,
                 const std::string& label) {
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ExpectNear(actual[i].start, expected[i].start, label + " start " + std::to_string(i));
        ExpectNear(actual[i].end, expected[i].end, label + " end " + std::to_string(i));
    }
}

// Fitted lines begin on the boundary: a line drawn from inside outwards comes back reversed, with
// its edge point as the start. ConvertStartPositionInsideShape depends on this, as it accepts no
// line whose start is off the edges. In the triangle, the rising diagonal is itself an edge and is
// dropped, while the falling one is cut where it meets that edge, at (0, 0).
TEST(SliceLine, PreSlicingLinesAreFittedToTheShape) {
    const SerializableLine up({-2, -2}, {2, 2});
    const SerializableLine down({-2, 2}, {2, -2});
    const std::vector<FitCase> cases = {
        {"diagonals of the square", kSquare, {up, down}, {up, down}},
        {"over-long line is cut at the boundary",
         kSquare,
         {SerializableLine({0, 5}, {0, -5})},
         {SerializableLine({0, 2}, {0, -2})}},
        {"line along an edge of the triangle is dropped",
         {{-2, -2}, {2, -2}, {2, 2}},
         {up, down},
         {SerializableLine({0, 0}, {2, -2})}},
        {"line from outside into the block runs from the edge to its inner end",
         kSquare,
         {SerializableLine({0, 4}, {0, 1})},
         {SerializableLine({0, 2}, {0, 1})}},
        {"line from inside out runs from the edge to its inner end",
         kSquare,
         {SerializableLine({0.5f, -1}, {0.5f, -4})},
         {SerializableLine({0.5f, -2}, {0.5f, -1})}},
        {"line wholly inside is dropped", kSquare, {SerializableLine({-1, 0}, {1, 0})}, {}},
        {"line outside is dropped", kSquare, {SerializableLine({3, -3}, {3, 3})}, {}},
        {"line along an edge of the square is dropped", kSquare, {SerializableLine({-2, -3}, {-2, 3})}, {}},
    };
    for (const FitCase& c : cases) {
        const VertShape shape(c.shape);
        ExpectLines(SliceableBehaviourStrategies::AdjustPreSliceLinesToShape(shape, c.designed, 1.0),
                    c.expected, c.name);
    }
}

// Lines drawn on the full-size block follow it when it shrinks; fitting again from the
// designer's lines gives the same result however often the block is resized, and the
// designer's lines are never changed.
TEST(SliceLine, FittingFollowsResizeWithoutDrift) {
    const std::vector<SerializableLine> designed = {SerializableLine({-3, -3}, {3, 3}),
                                                    SerializableLine({0, 1.5f}, {0, 3})};
    VertShape shape(kSquare);
    // The factor applies to the area: 0.25 turns the side of 4 into 2, so lengths are halved. The
    // diagonal from (-3, -3) scales to (-1.5, -1.5) and is cut at (-1, -1). The second line scales
    // to y from 0.75 to 1.5 and is cut at y = 1.
    shape.Resize(0.25, VertShape::eResizeType::RESIZE_TYPE_NORMAL,
                 VertShape::eResizeCenter::RESIZE_FROM_CENTER);
    const std::vector<SerializableLine> expected = {SerializableLine({-1, -1}, {1, 1}),
                                                    SerializableLine({0, 1}, {0, 0.75f})};

    std::vector<SerializableLine> fitted;
    for (int resize = 0; resize < 5; ++resize)
        fitted = SliceableBehaviourStrategies::AdjustPreSliceLinesToShape(shape, designed, 0.25);
    ExpectLines(fitted, expected, "after five fits");
    EXPECT_TRUE(SerializableLine::Equals(designed[0], SerializableLine({-3, -3}, {3, 3})));
    EXPECT_TRUE(SerializableLine::Equals(designed[1], SerializableLine({0, 1.5f}, {0, 3})));

    // The fitted lines drive a line-bound store end to end.
    ConverterToSnapPoints store;
    store.Init(shape);
    store.AddPreSlicingLines(fitted);
    store.DoneAddingSnapPoints();
    SliceableBehaviourStrategies::SliceLineInfo info;
    // The swipe crosses the left edge at (-1, 0), where the diagonal's corner (-1, -1) is the one
    // snap point. The finger projects to (1.75, 1.75), beyond the line, and is clamped to (1, 1).
    ASSERT_TRUE(
        SliceableBehaviourStrategies::GetSliceLineInfo({-3, -1}, {2, 1.5f}, shape, true, store, info));
    ExpectNear(info.sliceLineStart, {-1, -1}, "start");
    ExpectNear(info.sliceLineEnd, {1, 1}, "end");
    EXPECT_EQ(info.lineType, SlicingLineType::Full);
}

// A line-bound block stretched along one axis (an addition, a resize command) keeps lines
// that span it: the diagonal still runs corner to corner, a line at three quarters of the
// width stays at three quarters.
TEST(SliceLine, OneAxisResizesKeepTheLinesSpanningTheShape) {
    struct Case {
        const char* name;
        double factor;
        VertShape::eResizeType type;
        VertShape::eResizeCenter center;
        std::vector<SerializableLine> expected;
    };
    const std::vector<SerializableLine> designed = {SerializableLine({-2, -2}, {2, 2}),
                                                    SerializableLine({1, -2}, {1, 2})};
    const Case cases[] = {
        {"widened twice from the left",
         2.0,
         VertShape::eResizeType::RESIZE_TYPE_X_ONLY,
         VertShape::eResizeCenter::RESIZE_FROM_LEFT,
         {SerializableLine({-2, -2}, {6, 2}), SerializableLine({4, -2}, {4, 2})}},
        {"halved in height from the bottom",
         0.5,
         VertShape::eResizeType::RESIZE_TYPE_Y_ONLY,
         VertShape::eResizeCenter::RESIZE_FROM_BOTTOM,
         {SerializableLine({-2, -2}, {2, 0}), SerializableLine({1, -2}, {1, 0})}},
    };
    for (const Case& c : cases) {
        VertShape shape(kSquare);
        // Along one axis the area factor is also the length factor. Doubling from the left keeps x
        // = -2 in place, so x = 1 moves to -2 + 3 * 2 = 4. The fit below is passed only the
        // factor, so the axis and the fixed side have to come from the shape.
        shape.Resize(c.factor, c.type, c.center);
        ExpectLines(SliceableBehaviourStrategies::AdjustPreSliceLinesToShape(shape, designed, c.factor),
                    c.expected, c.name);
    }
}

}  // namespace
}  // namespace game
