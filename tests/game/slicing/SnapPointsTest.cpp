/*
 * Checks the store that turns raw touch positions into the start and end of a slice, and the snap
 * points it keeps for each edge. The two store builders run the required sequence: Init, then
 * generated points or pre-slicing lines, then DoneAddingSnapPoints. A free store snaps starts to
 * points spread along the edges and leaves the end alone, while a line-bound store takes both from
 * its lines. Conversions return whether a start was found and write it to an output argument, so
 * the tests preset that argument to see whether a failure left it unchanged. The last test reads
 * the level data records from JSON.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/ReadContext.h"
#include "game/common/SerializableLine.h"
#include "game/shapes/VertShape.h"
#include "game/slicing/ConverterToSnapPoints.h"
#include "game/slicing/UnsliceableArea.h"

namespace game {
namespace {

using eng::Vector2;

// Clockwise, 4 x 4, area 16 (the unit area).
const std::vector<Vector2> kSquare = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
// Lies far outside the shapes used here, so a start that still equals it was not written by the
// conversion.
const Vector2 kUntouched{99, 99};

// Builds a store for a freely sliceable block. The shape is a temporary that is gone once Init
// returns, so the tests use the store without its shape.
ConverterToSnapPoints FreeStore(const std::vector<Vector2>& vertices, int perEdge,
                                float minEdgeLength = 0.1f) {
    ConverterToSnapPoints store;
    store.Init(VertShape(vertices));
    store.GenerateSnapPoints(perEdge, minEdgeLength);
    store.DoneAddingSnapPoints();
    return store;
}

// Adds the lines exactly as given, without fitting them to the shape first. That lets the tests
// put in lines that touch no edge or only end on one.
ConverterToSnapPoints LineBoundStore(const std::vector<Vector2>& vertices,
                                     const std::vector<SerializableLine>& lines) {
    ConverterToSnapPoints store;
    store.Init(VertShape(vertices));
    store.AddPreSlicingLines(lines);
    store.DoneAddingSnapPoints();
    return store;
}

// The limit is a squared distance: 1e-8 means closer than 0.0001. It ignores order and duplicates,
// so callers check the number of points separately.
bool Holds(const std::vector<Vector2>& points, Vector2 p) {
    for (Vector2 q : points)
        if ((q - p).sqrMagnitude() < 1e-8f) return true;
    return false;
}

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
}

// One point per edge means one between the corners, so an edge holds three: both corners and the
// midpoint. Edge i runs from corner i to the next one, and the last edge closes the outline back
// to corner 0.
TEST(SnapPoints, FreeStoreHoldsCornersAndEvenlySpacedPointsOnEveryEdge) {
    const ConverterToSnapPoints store = FreeStore(kSquare, 1);
    ASSERT_EQ(store.EdgesSnapPoints().size(), 4u);
    EXPECT_TRUE(store.PreSlicingLines().empty());
    for (std::size_t i = 0; i < 4; ++i) {
        const EdgeSnapPoints& edge = store.EdgesSnapPoints()[i];
        EXPECT_EQ(edge.EdgeStart(), kSquare[i]);
        EXPECT_EQ(edge.EdgeEnd(), kSquare[(i + 1) % 4]);
        ASSERT_EQ(edge.SnapPoints().size(), 3u) << "edge " << i;
        EXPECT_TRUE(Holds(edge.SnapPoints(), edge.EdgeStart())) << "edge " << i;
        EXPECT_TRUE(Holds(edge.SnapPoints(), edge.EdgeEnd())) << "edge " << i;
        EXPECT_TRUE(Holds(edge.SnapPoints(), (edge.EdgeStart() + edge.EdgeEnd()) * 0.5f)) << "edge " << i;
    }

    // Three points between the corners: quarters of the 4-long edge.
    const ConverterToSnapPoints dense = FreeStore(kSquare, 3);
    // Edge 1 is the top edge, from (-2, 2) to (2, 2).
    const auto& top = dense.EdgesSnapPoints()[1].SnapPoints();
    ASSERT_EQ(top.size(), 5u);
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f})
        EXPECT_TRUE(Holds(top, {x, 2})) << x;
}

// Init must drop both the old edges and the old lines. The store goes from a line-bound square to
// a free triangle, so a leftover would show as a fourth edge or a recorded line.
TEST(SnapPoints, StoreIsRebuiltFromScratchByInit) {
    ConverterToSnapPoints store = LineBoundStore(kSquare, {SerializableLine({0, 2}, {0, -2})});
    store.Init(VertShape({{0, 0}, {0, 1}, {1, 0}}));
    store.GenerateSnapPoints(1, 0.1f);
    store.DoneAddingSnapPoints();
    EXPECT_EQ(store.EdgesSnapPoints().size(), 3u);
    EXPECT_TRUE(store.PreSlicingLines().empty());
}

// Swipe conversions on a free block, including stores that hold no snap points at all or
// have an edge too short to carry any.
TEST(SnapPoints, FreeStoreConversions) {
    // Pentagon: the square with its bottom-right corner cut off by an edge 0.09 long.
    const std::vector<Vector2> clipped = {{-2, -2}, {-2, 2}, {2, 2}, {2, -1.93636f}, {1.93636f, -2}};
    // The midpoint of the short edge: (2 + 1.93636) / 2 = 1.96818.
    const Vector2 onShortEdge{1.96818f, -1.96818f};

    // The edge ends and mustHaveSnapPoint matter only for entries through an edge; rows that start
    // inside leave them at empty values.
    struct Case {
        const char* name;
        std::vector<Vector2> vertices;
        int perEdge;
        bool inside;  // ConvertStartPositionInsideShape, else ConvertStartPositionOnEdge
        Vector2 point, edgeP1, edgeP2;
        bool mustHaveSnapPoint;
        bool expectedResult;
        Vector2 expectedStart;
    };
    // Among the starts, (-1.8, 1.7) is about 0.36 from the corner (-2, 2), nearer than either
    // midpoint. The entry at (1.2, 2) is 0.8 from the corner (2, 2) and 1.2 from the midpoint (0,
    // 2), so the corner wins. When an edge offers no point, the raw crossing is returned, unless a
    // snap point is required; then the call fails and the start is kept.
    const std::vector<Case> cases = {
        {"inside: nearest snap point is the right midpoint",
         kSquare,
         1,
         true,
         {1.5f, 0.2f},
         {},
         {},
         false,
         true,
         {2, 0}},
        {"inside: a corner wins over midpoints",
         kSquare,
         1,
         true,
         {-1.8f, 1.7f},
         {},
         {},
         false,
         true,
         {-2, 2}},
        {"inside with no snap points fails, start kept",
         kSquare,
         0,
         true,
         {1.5f, 0.2f},
         {},
         {},
         false,
         false,
         kUntouched},
        {"entry through the top edge named backwards",
         kSquare,
         1,
         false,
         {1.2f, 2},
         {2, 2},
         {-2, 2},
         false,
         true,
         {2, 2}},
        {"entry with no snap points gives the raw crossing",
         kSquare,
         0,
         false,
         {1.2f, 2},
         {2, 2},
         {-2, 2},
         false,
         true,
         {1.2f, 2}},
        {"entry through an unknown edge gives the raw crossing",
         kSquare,
         1,
         false,
         {0, 0},
         {5, 5},
         {6, 6},
         false,
         true,
         {0, 0}},
        {"entry through a too-short edge gives the raw crossing", clipped, 1, false, onShortEdge, clipped[3],
         clipped[4], false, true, onShortEdge},
        {"entry through a too-short edge refused when a snap point is required", clipped, 1, false,
         onShortEdge, clipped[3], clipped[4], true, false, kUntouched},
    };
    for (const Case& c : cases) {
        const ConverterToSnapPoints store = FreeStore(c.vertices, c.perEdge);
        Vector2 start = kUntouched;
        const bool result = c.inside ? store.ConvertStartPositionInsideShape(c.point, c.vertices, start)
                                     : store.ConvertStartPositionOnEdge(c.point, c.edgeP1, c.edgeP2,
                                                                        c.mustHaveSnapPoint, start);
        EXPECT_EQ(result, c.expectedResult) << c.name;
        ExpectNear(start, c.expectedStart, c.name);
    }

    // At 0.09 the cut-off edge is below the 0.1 minimum and gets no points, not even its corners.
    // Its neighbour still holds the corner they share, as one of its three points.
    const ConverterToSnapPoints pentagon = FreeStore(clipped, 1);
    EXPECT_FALSE(pentagon.EdgesSnapPoints()[3].HasSnapPoints());
    EXPECT_EQ(pentagon.EdgesSnapPoints()[2].SnapPoints().size(), 3u);

    // A free block never moves the end.
    const ConverterToSnapPoints store = FreeStore(kSquare, 1);
    EXPECT_EQ(store.ConvertEndPosition({2, 0}, {-3, 0.7f}), Vector2(-3, 0.7f));
    EXPECT_EQ(store.ConvertEndPosition({0, 2}, {0.3f, -1}), Vector2(0.3f, -1));
}

// No points are generated for corners or midpoints here: an edge holds a point only where a line
// ends on it, so the left and right edges stay empty.
TEST(SnapPoints, PreSlicingLineEndsAreTheOnlySnapPoints) {
    const ConverterToSnapPoints store = LineBoundStore(kSquare, {SerializableLine({0, 2}, {0, -2})});
    ASSERT_EQ(store.PreSlicingLines().size(), 1u);
    const auto& edges = store.EdgesSnapPoints();
    EXPECT_TRUE(edges[0].SnapPoints().empty());  // left
    EXPECT_EQ(edges[1].SnapPoints(), std::vector<Vector2>{Vector2(0, 2)});
    EXPECT_TRUE(edges[2].SnapPoints().empty());  // right
    EXPECT_EQ(edges[3].SnapPoints(), std::vector<Vector2>{Vector2(0, -2)});

    // An end at a corner belongs to both edges that meet there; a line off every edge adds
    // no point but is still recorded.
    const ConverterToSnapPoints diagonal =
        LineBoundStore(kSquare, {SerializableLine({-2, -2}, {2, 2}), SerializableLine({-1, 0}, {1, 0})});
    EXPECT_EQ(diagonal.PreSlicingLines().size(), 2u);
    // Counts the edges that hold the corner (2, 2), which must be the top and the right one.
    int holders = 0;
    for (const EdgeSnapPoints& edge : diagonal.EdgesSnapPoints())
        holders += Holds(edge.SnapPoints(), {2, 2}) ? 1 : 0;
    EXPECT_EQ(holders, 2);
}

// A start inside the block goes to the end of the line nearer to the touch: (0.5, 1.5) to the top
// end, (0.5, -1.5) to the bottom one. An entry through the top edge snaps to (0, 2), but the right
// edge has no point, so that entry fails and leaves the start as it was.
TEST(SnapPoints, LineBoundStoreConversions) {
    const ConverterToSnapPoints store = LineBoundStore(kSquare, {SerializableLine({0, 2}, {0, -2})});

    Vector2 start = kUntouched;
    EXPECT_TRUE(store.ConvertStartPositionInsideShape({0.5f, 1.5f}, kSquare, start));
    EXPECT_EQ(start, Vector2(0, 2));
    start = kUntouched;
    EXPECT_TRUE(store.ConvertStartPositionInsideShape({0.5f, -1.5f}, kSquare, start));
    EXPECT_EQ(start, Vector2(0, -2));

    start = kUntouched;
    EXPECT_TRUE(store.ConvertStartPositionOnEdge({-1, 2}, {-2, 2}, {2, 2}, true, start));
    EXPECT_EQ(start, Vector2(0, 2));
    start = kUntouched;
    EXPECT_FALSE(store.ConvertStartPositionOnEdge({2, 0.5f}, {2, 2}, {2, -2}, true, start));
    EXPECT_EQ(start, kUntouched);

    struct EndCase {
        Vector2 start, finger, expected;
    };
    const std::vector<EndCase> ends = {
        {{0, 2}, {1, -1}, {0, -1}},  // projected on the line
        {{0, 2}, {3, -5}, {0, -2}},  // clamped to its end
        {{0, -2}, {-1, 1}, {0, 1}},  // a line is followed from either of its ends
        {{1, 2}, {1, -1}, {1, -1}},  // no line from this start
    };
    for (const EndCase& c : ends)
        ExpectNear(store.ConvertEndPosition(c.start, c.finger), c.expected, "end");

    // Of two lines from the same start, the one passing nearer to the finger.
    const ConverterToSnapPoints fan =
        LineBoundStore(kSquare, {SerializableLine({0, 2}, {0, -2}), SerializableLine({0, 2}, {2, -2})});
    // The finger is about 0.22 from the slanted line and 1.5 from the vertical one. Its projection
    // lies 0.85 of the way from (0, 2) to (2, -2), which is (1.7, -1.4). The second finger is 0.5
    // from the vertical line, so that one wins.
    ExpectNear(fan.ConvertEndPosition({0, 2}, {1.5f, -1.5f}), {1.7f, -1.4f}, "fan");
    ExpectNear(fan.ConvertEndPosition({0, 2}, {-0.5f, -1}), {0, -1}, "fan");
}

// A line that is nearest to the touch but has no usable start on an edge must not report a
// start: the caller's record would otherwise slice from whatever it held, (0, 0) for a fresh one.
TEST(SnapPoints, LineWithoutStartOnAnEdgeGivesNoStart) {
    struct Case {
        const char* name;
        SerializableLine line;
        bool expectedResult;
        Vector2 expectedStart;
    };
    // The touch at (0.5, 0.2) is 0.2 away from the line in each row. In the first row the start
    // (-2, 0) is chosen although the inner end (1, 0) is much closer, because only the start is on
    // an edge. The second row is the same line reversed, and its edge point is not accepted as a
    // start.
    const std::vector<Case> cases = {
        {"only the start on an edge: the start", SerializableLine({-2, 0}, {1, 0}), true, {-2, 0}},
        {"only the end on an edge", SerializableLine({1, 0}, {-2, 0}), false, kUntouched},
        {"neither end on an edge", SerializableLine({-1, 0}, {1, 0}), false, kUntouched},
    };
    for (const Case& c : cases) {
        const ConverterToSnapPoints store = LineBoundStore(kSquare, {c.line});
        // Created inside the loop and after the store is built, so the count covers this row's
        // conversion alone.
        eng::LogCapture log;
        Vector2 start = kUntouched;
        EXPECT_EQ(store.ConvertStartPositionInsideShape({0.5f, 0.2f}, kSquare, start), c.expectedResult)
            << c.name;
        EXPECT_EQ(start, c.expectedStart) << c.name;
        // A refused start must be logged once at Debug level and an accepted one not at all. The
        // text is part of the check, so rewording the message means changing it here too.
        EXPECT_EQ(
            log.Count(eng::LogSeverity::Debug,
                      "Trying to start a slice on a slicing line that is not connected to at least one edge "
                      "of a shape (which isn't supported)"),
            c.expectedResult ? 0 : 1)
            << c.name;
    }
}

// An edge is recognised in either direction, with a small tolerance per coordinate: an offset of
// 0.0009 still matches, 0.002 does not.
TEST(SnapPoints, EdgeIdentityAndClosestPoint) {
    EdgeSnapPoints edge({2, 2}, {2, -2});
    EXPECT_TRUE(edge.IsThisEdge({2, 2}, {2, -2}));
    EXPECT_TRUE(edge.IsThisEdge({2, -2}, {2, 2}));
    EXPECT_TRUE(edge.IsThisEdge({2.0009f, 2}, {2, -1.9991f}));
    EXPECT_FALSE(edge.IsThisEdge({2.002f, 2}, {2, -2}));
    EXPECT_FALSE(edge.IsThisEdge({2, 2}, {-2, 2}));
    EXPECT_FALSE(edge.HasSnapPoints());

    edge.AddSnapPoint({2, 0});
    edge.AddSnapPoint({2, 2});
    edge.AddSnapPoint({2, 0});  // duplicates are kept
    EXPECT_EQ(edge.SnapPoints().size(), 3u);
    EXPECT_EQ(edge.ReturnClosest({1.5f, 1.4f}), Vector2(2, 2));
    // A later point must be nearer by at least 0.001 to win.
    EXPECT_EQ(edge.ReturnClosest({1.5f, 1.0f}), Vector2(2, 0));
}

// Both records are level data: they read from a level file and a bad field names the file.
TEST(SnapPoints, RecordsReadFromLevelData) {
    // The JSON comes from literals below; this path is the file name that the error message has to
    // contain.
    eng::ReadContext ctx("levels/Test.json");
    std::vector<SerializableLine> lines;
    // A point may be written as an array or as an object with x and y. The second line has no
    // start and must read as starting at (0, 0).
    eng::FieldTraits<std::vector<SerializableLine>>::Read(
        nlohmann::json::parse(R"([{"start": [0, 2], "end": {"x": 0, "y": -2}}, {"end": [1, 1]}])"), lines,
        ctx);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(SerializableLine::Equals(lines[0], SerializableLine({0, 2}, {0, -2})));
    EXPECT_TRUE(SerializableLine::Equals(lines[1], SerializableLine({0, 0}, {1, 1})));

    UnsliceableArea area;
    eng::FieldTraits<UnsliceableArea>::Read(
        nlohmann::json::parse(R"({"name": "rock", "vertices": [[0, 0], [1, 0], [0, 1]]})"), area, ctx);
    EXPECT_EQ(area.name, "rock");
    EXPECT_EQ(area.vertices.size(), 3u);

    SerializableLine bad;
    try {
        // A string in place of a point must throw; if it does not, FAIL on the next line ends the
        // test.
        eng::FieldTraits<SerializableLine>::Read(nlohmann::json::parse(R"({"start": "left"})"), bad, ctx);
        FAIL() << "a malformed line was accepted";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // The message must name both the file and the field, so that a level author can find the
        // bad entry.
        EXPECT_NE(what.find("levels/Test.json"), std::string::npos) << what;
        EXPECT_NE(what.find("start"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace game
