/*
 * Turns an arbitrary outline into convex, counter-clockwise pieces small enough for Box2D.
 * Decompose first cleans the outline, then returns it whole, cuts it into a fan, or clips it into
 * triangles and merges those greedily, and finally cleans each piece again. The convexity and ear
 * tests rely on the winding that Clean sets, so cleaning must come first. No state is kept between
 * calls, and an empty result is how a stage reports that it has nothing usable.
 */
#include "engine/physics/PolygonValidator.h"

#include "engine/physics/PhysicsLimits.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {
namespace {

using Path = std::vector<Vector2>;

// Positive when b lies counter-clockwise of a, negative when clockwise, 0 when parallel.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Distance of b from the line through a and c (or from a when a and c coincide).
float DistanceFromLine(Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 ac = c - a;
    const float len = ac.magnitude();
    if (len < 1e-12f) return (b - a).magnitude();
    // The cross product is the area of a parallelogram on base ac, so dividing by the base gives
    // the height. For a (0,0), c (4,0) and b (1,2) that is 8 / 4 = 2.
    return std::abs(Cross(ac, b - a)) / len;
}

// Corner i is an ear when it turns left and no other remaining vertex lies in or on the triangle
// it forms with its neighbours.
bool IsEar(const Path& poly, const std::vector<std::size_t>& idx, std::size_t i) {
    const std::size_t n = idx.size();
    const Vector2 a = poly[idx[(i + n - 1) % n]];
    const Vector2 b = poly[idx[i]];
    const Vector2 c = poly[idx[(i + 1) % n]];
    if (Cross(b - a, c - b) <= 0.0f) return false;  // reflex or flat corner
    for (std::size_t k = 0; k < n; ++k) {
        const Vector2 p = poly[idx[k]];
        // Compared by position, not index, so another vertex at the same place as a corner does
        // not block the ear.
        if (p == a || p == b || p == c) continue;
        if (Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f)
            return false;
    }
    return true;
}

// Ear clipping of a clean counter-clockwise outline; empty when no ear is found (the
// outline crosses itself).
std::vector<Path> Triangulate(const Path& poly) {
    // Clipping removes entries from this index list and leaves poly untouched.
    std::vector<std::size_t> idx(poly.size());
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    std::vector<Path> triangles;
    while (idx.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            if (!IsEar(poly, idx, i)) continue;
            const std::size_t n = idx.size();
            triangles.push_back({poly[idx[(i + n - 1) % n]], poly[idx[i]], poly[idx[(i + 1) % n]]});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The neighbours' corners have changed, so the search starts over. Each clip removes
            // one vertex, so five vertices give two clipped triangles plus the last one.
            break;
        }
        // Triangles already cut are thrown away, so the caller gets a full split or none.
        if (!clipped) return {};
    }
    triangles.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
    return triangles;
}

// Joins two counter-clockwise pieces along a shared edge (a[i]→a[i+1] is b[j+1]→b[j]);
// empty when they share none.
Path Merge(const Path& a, const Path& b) {
    // Both pieces wind the same way, so a shared edge runs in opposite directions in them. Merging
    // A,B,C with A,C,D finds C→A against A→C and gives A,B,C,D: the two sizes added, less 2.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Vector2 p = a[i];
        const Vector2 q = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (b[j] != q || b[(j + 1) % b.size()] != p) continue;
            Path merged;
            for (std::size_t k = 0; k <= i; ++k)
                merged.push_back(a[k]);
            // b from after p round to before q.
            for (std::size_t k = 2; k < b.size(); ++k)
                merged.push_back(b[(j + k) % b.size()]);
            for (std::size_t k = i + 1; k < a.size(); ++k)
                merged.push_back(a[k]);
            return merged;
        }
    }
    return {};
}

// Greedy merge of triangles into convex pieces within the vertex limit.
std::vector<Path> MergeConvex(std::vector<Path> pieces) {
    bool merged = true;
    while (merged) {
        merged = false;
        // Any merge ends both loops and restarts the scan, because piece i has grown and the
        // pieces after j have shifted. It terminates since each merge leaves one piece fewer.
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Path m = Merge(pieces[i], pieces[j]);
                if (m.empty() || m.size() > static_cast<std::size_t>(PolygonValidator::MAX_VERTICES))
                    continue;
                // Two convex pieces can still form a reflex corner where their shared edge ended.
                if (!PolygonValidator::IsConvex(m)) continue;
                pieces[i] = std::move(m);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    return pieces;
}

}  // namespace

// Shoelace formula, positive for a counter-clockwise path: the unit square sums to 2 and gives 1.
// The sum is in double because products of coordinates near 1e6 reach 1e12, beyond float's
// precision.
float PolygonValidator::SignedArea(const std::vector<Vector2>& path) {
    double sum = 0.0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vector2 a = path[i];
        const Vector2 b = path[(i + 1) % path.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return static_cast<float>(sum * 0.5);
}

bool PolygonValidator::IsConvex(const std::vector<Vector2>& path) {
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = path[(i + n - 1) % n];
        const Vector2 b = path[i];
        const Vector2 c = path[(i + 1) % n];
        // Flat corners pass; a right turn fails, so the path must be counter-clockwise.
        if (Cross(b - a, c - b) < 0.0f) return false;
    }
    return true;
}

std::vector<Vector2> PolygonValidator::Clean(const std::vector<Vector2>& input) {
    Path path;
    path.reserve(input.size());
    for (const Vector2& p : input) {
        // One bad point rejects the whole outline rather than being skipped, which would change
        // the shape.
        if (!PhysicsLimits::InWorld(p)) return {};
        // Measured from the last point kept, so a run of close points cannot vanish entirely: of x
        // = 0, 0.004, 0.008 only the middle one goes.
        if (!path.empty() && Vector2::Distance(path.back(), p) < WELD_DISTANCE) continue;
        path.push_back(p);
    }
    // The outline is closed implicitly, so a last point repeating the first is a duplicate as
    // well.
    while (path.size() > 1 && Vector2::Distance(path.front(), path.back()) < WELD_DISTANCE)
        path.pop_back();
    // Drop collinear points until none is left; each pass removes at least one or stops.
    bool removed = true;
    while (removed && path.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < path.size() && path.size() >= 3; ++i) {
            const std::size_t n = path.size();
            const Vector2 a = path[(i + n - 1) % n];
            const Vector2 c = path[(i + 1) % n];
            // The second test catches a spike that goes out and comes back to the same place,
            // whose tip can be far from both neighbours.
            if (DistanceFromLine(a, path[i], c) < COLLINEAR_DISTANCE ||
                Vector2::Distance(a, c) < WELD_DISTANCE) {
                path.erase(path.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                // Looks again at the index the next point has moved into. At 0 the unsigned value
                // wraps round and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    if (path.size() < 3) return {};
    const float area = SignedArea(path);
    if (std::abs(area) < MIN_AREA) return {};
    if (area < 0.0f) std::reverse(path.begin(), path.end());
    return path;
}

std::vector<std::vector<Vector2>> PolygonValidator::Decompose(const std::vector<Vector2>& input) {
    const Path clean = Clean(input);
    if (clean.empty()) return {};
    std::vector<Path> pieces;
    if (IsConvex(clean)) {
        if (clean.size() <= static_cast<std::size_t>(MAX_VERTICES)) return {clean};
        // A fan of convex pieces sharing vertex 0; each piece is a sub-polygon of a convex
        // one, so it is convex too.
        for (std::size_t start = 1; start + 1 < clean.size(); start += MAX_VERTICES - 2) {
            // Steps of 6 make neighbouring pieces share an edge from vertex 0. Ten vertices give 0
            // to 7, then 0,7,8,9.
            Path piece{clean[0]};
            for (std::size_t k = start;
                 k < clean.size() && piece.size() < static_cast<std::size_t>(MAX_VERTICES); ++k)
                piece.push_back(clean[k]);
            pieces.push_back(std::move(piece));
        }
    } else {
        pieces = Triangulate(clean);
        if (pieces.empty()) return {};
        pieces = MergeConvex(std::move(pieces));
    }
    std::vector<Path> out;
    for (const Path& p : pieces) {
        // Merged pieces may hold flat corners, which IsConvex allows, and splitting may leave
        // slivers; this drops the extra points and any piece below the minimum area.
        Path c = Clean(p);
        if (!c.empty()) out.push_back(std::move(c));
    }
    return out;
}

}  // namespace eng
