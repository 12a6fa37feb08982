#include "game/shapes/EdgesJagger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Vector2;
using eng::Vector3;
using game::EdgesJagger;
using game::JaggedEdgesLibrary;

const JaggedEdgesLibrary& TestLibrary() {
    static const JaggedEdgesLibrary lib = JaggedEdgesLibrary::FromText(R"(<r>
      <JaggedEdges ID="teeth"><vert x="0" y="0"/><vert x="0.1" y="0.05"/><vert x="0.2" y="0"/></JaggedEdges>
      <JaggedEdges ID="binary"><vert x="0" y="0"/><vert x="0.125" y="0.0625"/><vert x="0.25" y="0"/></JaggedEdges>
      <JaggedEdges ID="flat"><vert x="0" y="0"/><vert x="0.25" y="0"/><vert x="0.5" y="0"/></JaggedEdges>
    </r>)");
    return lib;
}

// Clockwise (y up) square from -1 to 1, as the renderer passes it.
const std::vector<Vector2> kSquare = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};

void ExpectPoints(const std::vector<Vector3>& actual, const std::vector<Vector2>& expected,
                  const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5) << what << " point " << i;
        EXPECT_EQ(actual[i].z, 0.0f) << what << " point " << i;
    }
}

TEST(EdgesJaggerTest, ExtractSamplesOneEdgeLengthAndTrimsTheOvershoot) {
    const EdgesJagger jagger(TestLibrary());
    struct Case {
        const char* what;
        float length;
        int start;
        int expectedNext;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {"trimmed",
         0.45f,
         0,
         6,
         {{0, 0}, {0.1f, 0.05f}, {0.2f, 0}, {0.3f, 0.05f}, {0.4f, 0}, {0.45f, 0.025f}}},
        {"exact", 0.5f, 0, 6, {{0, 0}, {0.1f, 0.05f}, {0.2f, 0}, {0.3f, 0.05f}, {0.4f, 0}, {0.5f, 0.05f}}},
        // Starting mid-profile: lengths are measured from the first sampled point.
        {"from position 3", 0.25f, 3, 7, {{0.3f, 0.05f}, {0.4f, 0}, {0.5f, 0.05f}, {0.55f, 0.025f}}},
        // Shorter than one step: the second point is pulled back onto the length.
        {"short edge", 0.02f, 0, 2, {{0, 0}, {0.02f, 0.01f}}},
        {"zero length", 0.0f, 0, 2, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> out = {{9, 9, 0}};  // earlier points are left alone
        EXPECT_EQ(jagger.extractRawJaggedVertice("teeth", c.length, c.start, out), c.expectedNext) << c.what;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front().x, 9.0f) << c.what;
        ExpectPoints(std::vector<Vector3>(out.begin() + 1, out.end()), c.expected, c.what);
    }
}

TEST(EdgesJaggerTest, OneEdgeRunsFromItsStartToItsEndWithOffsetsToTheLeft) {
    const EdgesJagger jagger(TestLibrary());
    // Edges in all four directions; the left of each is where its offsets must go.
    struct Case {
        Vector3 from, to;
        Vector2 left;
    };
    const Case cases[] = {
        {{-1, -1, 0}, {-1, 1, 0}, {-1, 0}},
        {{-1, 1, 0}, {1, 1, 0}, {0, 1}},
        {{1, 1, 0}, {1, -1, 0}, {1, 0}},
        {{1, -1, 0}, {-1, -1, 0}, {0, -1}},
        {{0, 0, 0}, {0.3f, 0.4f, 0}, {-0.8f, 0.6f}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> out;
        const int next = jagger.jaggOneVertice("teeth", c.from, c.to, 0, out);
        const Vector3 dir = c.to - c.from;
        const float length = dir.magnitude();
        EXPECT_EQ(next, static_cast<int>(out.size()));  // started at 0, one position a point
        ASSERT_GE(out.size(), 2u);
        EXPECT_NEAR(out.front().x, c.from.x, 1e-5);
        EXPECT_NEAR(out.front().y, c.from.y, 1e-5);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const Vector2 rel{out[i].x - c.from.x, out[i].y - c.from.y};
            const float along = (rel.x * dir.x + rel.y * dir.y) / length;
            const float across = rel.x * c.left.x + rel.y * c.left.y;
            EXPECT_GE(along, -1e-5f) << i;
            EXPECT_LE(along, length + 1e-5f) << i;
            EXPECT_GE(across, -1e-5f) << i;  // this profile only goes outwards
            EXPECT_LE(across, 0.05f + 1e-5f) << i;
            // Position i of the profile, laid along the edge.
            if (i + 1 < out.size()) {
                EXPECT_NEAR(along, 0.1f * static_cast<float>(i), 1e-4) << i;
                if (i % 2 == 1) {
                    EXPECT_NEAR(across, 0.05f, 1e-5) << i;
                }
            }
        }
        // The last point is trimmed onto the far end of the edge (its offset may stay).
        const Vector2 last{out.back().x - c.from.x, out.back().y - c.from.y};
        EXPECT_NEAR((last.x * dir.x + last.y * dir.y) / length, length, 1e-4);
    }
}

TEST(EdgesJaggerTest, AFlatProfileLeavesEdgesStraightAndDoublesTheCorners) {
    const EdgesJagger jagger(TestLibrary());
    const std::vector<Vector2> triangle = {{-1, -1}, {0, 1}, {1, -1}};  // clockwise
    for (const std::vector<Vector2>& polygon : {kSquare, triangle}) {
        const std::vector<Vector2> before = polygon;
        const std::vector<Vector2> outline = jagger.Jagg(polygon, "flat", 0);
        EXPECT_EQ(polygon, before) << "the input is not changed";
        ASSERT_GT(outline.size(), 2 * polygon.size());

        // Every point lies on the polygon's boundary.
        for (const Vector2& p : outline) {
            float nearest = 1e9f;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
                const Vector2 ab = b - a;
                const float t = std::clamp(Vector2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f);
                nearest = std::min(nearest, Vector2::Distance(p, a + ab * t));
            }
            EXPECT_LT(nearest, 1e-4f) << p.x << "," << p.y;
        }
        // Corners: the first one opens the outline twice, every later one stands twice in a
        // row, and the last point closes back onto the first.
        EXPECT_LT(Vector2::Distance(outline[0], outline[1]), 1e-4f);
        EXPECT_NEAR(outline.back().x, polygon[0].x, 1e-4);
        EXPECT_NEAR(outline.back().y, polygon[0].y, 1e-4);
        for (std::size_t c = 1; c < polygon.size(); ++c) {
            const auto same = [&](Vector2 p) { return Vector2::Distance(p, polygon[c]) < 1e-4f; };
            std::size_t hits = 0;
            for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
                if (same(outline[i]) && same(outline[i + 1])) ++hits;
            }
            EXPECT_EQ(hits, 1u) << "corner " << c;
        }
    }
}

TEST(EdgesJaggerTest, TheProfileRunsOnFromEdgeToEdgeAndOffsetsPointOutwards) {
    const EdgesJagger jagger(TestLibrary());
    // Steps of 0.125 (exact in binary): a 2-unit edge uses 16 steps, 17 points.
    const std::vector<Vector2> outline = jagger.Jagg(kSquare, "binary", 0);
    ASSERT_EQ(outline.size(), 4u * 17u);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 p = outline[i];
        const float box = std::max(std::fabs(p.x), std::fabs(p.y));
        EXPECT_GE(box, 1.0f - 1e-5f) << "inside the square at " << i;
        EXPECT_LE(box, 1.0625f + 1e-5f) << "too far out at " << i;
    }
    // An odd seed shifts the teeth by one step: the first edge now starts on a tooth tip...
    const std::vector<Vector2> shifted = jagger.Jagg(kSquare, "binary", 1);
    ASSERT_EQ(shifted.size(), outline.size());
    EXPECT_NEAR(shifted[2].x, -1.0625f, 1e-5);
    EXPECT_NEAR(outline[2].x, -1.0f, 1e-5);
    // ...and each later edge starts exactly where the one before it ended.
    for (std::size_t edge = 1; edge < 4; ++edge) {
        EXPECT_EQ(shifted[17 * edge - 1], shifted[17 * edge]) << edge;
        EXPECT_EQ(outline[17 * edge - 1], outline[17 * edge]) << edge;
    }
    EXPECT_EQ(shifted[1], shifted.back());
}

TEST(EdgesJaggerTest, DegenerateInputAndUnknownPattern) {
    const EdgesJagger jagger(TestLibrary());
    EXPECT_TRUE(jagger.Jagg({}, "teeth", 0).empty());
    const std::vector<Vector2> point = jagger.Jagg({{2, 3}}, "teeth", 0);
    ASSERT_EQ(point.size(), 2u);
    EXPECT_EQ(point[0], Vector2(2, 3));
    EXPECT_EQ(point[1], Vector2(2, 3));
    EXPECT_THROW(jagger.Jagg(kSquare, "nope", 0), std::runtime_error);
    EXPECT_THROW(jagger.Jagg(kSquare, "teeth", -1), std::out_of_range);
    EXPECT_THROW(jagger.Jagg(kSquare, "teeth", 2147483647), std::out_of_range);
    // A broken edge length (from NaN vertices) must not hang the game.
    const float nan = std::nanf("");
    EXPECT_FALSE(jagger.Jagg({{0, 0}, {nan, 1}, {1, 0}}, "teeth", 0).empty());
}

}  // namespace
