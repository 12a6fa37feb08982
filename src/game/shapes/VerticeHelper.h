#pragma once

#include <optional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game {

using eng::Vector2;
using eng::Vector3;

// Stateless algorithms over convex polygons stored as vertex lists in boundary order, with no
// repeated closing vertex. Functions never modify their input lists unless stated, and never
// raise: degenerate input gives false or empty results.
class VerticeHelper {
  public:
    // A vertex lying on a cut line closer than this to a cut end point is dropped from both
    // halves: the cut point stands for it. World units.
    static constexpr float MINIMUM_DISTANCE_TO_ADD_VERTICE = 0.01f;

    // One crossing of a segment with a polygon edge (edgept1 -> edgept2 in list order).
    struct GetShapeCrossingPointsResult {
        Vector2 intersectpt;
        Vector2 edgept1;
        Vector2 edgept2;
    };

    // Orders crossings by x, then y, exactly (no tolerance).
    class GetShapeCrossingPointsResultComparer {
      public:
        int Compare(const GetShapeCrossingPointsResult& leftResult,
                    const GetShapeCrossingPointsResult& rightResult) const;
    };

    // Orders points clockwise (y up) around `origin`, starting just clockwise of straight down.
    class ClockwiseVector2Comparer {
      public:
        explicit ClockwiseVector2Comparer(Vector2 origin_) : origin(origin_) {}
        int Compare(Vector2 first, Vector2 second) const;
        Vector2 origin;
    };

    // Sorts in place into clockwise order around the vertex average.
    static void SortClockwise(std::vector<Vector2>& vertices);
    static std::vector<Vector2> CloneVertices(const std::vector<Vector2>& vertices);
    // Uniform scale about `center` (the vertex average when absent). A factor within 0.001 of 1
    // gives the points unchanged.
    static std::vector<Vector2> ResizeVertices(const std::vector<Vector2>& vertices, double resizeFactor,
                                               std::optional<Vector2> center = std::nullopt);
    // sqrt(targetArea / currentArea * desiredAreaPerUnitRatio): the linear ratio that brings an
    // area to a target.
    static double GetEffectiveResizeRatio(double desiredAreaPerUnitRatio, double currentArea,
                                          double targetArea);
    static std::vector<Vector2> ResizeVerticesX(const std::vector<Vector2>& vertices, double resizeFactor,
                                                Vector2 resizeCenter);
    static std::vector<Vector2> ResizeVerticesY(const std::vector<Vector2>& vertices, double resizeFactor,
                                                Vector2 resizeCenter);
    // Uniform scale about the vertex average to `desiredArea`; reports the centre and ratio used.
    static std::vector<Vector2> ResizeVerticesToArea(const std::vector<Vector2>& vertices, double desiredArea,
                                                     Vector2& center, double& effectiveResizeRatio);
    static Vector2 ResizeOneMoreVertices_JustLike_ResizeVerticesToArea(Vector2 vertice, Vector2 center,
                                                                       double effectiveResizeRatio);
    // Cuts a convex polygon along the chord A-B (both on its boundary). verticesShape1 gets the half
    // left of A -> B, verticesShape2 the right one, each sorted clockwise. False with both lists
    // empty when the chord does not divide the polygon.
    static bool SplitVertices(const std::vector<Vector2>& vertices, Vector2 A, Vector2 B,
                              std::vector<Vector2>& verticesShape1, std::vector<Vector2>& verticesShape2);
    // Appends unless a point equal within tolerance is present.
    static void addIfDoesntExists(Vector2 vertToAdd, std::vector<Vector2>& vertices);
    // Crossings of the segment with the polygon's edges: none, one, or two with the one nearer
    // to `start` first.
    static std::vector<GetShapeCrossingPointsResult> GetShapeCrossingPoints(
        const std::vector<Vector2>& shapeVertices, Vector2 start, Vector2 end);
    static void SortAndRemoveDuplicates(std::vector<GetShapeCrossingPointsResult>& results);
    static bool IsPointInsideShape(const std::vector<Vector2>& shapeVertices, Vector2 point,
                                   bool includePointOnEdge);
    static bool IsPointOnEdge(Vector2 point, const std::vector<GetShapeCrossingPointsResult>& results);
    static bool IsPointOnEdges(const std::vector<Vector2>& vertices, Vector2 point);
    // The segment meets (or touches) some edge.
    static bool IsCrossingShape(const std::vector<Vector2>& shapeVertices, Vector2 start, Vector2 end);
    // Some edge of shape2 meets some edge of shape1 (containment without contact is not reported).
    static bool DoShapesIntersect(const std::vector<Vector2>& shape1, const std::vector<Vector2>& shape2);
    static std::vector<Vector3> Vector2To3(const std::vector<Vector2>& vertices2d);
};

}  // namespace game
