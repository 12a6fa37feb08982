#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace eng {

// Makes polygon outlines safe for Box2D, whose Debian build aborts on bad input: no
// near-duplicate or collinear points, no zero-area polygons, convex pieces of at most
// MAX_VERTICES. All in the body's frame, world units.
class PolygonValidator {
  public:
    // Box2D's b2_maxPolygonVertices.
    static constexpr int MAX_VERTICES = 8;
    // Points closer than this are one point (twice Box2D's own weld distance).
    static constexpr float WELD_DISTANCE = 0.005f;
    // A point nearer than this to the line through its neighbours is dropped.
    static constexpr float COLLINEAR_DISTANCE = 0.0025f;
    // Pieces smaller than this (square units) are dropped.
    static constexpr float MIN_AREA = 1e-4f;

    // The outline without near-duplicate and collinear points, counter-clockwise; empty when
    // fewer than three points remain, the area is below MIN_AREA, or a point is not finite
    // or lies beyond ±PhysicsLimits::MAX_COORDINATE.
    static std::vector<Vector2> Clean(const std::vector<Vector2>& path);
    // Convex pieces of at most MAX_VERTICES covering the outline (clean or not); concave and
    // large outlines are split. Empty for a degenerate or self-crossing outline.
    static std::vector<std::vector<Vector2>> Decompose(const std::vector<Vector2>& path);

    static float SignedArea(const std::vector<Vector2>& path);
    static bool IsConvex(const std::vector<Vector2>& ccwPath);
};

}  // namespace eng
