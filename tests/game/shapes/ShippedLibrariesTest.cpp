// The shape and jagged-edge files that ship with the game, read through the lazy
// process-wide libraries exactly as blocks read them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/shapes/EdgesJagger.h"
#include "game/shapes/JaggedEdgesLibrary.h"
#include "game/shapes/ShapeLibrary.h"

namespace {

using eng::Vector2;
using game::EdgesJagger;
using game::JaggedEdgesLibrary;
using game::ShapeLibrary;

double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// Twice the signed area: negative for clockwise in the y-up frame.
double SignedArea2(const std::vector<Vector2>& p) {
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum;
}

Vector2 AreaCentroid(const std::vector<Vector2>& p) {
    double cx = 0.0, cy = 0.0, a2 = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        const double c = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        a2 += c;
        cx += (a.x + b.x) * c;
        cy += (a.y + b.y) * c;
    }
    return {static_cast<float>(cx / (3.0 * a2)), static_cast<float>(cy / (3.0 * a2))};
}

// The shape scaled about its centroid to the given area, as a block at that size holds it.
std::vector<Vector2> ScaledToArea(const std::vector<Vector2>& p, double area) {
    const Vector2 c = AreaCentroid(p);
    const float k = static_cast<float>(std::sqrt(area / std::fabs(SignedArea2(p) / 2.0)));
    std::vector<Vector2> out;
    for (const Vector2& v : p)
        out.push_back(c + (v - c) * k);
    return out;
}

struct RequiredShape {
    const char* id;
    std::size_t vertices;
};

const RequiredShape kRequiredShapes[] = {
    {"Square", 4},       {"Rectangle2x1", 4},  {"Rectangle1x2", 4},      {"Rectangle4x1", 4},
    {"Rectangle1x4", 4}, {"RightTriangle", 3}, {"IsoscelesTriangle", 3}, {"Hexagon", 6},
    {"Octagon", 8},      {"Circle", 16},
};

TEST(ShippedLibrariesTest, EveryShapeAFractionLevelNeedsIsThereConvexAndClockwise) {
    const ShapeLibrary& lib = ShapeLibrary::Instance();
    EXPECT_EQ(&lib, &ShapeLibrary::Instance()) << "loaded once";
    ASSERT_NE(lib.getShapeById(ShapeLibrary::DEFAULT_SHAPE_ID), nullptr);
    for (const RequiredShape& r : kRequiredShapes) {
        const game::ShapeDef* shape = lib.getShapeById(r.id);
        ASSERT_NE(shape, nullptr) << r.id;
        const std::vector<Vector2>& p = shape->vertices;
        ASSERT_EQ(p.size(), r.vertices) << r.id;
        EXPECT_LT(SignedArea2(p), 0.0) << r.id << " is not clockwise";
        for (std::size_t i = 0; i < p.size(); ++i) {
            // Each turn is a right turn, and not a straight one (no collinear corners).
            const double turn = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
            EXPECT_LT(turn, -1e-3) << r.id << " corner " << i + 1;
        }
    }
}

TEST(ShippedLibrariesTest, ShapeProportionsAreTheOnesTheirNamesPromise) {
    const ShapeLibrary& lib = ShapeLibrary::Instance();
    struct Case {
        const char* id;
        float width, height;
    };
    const Case cases[] = {{"Square", 1, 1},           {"Rectangle2x1", 2, 1}, {"Rectangle1x2", 1, 2},
                          {"Rectangle4x1", 4, 1},     {"Rectangle1x4", 1, 4}, {"RightTriangle", 1, 1},
                          {"IsoscelesTriangle", 1, 1}};
    for (const Case& c : cases) {
        const auto& p = lib.getShapeById(c.id)->vertices;
        const auto [minX, maxX] =
            std::minmax_element(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
        const auto [minY, maxY] =
            std::minmax_element(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; });
        EXPECT_FLOAT_EQ((maxX->x - minX->x) / (maxY->y - minY->y), c.width / c.height) << c.id;
    }
    // Regular polygons: every corner at the same distance from the middle.
    for (const char* id : {"Hexagon", "Octagon", "Circle"}) {
        for (const Vector2& v : lib.getShapeById(id)->vertices)
            EXPECT_NEAR(v.magnitude(), 1.0f, 1e-5) << id;
    }
}

TEST(ShippedLibrariesTest, ProfilesJoinUpAndStayWithinTheirSize) {
    const JaggedEdgesLibrary& lib = JaggedEdgesLibrary::Instance();
    struct Case {
        const char* id;
        float maxOffset;
    };
    for (const Case& c : {Case{"small", 0.08f}, Case{"large", 0.2f}}) {
        const std::vector<Vector2>* p = lib.GetProfile(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->front(), Vector2(0, 0)) << c.id;
        EXPECT_EQ(p->back().y, 0.0f) << c.id;
        // Several teeth on a 4-unit edge, not one long wave.
        EXPECT_LE(p->back().x, 1.5f) << c.id;
        for (const Vector2& v : *p)
            EXPECT_LE(std::fabs(v.y), c.maxOffset + 1e-6f) << c.id;
    }
}

// The renderer fills a jagged outline with a fan of triangles from the polygon's centroid.
// Where the outline turns back as seen from the centroid (a steep tooth far from the middle
// of a long edge), the fan also fills a bit of the tooth's hollow. That mis-filled area lies
// inside the fan triangles that run backwards, so their total area bounds it: keep it small
// for every shipped shape and profile, at a whole block (area 16) and at a sixteenth (area 1).
// Long 1:4 rectangles and the right triangle's sharp corners are where the fan is weakest.
TEST(ShippedLibrariesTest, JaggedOutlinesFillFromTheCentroidWithoutVisibleArtefacts) {
    const EdgesJagger jagger;  // the process-wide jagged-edge library
    for (const RequiredShape& r : kRequiredShapes) {
        const std::string id = r.id;
        const bool slender = id == "Rectangle4x1" || id == "Rectangle1x4" || id == "RightTriangle";
        const double allowedShare = slender ? 0.07 : 0.01;
        for (const double area : {16.0, 1.0}) {
            const std::vector<Vector2> polygon =
                ScaledToArea(ShapeLibrary::Instance().getShapeById(r.id)->vertices, area);
            const Vector2 centre = AreaCentroid(polygon);
            for (const char* profile : {"small", "large"}) {
                for (const int seed : {0, 3}) {
                    const std::vector<Vector2> outline = jagger.Jagg(polygon, profile, seed);
                    double backwardsArea = 0.0;
                    // Pair 0 is skipped: the outline opens with a spike back to its own last
                    // point (point 1 is that point), whose two fan triangles cover each other.
                    for (std::size_t i = 1; i < outline.size(); ++i) {
                        const double cross = Cross(centre, outline[i], outline[(i + 1) % outline.size()]);
                        if (cross > 0.0) backwardsArea += cross / 2.0;
                    }
                    EXPECT_LE(backwardsArea, allowedShare * area)
                        << r.id << " area " << area << " " << profile << " seed " << seed;
                }
            }
        }
    }
}

}  // namespace
