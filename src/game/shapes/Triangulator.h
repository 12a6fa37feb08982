#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace game {

// Triangle index lists for polygon meshes: three 32-bit indices per triangle, every triangle
// wound clockwise in the y-up frame (the renderer's front face).
class Triangulator {
  public:
    // Ear clipping of a simple polygon given in either order. Fewer than 3 points give nothing;
    // self-intersecting or degenerate input stops early with the triangles found so far.
    static std::vector<int> TriangulateConvex(const std::vector<eng::Vector2>& m_points);
    // Appends the area centroid to `vertices` (index n) and fans clockwise triangles from it.
    // Correct for outlines star-shaped around their centroid, such as jagged convex blocks;
    // expects the clockwise order the renderer produces. Fewer than 3 points: no triangles and
    // the list is left as it is.
    static std::vector<int> TriangulateConcaveAndUpdateVerticeList(std::vector<eng::Vector2>& vertices);
    // Signed area, positive for counter-clockwise order.
    static float Area(const std::vector<eng::Vector2>& m_points);
    // Whether the corner (V[u], V[v], V[w]) is an ear that can be clipped.
    static bool Snip(const std::vector<eng::Vector2>& m_points, int u, int v, int w, int n,
                     const std::vector<int>& V);
    // P inside or on the counter-clockwise triangle A, B, C.
    static bool InsideTriangle(eng::Vector2 A, eng::Vector2 B, eng::Vector2 C, eng::Vector2 P);
};

}  // namespace game
