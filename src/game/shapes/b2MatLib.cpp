/*
 * Provides the 2D arithmetic for polygons: area, vertex average, scaling, bounds, intersections
 * and nearness tests. The functions are stateless and build on one another. A segment intersection
 * first meets the infinite lines, then checks that the meeting point lies on both segments through
 * the closest-point test, which also serves the edge overlap checks. Bounds and the box points
 * come from one scan for extremes, and the mesh centroid combines the area and average functions
 * triangle by triangle.
 */
#include "game/shapes/b2MatLib.h"

#include <cstddef>
#include <limits>

#include "game/common/FloatHelper.h"
#include "game/common/Vector2Extensions.h"

namespace game {

// Sums the cross products of neighbouring vertices. The square (0, 0), (0, 2), (2, 2), (2, 0) runs
// clockwise and sums to -8, halved to -4; dropping the sign gives 4, so the result does not depend
// on the winding.
double b2MatLib::getArea(const std::vector<Vector2>& vertices) {
    const std::size_t n = vertices.size();
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p = vertices[i];
        const Vector2 q = vertices[i + 1 == n ? 0 : i + 1];
        // Each product rounds to 32-bit before it meets the 64-bit sum: results at the
        // tolerance edges depend on it.
        area += static_cast<double>(p.x * q.y);
        area -= static_cast<double>(p.y * q.x);
    }
    area *= 0.5;
    return area < 0.0 ? -area : area;
}

// Extra vertices along an edge pull this point towards them: a square from 0 to 2 with an added
// (1, 0) averages to (1, 0.8), while its centroid stays at (1, 1).
Vector2 b2MatLib::getErroneousCenterOfVertices(const std::vector<Vector2>& vertices) {
    Vector2 sum;
    for (const Vector2& v : vertices)
        sum += v;
    return sum * (1.0f / static_cast<float>(vertices.size()));
}

std::vector<Vector2> b2MatLib::getResizedVerticesByProportion(const std::vector<Vector2>& vertices,
                                                              Vector2 center, double scale) {
    const float s = static_cast<float>(scale);
    std::vector<Vector2> result;
    result.reserve(vertices.size());
    for (const Vector2& v : vertices)
        result.push_back(center + (v - center) * s);
    return result;
}

// Must keep the same formula and the same 32-bit rounding as getResizedVerticesByProportion, since
// VerticeHelper uses it to move a single point along with a resized shape. A fraction above 1 goes
// past b.
Vector2 b2MatLib::getVectorBetweenPoints(Vector2 a, Vector2 b, double fraction) {
    return a + (b - a) * static_cast<float>(fraction);
}

b2MatLib::Bounds b2MatLib::GetVerticesBounds(const std::vector<Vector2>& vertices) {
    const float minX = getMinX(vertices);
    const float maxX = getMaxX(vertices);
    const float minY = getMinY(vertices);
    const float maxY = getMaxY(vertices);
    // Extents are half-sizes: x from 1 to 5 gives centre 3 and extent 2.
    return Bounds{Vector3((minX + maxX) / 2.0f, (minY + maxY) / 2.0f, 0.0f),
                  Vector3((maxX - minX) / 2.0f, (maxY - minY) / 2.0f, 0.0f)};
}

namespace {

// Smallest or largest x or y; 0 below two vertices.
float Extreme(const std::vector<Vector2>& vertices, bool useX, bool largest) {
    if (vertices.size() < 2) return 0.0f;
    // Starts from a real vertex and not from 0, which would win wrongly as the largest value of an
    // all-negative list.
    float best = useX ? vertices[0].x : vertices[0].y;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const float c = useX ? vertices[i].x : vertices[i].y;
        if (largest ? c > best : c < best) best = c;
    }
    return best;
}

}  // namespace

float b2MatLib::getMinX(const std::vector<Vector2>& vertices) {
    return Extreme(vertices, true, false);
}
float b2MatLib::getMaxX(const std::vector<Vector2>& vertices) {
    return Extreme(vertices, true, true);
}
float b2MatLib::getMinY(const std::vector<Vector2>& vertices) {
    return Extreme(vertices, false, false);
}
float b2MatLib::getMaxY(const std::vector<Vector2>& vertices) {
    return Extreme(vertices, false, true);
}

// With y pointing up, bottom is the smallest y. This and the helpers below return points of the
// bounding box, which need not be vertices.
Vector2 b2MatLib::getCenterBottomOfVertices(const std::vector<Vector2>& vertices) {
    return {(getMinX(vertices) + getMaxX(vertices)) / 2.0f, getMinY(vertices)};
}
Vector2 b2MatLib::getCenterTopOfVertices(const std::vector<Vector2>& vertices) {
    return {(getMinX(vertices) + getMaxX(vertices)) / 2.0f, getMaxY(vertices)};
}
Vector2 b2MatLib::getCenterLeftOfVertices(const std::vector<Vector2>& vertices) {
    return {getMinX(vertices), (getMinY(vertices) + getMaxY(vertices)) / 2.0f};
}
Vector2 b2MatLib::getCenterRightOfVertices(const std::vector<Vector2>& vertices) {
    return {getMaxX(vertices), (getMinY(vertices) + getMaxY(vertices)) / 2.0f};
}
// For the triangle (0, 0), (2, 0), (1, 3) this gives (0, 3), a box corner outside the triangle.
Vector2 b2MatLib::getTopLeftOfVertices(const std::vector<Vector2>& vertices) {
    return {getMinX(vertices), getMaxY(vertices)};
}
Vector2 b2MatLib::getTopRightOfVertices(const std::vector<Vector2>& vertices) {
    return {getMaxX(vertices), getMaxY(vertices)};
}
Vector2 b2MatLib::getBottomRightOfVertices(const std::vector<Vector2>& vertices) {
    return {getMaxX(vertices), getMinY(vertices)};
}
Vector2 b2MatLib::getBottomLeftOfVertices(const std::vector<Vector2>& vertices) {
    return {getMinX(vertices), getMinY(vertices)};
}

bool b2MatLib::IntersectLine(Vector2 l1p1, Vector2 l1p2, Vector2 l2p1, Vector2 l2p2, Vector2& intersectpt) {
    // Each line is written as a * x + b * y = c and the pair is solved by determinants. For (0,
    // 0)-(2, 2) and (0, 2)-(2, 0): d = -8, c1 = 0 and c2 = -4, which gives (1, 1).
    const float a1 = l1p2.y - l1p1.y;
    const float b1 = l1p1.x - l1p2.x;
    const float a2 = l2p2.y - l2p1.y;
    const float b2 = l2p1.x - l2p2.x;
    // Perpendicular segments of length 0.03 give 0.0009 here, which already counts as parallel.
    const float d = a1 * b2 - a2 * b1;
    // Absolute threshold on the direction cross product: it scales with both lengths.
    if (FloatHelper::AreEqual(static_cast<double>(d), 0.0)) {
        intersectpt = Vector2::zero();
        return false;
    }
    const float c1 = a1 * l1p1.x + b1 * l1p1.y;
    const float c2 = a2 * l2p1.x + b2 * l2p1.y;
    intersectpt = Vector2((b2 * c1 - b1 * c2) / d, (a1 * c2 - a2 * c1) / d);
    return true;
}

bool b2MatLib::IntersectLineSegment(Vector2 s1p1, Vector2 s1p2, Vector2 s2p1, Vector2 s2p2,
                                    Vector2& intersectpt) {
    // The point is held locally until both segment checks pass; they run only after IntersectLine
    // has succeeded and filled it.
    Vector2 pt;
    if (IntersectLine(s1p1, s1p2, s2p1, s2p2, pt) && IsVertOverlappingEdge(pt, s1p1, s1p2) &&
        IsVertOverlappingEdge(pt, s2p1, s2p2)) {
        intersectpt = pt;
        return true;
    }
    // (0, 0) is also a possible real crossing, so callers must go by the return value and not by
    // the point.
    intersectpt = Vector2::zero();
    return false;
}

Vector2 b2MatLib::GetClosestPointToSegment(Vector2 segmentPtA, Vector2 segmentPtB, Vector2 point,
                                           bool segmentClamp) {
    return Vector2Extensions::GetClosestPointToSegment(segmentPtA, segmentPtB, point, segmentClamp);
}

// Clamping makes the ends count: for the edge (0, 0)-(2, 0), the point (2.0005, 0) is 0.0005 from
// the end and passes, while (3, 0) is 1 away and fails. A zero-length edge gives a NaN distance,
// which compares false.
bool b2MatLib::IsVertOverlappingEdge(Vector2 vert, Vector2 edgeStart, Vector2 edgeEnd) {
    const Vector2 closest = GetClosestPointToSegment(edgeStart, edgeEnd, vert, true);
    return static_cast<double>(Vector2Extensions::Distance(vert, closest)) < 1.0 / FloatHelper::PRECISION;
}

bool b2MatLib::IsVertOverlappingEdges(Vector2 vert, const std::vector<Vector2>& edges) {
    const std::size_t n = edges.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (IsVertOverlappingEdge(vert, edges[i], edges[i + 1 == n ? 0 : i + 1])) return true;
    }
    return false;
}

bool b2MatLib::IsEdge1OverlappingEdge2(Vector2 e1v1, Vector2 e1v2, Vector2 e2v1, Vector2 e2v2) {
    constexpr double kTolerance = 1.0 / FloatHelper::PRECISION;
    // Without clamping, the distance is to the whole line, so (0, 0)-(1, 0) and (5, 0)-(6, 0)
    // overlap although they share no point.
    const Vector2 p1 = GetClosestPointToSegment(e2v1, e2v2, e1v1, false);
    const Vector2 p2 = GetClosestPointToSegment(e2v1, e2v2, e1v2, false);
    return static_cast<double>(Vector2Extensions::Distance(e1v1, p1)) < kTolerance &&
           static_cast<double>(Vector2Extensions::Distance(e1v2, p2)) < kTolerance;
}

bool b2MatLib::IsEdgeOverlappingShapeEdge(Vector2 ev1, Vector2 ev2,
                                          const std::vector<Vector2>& shapeVertices) {
    const std::size_t n = shapeVertices.size();
    // A single vertex would only pair with itself and form a zero-length edge.
    if (n < 2) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (IsEdge1OverlappingEdge2(ev1, ev2, shapeVertices[i], shapeVertices[i + 1 == n ? 0 : i + 1]))
            return true;
    }
    return false;
}

Vector2 b2MatLib::GetClosestVertice(Vector2 origin, const std::vector<Vector2>& vertices) {
    // at() throws std::out_of_range on an empty list, before the loop is reached.
    Vector2 best = vertices.at(0);
    float bestDistance = std::numeric_limits<float>::max();
    for (const Vector2& v : vertices) {
        const float d = Vector2Extensions::Distance(v, origin);
        // Near ties keep the earlier vertex: distances 1.0, 0.9995 and 0.9 keep the first at the
        // second step and then take the third.
        if (d < bestDistance && !FloatHelper::AreEqual(d, bestDistance)) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

Vector2 b2MatLib::GetCenterOfShape(const std::vector<Vector3>& meshVertices,
                                   const std::vector<int>& triangles) {
    Vector2 weighted;
    double totalArea = 0.0;
    std::vector<Vector2> triangle(3);
    // Leftover indices that do not fill a triangle are ignored. An index outside the mesh,
    // negative ones included after the cast, makes at() throw.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            triangle[k] = meshVertices.at(static_cast<std::size_t>(triangles[i + k])).xy();
        }
        const double area = getArea(triangle);
        // A triangle's vertex average is its centroid, so weighting by area gives the centroid of
        // the whole. Areas 1 and 3 with centroids at x = 0 and x = 4 give 12 / 4 = 3.
        weighted += getErroneousCenterOfVertices(triangle) * static_cast<float>(area);
        totalArea += area;
    }
    // A mesh with no area divides zero by zero and yields NaN.
    return weighted / static_cast<float>(totalArea);
}

}  // namespace game
