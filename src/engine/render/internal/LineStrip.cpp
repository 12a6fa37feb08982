/*
 * Builds a textured strip of quads along a polyline and works out which stretches of a line are
 * covered by quads. GapsAlongLine produces sorted, merged distance ranges that can be passed as
 * LineStyle::gaps. EmitLineStrip cleans the points, measures the line, places samples at joints,
 * texture restarts and gap ends, then draws one quad between neighbouring samples outside the
 * gaps. Both measure distance from the first point by full 3D segment length, which keeps gaps and
 * samples on the same scale.
 */
#include "engine/render/internal/LineStrip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {
namespace {

struct Sample {
    float s;         // distance from the start along the line
    Vector3 p;       // world point
    Vector3 offset;  // half-width direction (unit width), mitred at joints
};

// The unit vector to the left of a -> b in the xy plane: from (0, 0) to (2, 0) it is (0, 1). A
// segment running only along z has none and gives zero, so it gets no width.
Vector3 Normal(Vector3 a, Vector3 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0f) return {0.0f, 0.0f, 0.0f};
    return {-dy / len, dx / len, 0.0f};
}

// Whether distance `s` along the line falls in one of the sorted gaps.
bool InGap(const std::vector<std::pair<float, float>>* gaps, float s) {
    if (!gaps) return false;
    for (const auto& [from, to] : *gaps) {
        if (s < from) return false;
        if (s <= to) return true;
    }
    return false;
}

// The part [enter, exit] of the segment a + t (b - a), t in [0, 1], inside the convex
// quad; false when it misses it (or the quad has no area).
bool ClipToQuad(Vector2 a, Vector2 b, const LineGapQuad& quad, float& enter, float& exit) {
    // Twice the signed area by the shoelace sum. Its sign tells the winding, and `side` uses it to
    // turn the edge normals inward for either order of corners. The negated test below also
    // refuses a NaN area.
    float area = 0.0f;
    for (std::size_t k = 0; k < 4; ++k) {
        const Vector2 p = quad[k];
        const Vector2 q = quad[(k + 1) % 4];
        area += p.x * q.y - q.x * p.y;
    }
    if (!(std::fabs(area) > 1e-12f)) return false;
    const float side = area > 0.0f ? 1.0f : -1.0f;
    const Vector2 d{b.x - a.x, b.y - a.y};
    enter = 0.0f;
    exit = 1.0f;
    for (std::size_t k = 0; k < 4; ++k) {
        const Vector2 p = quad[k];
        const Vector2 q = quad[(k + 1) % 4];
        // Inward normal of the edge p -> q.
        const Vector2 n{-(q.y - p.y) * side, (q.x - p.x) * side};
        const float num = n.x * (a.x - p.x) + n.y * (a.y - p.y);
        const float den = n.x * d.x + n.y * d.y;
        // The segment runs parallel to this edge, so it lies wholly on one side: outside it misses
        // the quad, inside this edge sets no limit.
        if (den == 0.0f) {
            if (num < 0.0f) return false;
            continue;
        }
        const float t = -num / den;
        // Heading inward across an edge raises `enter`, heading outward lowers `exit`. From (0, 0)
        // to (4, 0) through a box spanning x 1 to 3 and y -1 to 1, this leaves 0.25 and 0.75.
        if (den > 0.0f) {
            enter = std::max(enter, t);
        } else {
            exit = std::min(exit, t);
        }
        if (enter > exit) return false;
    }
    return std::isfinite(enter) && std::isfinite(exit);
}

}  // namespace

void GapsAlongLine(const std::vector<Vector3>& points, const std::vector<LineGapQuad>& quads,
                   std::vector<std::pair<float, float>>& out) {
    out.clear();
    if (quads.empty()) return;
    float s0 = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 a = points[i];
        const Vector3 b = points[i + 1];
        const float length = (b - a).magnitude();
        // Segments without a usable length add no gap and do not advance s0.
        if (length > 0.0f && std::isfinite(length)) {
            for (const LineGapQuad& quad : quads) {
                float enter = 0.0f;
                float exit = 0.0f;
                if (ClipToQuad({a.x, a.y}, {b.x, b.y}, quad, enter, exit))
                    out.emplace_back(s0 + enter * length, s0 + exit * length);
            }
            s0 += length;
        }
    }
    // Sorting by start lets one pass merge overlapping or touching ranges in place: (1, 3), (2,
    // 5), (7, 8) become (1, 5), (7, 8). `kept` never passes the range being read, so nothing
    // unread is overwritten. InGap relies on this order to stop early.
    std::sort(out.begin(), out.end());
    std::size_t kept = 0;
    for (const auto& gap : out) {
        if (kept > 0 && gap.first <= out[kept - 1].second) {
            out[kept - 1].second = std::max(out[kept - 1].second, gap.second);
        } else {
            out[kept++] = gap;
        }
    }
    out.resize(kept);
}

void EmitLineStrip(DrawList& list, const CameraView& view, const std::vector<Vector3>& input,
                   const LineStyle& style) {
    // Drop repeated points: they have no direction.
    thread_local std::vector<Vector3> pts;
    pts.clear();
    for (const Vector3& p : input) {
        // One bad point drops the whole line, because every distance after it would be spoiled
        // too.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            list.Cull("a point is not a finite number");
            return;
        }
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(p);
    }
    if (pts.size() < 2) return;

    thread_local std::vector<float> cumulative;
    cumulative.assign(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i)
        cumulative[i] = cumulative[i - 1] + (pts[i] - pts[i - 1]).magnitude();
    const float total = cumulative.back();
    if (!(total > 0.0f)) return;
    // The lower bound keeps `period` finite when repeats is zero or negative. Without a texture
    // there is one repeat, hence no restart cuts.
    const float repeats = std::clamp(style.texture ? style.repeats : 1.0f, 1e-3f, MAX_LINE_REPEATS);

    // Joints: mitre of the two segment normals, no longer than 3 half-widths.
    thread_local std::vector<Sample> samples;
    samples.clear();
    // Ends use their only segment's normal. At a right-angle turn the mitre's cosine is about
    // 0.707, so the offset grows to about 1.414 and both segments keep their width. Where the line
    // doubles back the normals cancel, and the first one is used instead of dividing by nearly
    // zero.
    const auto jointOffset = [&](std::size_t i) {
        if (i == 0) return Normal(pts[0], pts[1]);
        if (i + 1 == pts.size()) return Normal(pts[i - 1], pts[i]);
        const Vector3 n1 = Normal(pts[i - 1], pts[i]);
        const Vector3 n2 = Normal(pts[i], pts[i + 1]);
        Vector3 m = n1 + n2;
        const float len = m.magnitude();
        if (len < 1e-4f) return n1;
        m = m / len;
        const float cosHalf = Vector3::Dot(m, n1);
        return m * (1.0f / std::max(cosHalf, 1.0f / 3.0f));
    };
    // World length of one texture repeat. A line of length 10 with 2.5 repeats has period 4, so
    // the loop below cuts it at 4 and 8. The small tolerances, scaled by `total`, avoid sliver
    // quads next to a joint.
    const float period = total / repeats;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        samples.push_back({cumulative[i], pts[i], jointOffset(i)});
        // Texture restarts strictly inside this segment.
        const Vector3 n = Normal(pts[i], pts[i + 1]);
        const float s0 = cumulative[i];
        const float s1 = cumulative[i + 1];
        const std::size_t first = samples.size();
        for (float k = std::floor(s0 / period) + 1.0f; k * period < s1 - 1e-6f * total; k += 1.0f) {
            const float s = k * period;
            if (s <= s0 + 1e-6f * total) continue;
            const float t = (s - s0) / (s1 - s0);
            samples.push_back({s, pts[i] + (pts[i + 1] - pts[i]) * t, n});
        }
        // The ends of the gaps inside this segment, square across the line.
        if (style.gaps) {
            for (const auto& [from, to] : *style.gaps) {
                // Cutting at both ends of a gap makes each quad lie wholly inside or outside it,
                // so one test per quad is enough later.
                for (const float s : {from, to}) {
                    if (s <= s0 + 1e-6f * total || s >= s1 - 1e-6f * total) continue;
                    const float t = (s - s0) / (s1 - s0);
                    samples.push_back({s, pts[i] + (pts[i + 1] - pts[i]) * t, n});
                }
            }
            // Restart cuts and gap ends were added separately, so they are put in order here. The
            // sort begins after the joint's own sample, which must stay first in its segment.
            std::sort(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end(),
                      [](const Sample& x, const Sample& y) { return x.s < y.s; });
        }
    }
    samples.push_back({total, pts.back(), jointOffset(pts.size() - 1)});

    // The item carries a single depth, the mean over the points.
    float depthSum = 0.0f;
    for (const Vector3& p : pts)
        depthSum += view.Depth(p);
    list.BeginItem(style.layer, style.order, depthSum / static_cast<float>(pts.size()), style.texture);
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const Sample& a = samples[i];
        const Sample& b = samples[i + 1];
        // The midpoint is tested because a quad beside a gap shares its end with it, and InGap
        // counts the ends as inside.
        if (InGap(style.gaps, 0.5f * (a.s + b.s))) continue;
        // Which repeat this quad belongs to. The nudge moves a start that rounding left just below
        // a boundary into the next repeat, and the cap stops it from going past the last. With
        // period 4 and 2.5 repeats, the quad from 8 to 10 is piece 2 and runs from u 0 to 0.5.
        const float piece = std::min(std::floor(a.s / period + 1e-4f), std::ceil(repeats) - 1.0f);
        const float uA = std::clamp(a.s / period - piece, 0.0f, 1.0f);
        const float uB = std::clamp(b.s / period - piece, 0.0f, 1.0f);
        const auto corner = [&](const Sample& at, float side, float u) -> SDL_Vertex {
            const float f = at.s / total;
            const float halfWidth = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * f);
            const Vector3 w = at.p + at.offset * (side * halfWidth);
            const float depth = view.Depth(w);
            // Only centre points are tested against the near plane below, and an offset corner may
            // lie closer, so its depth is kept above zero for the projection.
            return {view.Project(w, std::max(depth, 1e-6f)),
                    ToSdlColor(Color::Lerp(style.startColor, style.endColor, f)),
                    {u, side > 0.0f ? 0.0f : 1.0f}};
        };
        // A quad with either end in front of the near plane is left out whole rather than clipped.
        if (view.Depth(a.p) < view.nearClip || view.Depth(b.p) < view.nearClip) continue;
        // The corners go round the quad, left and right of a, then right and left of b, so the two
        // triangles share the diagonal from base to base + 2.
        const int base = list.AddVertex(corner(a, 1.0f, uA));
        list.AddVertex(corner(a, -1.0f, uA));
        list.AddVertex(corner(b, -1.0f, uB));
        list.AddVertex(corner(b, 1.0f, uB));
        list.AddTriangle(base, base + 1, base + 2);
        list.AddTriangle(base, base + 2, base + 3);
    }
    list.EndItem();
}

}  // namespace eng
