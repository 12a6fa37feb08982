// Where a line breaks around what is drawn over it: the stretches of a polyline inside the
// quads a gap source reports, as distances along the line.

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/internal/LineStrip.h"

namespace rendertest {
namespace {

using eng::LineGapQuad;
using eng::Vector3;
using Gaps = std::vector<std::pair<float, float>>;

// Corners run from (x0, y0) along the x axis first, so with x0 < x1 and y0 < y1 they go
// anticlockwise when y points up; the "corners clockwise" case writes its corners by hand to cover
// the other direction. Equal x0 and x1 collapse the quad to a segment.
LineGapQuad Box(float x0, float y0, float x1, float y1) {
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

struct Case {
    std::string name;
    std::vector<Vector3> line;
    std::vector<LineGapQuad> quads;
    // Pairs of (start, end) distances from the first point of the line, in order along it. An
    // empty list means the line is unbroken.
    Gaps expected;
};

TEST(LineGaps, StretchesInsideTheQuadsAreMeasuredAlongTheLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const LineGapQuad turned = {{{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}}};  // a diamond
    // Distances accumulate over the segments. In "on the second segment" the first one is 2 long
    // and the box begins 1.5 into the next, so the gap opens at 2 + 1.5 = 3.5. In the overlapping
    // case the boxes cover x from -1 to 1 together, and a line starting at -3 gets the single gap
    // 2 to 4.
    const std::vector<Case> cases = {
        {"straight through", {{-2, 0, 0}, {2, 0, 0}}, {Box(-0.5f, -1, 0.5f, 1)}, {{1.5f, 2.5f}}},
        {"misses", {{-2, 3, 0}, {2, 3, 0}}, {Box(-0.5f, -1, 0.5f, 1)}, {}},
        {"starts inside", {{0, 0, 0}, {2, 0, 0}}, {Box(-0.5f, -1, 0.5f, 1)}, {{0.0f, 0.5f}}},
        {"wholly inside", {{-0.2f, 0, 0}, {0.2f, 0, 0}}, {Box(-0.5f, -1, 0.5f, 1)}, {{0.0f, 0.4f}}},
        {"a turned quad", {{-2, 0, 0}, {2, 0, 0}}, {turned}, {{1.0f, 3.0f}}},
        {"corners clockwise", {{-2, 0, 0}, {2, 0, 0}}, {{{{-0.5f, -1}, {-0.5f, 1}, {0.5f, 1}, {0.5f, -1}}}}, {{1.5f, 2.5f}}},
        {"on the second segment", {{-2, -2, 0}, {-2, 0, 0}, {2, 0, 0}}, {Box(-0.5f, -1, 0.5f, 1)}, {{3.5f, 4.5f}}},
        {"two quads overlapping merge", {{-3, 0, 0}, {3, 0, 0}}, {Box(-1, -1, 0.2f, 1), Box(0, -1, 1, 1)}, {{2.0f, 4.0f}}},
        {"two quads apart stay apart", {{-3, 0, 0}, {3, 0, 0}}, {Box(-2, -1, -1, 1), Box(1, -1, 2, 1)}, {{1.0f, 2.0f}, {4.0f, 5.0f}}},
        {"a quad with no area", {{-2, 0, 0}, {2, 0, 0}}, {Box(0, -1, 0, 1)}, {}},
        {"a quad that is not a number", {{-2, 0, 0}, {2, 0, 0}}, {Box(nan, -1, 0.5f, 1)}, {}},
        {"repeated points", {{-2, 0, 0}, {-2, 0, 0}, {2, 0, 0}}, {Box(-0.5f, -1, 0.5f, 1)}, {{1.5f, 2.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gaps out = {{9.0f, 9.0f}};  // left over from another line: replaced
        eng::GapsAlongLine(c.line, c.quads, out);
        // Stops the test on a mismatch, because the loop below indexes the expected list by the
        // size of the result.
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].first, c.expected[i].first, 1e-5f);
            EXPECT_NEAR(out[i].second, c.expected[i].second, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace rendertest
