#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game {

using eng::Vector2;
using eng::Vector3;

// Numeric floor under the shape and slicing code. Coordinates are 32-bit; areas are 64-bit.
// An edge i of a vertex list is (vertex i, vertex (i + 1) mod n). Nothing here reports errors:
// degenerate input yields degenerate numbers (NaN centres, zero bounds, false tests).
class b2MatLib {
  public:
    // Axis-aligned box: centre and half-size (z is always 0).
    struct Bounds {
        Vector3 center;
        Vector3 extents;
        Vector3 min() const { return center - extents; }
        Vector3 max() const { return center + extents; }
    };

    // Absolute shoelace area. Products are formed in 32-bit and summed in 64-bit.
    static double getArea(const std::vector<Vector2>& vertices);
    // Plain vertex average (not the area centroid): NaN for an empty list.
    static Vector2 getErroneousCenterOfVertices(const std::vector<Vector2>& vertices);
    // Each v -> center + (v - center) * scale, with scale rounded to 32-bit.
    static std::vector<Vector2> getResizedVerticesByProportion(const std::vector<Vector2>& vertices,
                                                               Vector2 center, double scale);
    // a + (b - a) * fraction, with fraction rounded to 32-bit.
    static Vector2 getVectorBetweenPoints(Vector2 a, Vector2 b, double fraction);

    static Bounds GetVerticesBounds(const std::vector<Vector2>& vertices);
    // Extreme coordinates; 0 when the list has fewer than 2 vertices.
    static float getMinX(const std::vector<Vector2>& vertices);
    static float getMaxX(const std::vector<Vector2>& vertices);
    static float getMinY(const std::vector<Vector2>& vertices);
    static float getMaxY(const std::vector<Vector2>& vertices);
    static Vector2 getCenterBottomOfVertices(const std::vector<Vector2>& vertices);
    static Vector2 getCenterTopOfVertices(const std::vector<Vector2>& vertices);
    static Vector2 getCenterLeftOfVertices(const std::vector<Vector2>& vertices);
    static Vector2 getCenterRightOfVertices(const std::vector<Vector2>& vertices);
    static Vector2 getTopLeftOfVertices(const std::vector<Vector2>& vertices);
    static Vector2 getTopRightOfVertices(const std::vector<Vector2>& vertices);
    static Vector2 getBottomRightOfVertices(const std::vector<Vector2>& vertices);
    static Vector2 getBottomLeftOfVertices(const std::vector<Vector2>& vertices);

    // Twice the signed area of the triangle (1, 2, 3) in 32-bit: positive when point 3 is left of
    // the directed line 1 -> 2.
    static float det(float x1, float y1, float x2, float y2, float x3, float y3) {
        return x1 * y2 + x2 * y3 + x3 * y1 - y1 * x2 - y2 * x3 - x1 * y3;
    }

    // Intersection of two infinite lines. Lines whose direction cross product lies within
    // +-0.001 count as parallel: false with (0, 0).
    static bool IntersectLine(Vector2 l1p1, Vector2 l1p2, Vector2 l2p1, Vector2 l2p2, Vector2& intersectpt);
    // Intersection of two segments (each end within 0.001 counts); collinear segments never meet.
    static bool IntersectLineSegment(Vector2 s1p1, Vector2 s1p2, Vector2 s2p1, Vector2 s2p2,
                                     Vector2& intersectpt);
    // Projection of the point on the line A-B, clamped to the segment when asked. A zero-length
    // segment gives NaN coordinates.
    static Vector2 GetClosestPointToSegment(Vector2 segmentPtA, Vector2 segmentPtB, Vector2 point,
                                            bool segmentClamp);
    // The point lies within 0.001 of the segment.
    static bool IsVertOverlappingEdge(Vector2 vert, Vector2 edgeStart, Vector2 edgeEnd);
    static bool IsVertOverlappingEdges(Vector2 vert, const std::vector<Vector2>& edges);
    // Both ends of segment 1 lie within 0.001 of the infinite line through segment 2.
    static bool IsEdge1OverlappingEdge2(Vector2 e1v1, Vector2 e1v2, Vector2 e2v1, Vector2 e2v2);
    static bool IsEdgeOverlappingShapeEdge(Vector2 ev1, Vector2 ev2,
                                           const std::vector<Vector2>& shapeVertices);
    // The vertex nearest to the origin; a later vertex wins only when nearer by at least 0.001.
    // The list must not be empty.
    static Vector2 GetClosestVertice(Vector2 origin, const std::vector<Vector2>& vertices);
    // Area centroid of a triangle mesh: (x, y) of the mesh vertices, indices three per triangle.
    static Vector2 GetCenterOfShape(const std::vector<Vector3>& meshVertices,
                                    const std::vector<int>& triangles);
};

}  // namespace game
