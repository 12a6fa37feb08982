/*
 * Sorts, scales, cuts and hit-tests convex polygons held as plain vertex lists, taking areas,
 * averages and line intersections from b2MatLib. No state is kept between calls: results come back
 * by value or through the caller's references. Cutting classifies vertices by their side of the
 * chord, adds the chord ends to both halves and leaves it to the clockwise sort to restore
 * boundary order. The inside test and the crossing list share one edge walk, whose repeated hits
 * at corners are merged before anyone counts them.
 */
#include "game/shapes/VerticeHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "game/common/FloatHelper.h"
#include "game/common/Vector2Extensions.h"
#include "game/shapes/b2MatLib.h"

namespace game {

namespace {

// Points closer than this (squared distance, world units squared) are the same point for the
// clockwise sort.
constexpr float kSamePointSqrDistance = 1e-10f;

// Angle of d measured from +y towards +x, in (-pi, pi]: ascending order walks clockwise in a
// y-up frame starting just clockwise of straight down.
float ClockwiseAngle(Vector2 d) {
    // x and y are swapped against the usual atan2(y, x), which moves zero to +y and makes the
    // angle grow clockwise: (0, 1) gives 0, (1, 0) gives pi/2 and (-1, 0) gives -pi/2.
    return static_cast<float>(std::atan2(static_cast<double>(d.x), static_cast<double>(d.y)));
}

// Sort key of one point around the origin: angle first, then distance from the origin.
struct ClockwiseKey {
    float angle;
    float sqrMagnitude;
    Vector2 point;

    // Both comparisons are exact. A tolerance here would break transitivity (a near b, b near c, a
    // not near c), which std::sort needs.
    bool operator<(const ClockwiseKey& o) const {
        return angle < o.angle || (angle == o.angle && sqrMagnitude < o.sqrMagnitude);
    }
};

ClockwiseKey MakeKey(Vector2 point, Vector2 origin) {
    const Vector2 d = point - origin;
    // The untouched point travels with its key, so sorting gives back the exact input coordinates
    // rather than ones rebuilt from the difference.
    ClockwiseKey key{ClockwiseAngle(d), d.sqrMagnitude(), point};
    // Keep the order strict and weak even for non-finite input (a NaN compares false with
    // everything and would let the sort run past the range).
    if (std::isnan(key.angle)) key.angle = std::numeric_limits<float>::infinity();
    if (std::isnan(key.sqrMagnitude)) key.sqrMagnitude = std::numeric_limits<float>::infinity();
    return key;
}

// Shifts larger keys one place up until k fits. Angles 0.5, -1, 0.2 become -1, 0.5, 0.2 and then
// -1, 0.2, 0.5. The cost is quadratic, so it suits only the short lists SortClockwise hands it;
// zero or one key is left alone.
void InsertionSort(ClockwiseKey* keys, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const ClockwiseKey k = keys[i];
        std::size_t j = i;
        while (j > 0 && k < keys[j - 1]) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = k;
    }
}

bool IsFactorOne(double factor) {
    return FloatHelper::AreEqual(factor, 1.0);
}

// SplitVertices compares this with det, which is twice a triangle's area and not a distance. The
// matching distance from the line is this value divided by the chord length, so a longer chord has
// a narrower band.
constexpr double kTolerance = 1.0 / FloatHelper::PRECISION;

}  // namespace

int VerticeHelper::GetShapeCrossingPointsResultComparer::Compare(
    const GetShapeCrossingPointsResult& leftResult, const GetShapeCrossingPointsResult& rightResult) const {
    const Vector2 l = leftResult.intersectpt;
    const Vector2 r = rightResult.intersectpt;
    if (l.x < r.x) return -1;
    if (l.x > r.x) return 1;
    if (l.y < r.y) return -1;
    if (l.y > r.y) return 1;
    return 0;
}

int VerticeHelper::ClockwiseVector2Comparer::Compare(Vector2 first, Vector2 second) const {
    // This test must come before the angles: two almost identical points close to the origin can
    // still see it in very different directions.
    if (Vector2Extensions::SqrDistance(first, second) < kSamePointSqrDistance) return 0;
    const Vector2 d1 = first - origin;
    const Vector2 d2 = second - origin;
    const float a1 = ClockwiseAngle(d1);
    const float a2 = ClockwiseAngle(d2);
    if (a1 < a2) return -1;
    if (a1 > a2) return 1;
    // On one ray the nearer point comes first: around (0, 0), the point (0, 1) precedes (0, 3).
    return d1.sqrMagnitude() < d2.sqrMagnitude() ? -1 : 1;
}

void VerticeHelper::SortClockwise(std::vector<Vector2>& vertices) {
    const std::size_t n = vertices.size();
    if (n < 2) return;
    // The average of a convex polygon's vertices lies within it, so ordering by angle around it
    // gives the boundary order. It is taken once, before any vertex is overwritten.
    const Vector2 origin = b2MatLib::getErroneousCenterOfVertices(vertices);
    // The same order as ClockwiseVector2Comparer, with each angle computed once. Points that
    // compare equal there (closer than 1e-10) may come out in either order, as with any
    // unstable sort.
    constexpr std::size_t kInline = 32;
    // Up to 32 points are sorted in a stack buffer without a heap allocation; longer lists take
    // the std::sort path below with the same keys.
    if (n <= kInline) {
        std::array<ClockwiseKey, kInline> keys;
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = MakeKey(vertices[i], origin);
        InsertionSort(keys.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            vertices[i] = keys[i].point;
        return;
    }
    std::vector<ClockwiseKey> keys;
    keys.reserve(n);
    for (const Vector2& v : vertices)
        keys.push_back(MakeKey(v, origin));
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < n; ++i)
        vertices[i] = keys[i].point;
}

std::vector<Vector2> VerticeHelper::CloneVertices(const std::vector<Vector2>& vertices) {
    return std::vector<Vector2>(vertices.begin(), vertices.end());
}

std::vector<Vector2> VerticeHelper::ResizeVertices(const std::vector<Vector2>& vertices, double resizeFactor,
                                                   std::optional<Vector2> center) {
    // Returning here keeps each coordinate bit for bit, where running the formula could round it.
    if (IsFactorOne(resizeFactor)) return vertices;
    const Vector2 point = center ? *center : b2MatLib::getErroneousCenterOfVertices(vertices);
    return b2MatLib::getResizedVerticesByProportion(vertices, point, resizeFactor);
}

double VerticeHelper::GetEffectiveResizeRatio(double desiredAreaPerUnitRatio, double currentArea,
                                              double targetArea) {
    // Area grows with the square of length, hence the root: from area 4 to area 16 with a ratio of
    // 1 gives 2. A current area of zero makes the result infinite, or NaN when the target is zero
    // too.
    return std::sqrt(targetArea / currentArea * desiredAreaPerUnitRatio);
}

namespace {

// p + (c - p) * f: the difference in 32-bit, the rest in double, rounded once.
float ScaleCoordinate(float c, float p, double f) {
    // With p = 1, c = 3 and f = 2.5 the result is 1 + 2 * 2.5 = 6. The point p itself stays where
    // it is for a finite factor.
    const float diff = c - p;
    return static_cast<float>(static_cast<double>(p) + static_cast<double>(diff) * f);
}

}  // namespace

// Only x moves, so the area changes by the factor and not by its square. A negative factor mirrors
// the polygon and so reverses the direction in which the list runs round it.
std::vector<Vector2> VerticeHelper::ResizeVerticesX(const std::vector<Vector2>& vertices, double resizeFactor,
                                                    Vector2 resizeCenter) {
    if (IsFactorOne(resizeFactor)) return CloneVertices(vertices);
    std::vector<Vector2> result;
    result.reserve(vertices.size());
    for (const Vector2& v : vertices)
        result.emplace_back(ScaleCoordinate(v.x, resizeCenter.x, resizeFactor), v.y);
    return result;
}

std::vector<Vector2> VerticeHelper::ResizeVerticesY(const std::vector<Vector2>& vertices, double resizeFactor,
                                                    Vector2 resizeCenter) {
    if (IsFactorOne(resizeFactor)) return CloneVertices(vertices);
    std::vector<Vector2> result;
    result.reserve(vertices.size());
    for (const Vector2& v : vertices)
        result.emplace_back(v.x, ScaleCoordinate(v.y, resizeCenter.y, resizeFactor));
    return result;
}

std::vector<Vector2> VerticeHelper::ResizeVerticesToArea(const std::vector<Vector2>& vertices,
                                                         double desiredArea, Vector2& center,
                                                         double& effectiveResizeRatio) {
    // A 2 x 2 square at (0, 0) to (2, 2) with a desired area of 9 gives the ratio sqrt(9 / 4) =
    // 1.5 and the centre (1, 1), so its corners move to (-0.5, -0.5) and (2.5, 2.5).
    effectiveResizeRatio = GetEffectiveResizeRatio(1.0, b2MatLib::getArea(vertices), desiredArea);
    center = b2MatLib::getErroneousCenterOfVertices(vertices);
    return ResizeVertices(vertices, effectiveResizeRatio, center);
}

// Takes the centre and ratio reported by ResizeVerticesToArea and applies the same formula to one
// extra point. In that example, centre (1, 1) and ratio 1.5 carry (2, 1) to (2.5, 1).
Vector2 VerticeHelper::ResizeOneMoreVertices_JustLike_ResizeVerticesToArea(Vector2 vertice, Vector2 center,
                                                                           double effectiveResizeRatio) {
    return b2MatLib::getVectorBetweenPoints(center, vertice, effectiveResizeRatio);
}

bool VerticeHelper::SplitVertices(const std::vector<Vector2>& vertices, Vector2 A, Vector2 B,
                                  std::vector<Vector2>& verticesShape1,
                                  std::vector<Vector2>& verticesShape2) {
    // The outputs are emptied before the input is read, so neither may be the same list as
    // vertices, and the two must be different lists.
    verticesShape1.clear();
    verticesShape2.clear();
    // Each half holds at most every vertex plus the two cut points.
    verticesShape1.reserve(vertices.size() + 2);
    verticesShape2.reserve(vertices.size() + 2);
    for (const Vector2& v : vertices) {
        // The sign tells the side. For A = (0, 0), B = (2, 0) and v = (1, 1) the value is 2, so v
        // goes to the first half; v = (1, -1) gives -2 and goes to the second.
        const double d = b2MatLib::det(A.x, A.y, B.x, B.y, v.x, v.y);
        if (d > kTolerance) {
            verticesShape1.push_back(v);
        } else if (d < -kTolerance) {
            verticesShape2.push_back(v);
        } else if (Vector2Extensions::Distance(v, A) >= MINIMUM_DISTANCE_TO_ADD_VERTICE &&
                   Vector2Extensions::Distance(v, B) >= MINIMUM_DISTANCE_TO_ADD_VERTICE) {
            // A polygon vertex the cut passes through belongs to both halves.
            verticesShape1.push_back(v);
            verticesShape2.push_back(v);
        }
    }
    // The cut points close both halves. Appending them at the end is enough, because the sort
    // below puts them in their place on the boundary.
    addIfDoesntExists(A, verticesShape1);
    addIfDoesntExists(B, verticesShape1);
    addIfDoesntExists(A, verticesShape2);
    addIfDoesntExists(B, verticesShape2);
    // A half needs three points to be a polygon. A chord along the bottom edge of a square leaves
    // only A and B on the outer side, so the cut is refused.
    if (verticesShape1.size() > 2 && verticesShape2.size() > 2) {
        SortClockwise(verticesShape1);
        SortClockwise(verticesShape2);
        return true;
    }
    verticesShape1.clear();
    verticesShape2.clear();
    return false;
}

// The point already in the list wins: when it matches within tolerance, its coordinates stay and
// the new ones are dropped.
void VerticeHelper::addIfDoesntExists(Vector2 vertToAdd, std::vector<Vector2>& vertices) {
    for (const Vector2& v : vertices) {
        if (Vector2Extensions::VecEquals(v, vertToAdd)) return;
    }
    vertices.push_back(vertToAdd);
}

std::vector<VerticeHelper::GetShapeCrossingPointsResult> VerticeHelper::GetShapeCrossingPoints(
    const std::vector<Vector2>& shapeVertices, Vector2 start, Vector2 end) {
    std::vector<GetShapeCrossingPointsResult> results;
    const std::size_t n = shapeVertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The walk begins with the closing edge: for four vertices the edges are 3-0, 0-1, 1-2 and
        // 2-3.
        const Vector2 p = shapeVertices[i == 0 ? n - 1 : i - 1];
        const Vector2 q = shapeVertices[i];
        Vector2 pt;
        if (b2MatLib::IntersectLineSegment(start, end, p, q, pt)) results.push_back({pt, p, q});
    }
    // A segment through a corner hits both edges that meet there; merging those hits lets callers
    // read the list size as a number of distinct points.
    SortAndRemoveDuplicates(results);
    // The sort went by x, not by distance. From (5, 0) to (-5, 0) across a square spanning -1 to 1
    // it yields (-1, 0), then (1, 0); the squared distances 36 and 16 cause the swap.
    if (results.size() >= 2 && Vector2Extensions::SqrDistance(start, results[0].intersectpt) >
                                   Vector2Extensions::SqrDistance(start, results[1].intersectpt)) {
        std::swap(results[0], results[1]);
    }
    return results;
}

void VerticeHelper::SortAndRemoveDuplicates(std::vector<GetShapeCrossingPointsResult>& results) {
    // The early return is needed: with a single element the wrap-around below would compare it
    // with itself and erase it.
    if (results.size() < 2) return;
    const GetShapeCrossingPointsResultComparer comparer;
    std::sort(results.begin(), results.end(),
              [&](const GetShapeCrossingPointsResult& a, const GetShapeCrossingPointsResult& b) {
                  return comparer.Compare(a, b) < 0;
              });
    // Each element against its successor, the last against the first; after a removal the scan
    // goes on from the element that followed the removed one.
    std::size_t i = 0;
    while (i < results.size()) {
        // For two equal crossings i = 0 gives j = 1 and the second is erased; i is then 1, the
        // size is 1 and the loop ends with one left.
        const std::size_t j = (i + 1) % results.size();
        ++i;
        if (Vector2Extensions::VecEquals(results[i - 1].intersectpt, results[j].intersectpt)) {
            results.erase(results.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

// Inside means exactly one crossing on each side. For a square from 0 to 2 and the point (1, 1), a
// is 4 and the rays cross x = 0 and x = 2. The point (5, 1) also has one crossing on its left, but
// none on its right.
bool VerticeHelper::IsPointInsideShape(const std::vector<Vector2>& shapeVertices, Vector2 point,
                                       bool includePointOnEdge) {
    // Two horizontal half-rays, each long enough to leave the shape; relies on convexity.
    const float a = 2.0f * (b2MatLib::getMaxX(shapeVertices) - b2MatLib::getMinX(shapeVertices));
    const auto left = GetShapeCrossingPoints(shapeVertices, Vector2(point.x - a, point.y), point);
    bool onEdge = includePointOnEdge && IsPointOnEdge(point, left);
    if (left.size() != 1) return onEdge;
    const auto right = GetShapeCrossingPoints(shapeVertices, point, Vector2(point.x + a, point.y));
    if (includePointOnEdge) onEdge = onEdge || IsPointOnEdge(point, right);
    // One crossing on each side does not rule out an edge running along the rays: (1, 1.9995) in
    // that square passes both counts yet lies within 0.001 of the top edge, so it is rejected when
    // edges are excluded.
    if (right.size() == 1) return includePointOnEdge ? true : !IsPointOnEdges(shapeVertices, point);
    return onEdge;
}

// Looks only at crossings already found, whereas IsPointOnEdges measures the distance to the
// polygon's edges.
bool VerticeHelper::IsPointOnEdge(Vector2 point, const std::vector<GetShapeCrossingPointsResult>& results) {
    for (const auto& r : results) {
        if (Vector2Extensions::VecEquals(r.intersectpt, point)) return true;
    }
    return false;
}

bool VerticeHelper::IsPointOnEdges(const std::vector<Vector2>& vertices, Vector2 point) {
    return b2MatLib::IsVertOverlappingEdges(point, vertices);
}

// Stops at the first hit and needs no sorting or merging. A segment wholly inside, clear of the
// edges, gives false.
bool VerticeHelper::IsCrossingShape(const std::vector<Vector2>& shapeVertices, Vector2 start, Vector2 end) {
    const std::size_t n = shapeVertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 pt;
        if (b2MatLib::IntersectLineSegment(start, end, shapeVertices[i == 0 ? n - 1 : i - 1],
                                           shapeVertices[i], pt))
            return true;
    }
    return false;
}

// Tests each edge of shape2 against shape1 until one hits, so disjoint shapes cost the full
// product of their edge counts.
bool VerticeHelper::DoShapesIntersect(const std::vector<Vector2>& shape1,
                                      const std::vector<Vector2>& shape2) {
    const std::size_t n = shape2.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (IsCrossingShape(shape1, shape2[i], shape2[i + 1 == n ? 0 : i + 1])) return true;
    }
    return false;
}

// Order and count are kept, so an index into the 2D list is valid for the result.
std::vector<Vector3> VerticeHelper::Vector2To3(const std::vector<Vector2>& vertices2d) {
    std::vector<Vector3> result;
    result.reserve(vertices2d.size());
    for (const Vector2& v : vertices2d)
        result.emplace_back(v.x, v.y, 0.0f);
    return result;
}

}  // namespace game
