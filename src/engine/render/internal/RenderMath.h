#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL_pixels.h>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"

namespace eng {

inline SDL_Color ToSdlColor(Color c) {
    // Round half up on the clamped (non-negative) value: lround costs a library call per
    // channel, and the draw list converts a colour for every vertex. A NaN channel (a colour
    // tween gone wrong, a bad file) draws as 0: the comparisons below are false for it, where
    // std::clamp would pass it through to an undefined conversion.
    const auto ch = [](float f) {
        const float unit = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
        return static_cast<Uint8>(unit * 255.0f + 0.5f);
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An object's local-to-world map as an affine frame, taken once per object per frame
// rather than walking the parent chain for every vertex.
struct ObjectFrame {
    Vector3 origin;
    Vector3 ex;
    Vector3 ey;
    Vector3 ez;

    static ObjectFrame Of(const Transform& t) {
        ObjectFrame f;
        f.origin = t.TransformPoint(Vector3::zero());
        f.ex = t.TransformPoint({1.0f, 0.0f, 0.0f}) - f.origin;
        f.ey = t.TransformPoint({0.0f, 1.0f, 0.0f}) - f.origin;
        f.ez = t.TransformPoint({0.0f, 0.0f, 1.0f}) - f.origin;
        return f;
    }
    static ObjectFrame Identity() {
        return {Vector3::zero(), {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    }
    Vector3 Apply(Vector3 p) const { return origin + ex * p.x + ey * p.y + ez * p.z; }
    // The frame mirrors (one negative scale): clockwise becomes counter-clockwise.
    bool mirrored() const { return ex.x * ey.y - ex.y * ey.x < 0.0f; }
};

}  // namespace eng

namespace eng {

// The world box of a local box's four corners in the plane z = 0 (and its centre's z).
inline Bounds WorldBoxOf(const ObjectFrame& frame, const Bounds& local) {
    const Vector3 c = local.center;
    const Vector3 e = local.extents;
    const Vector3 corners[4] = {{c.x - e.x, c.y - e.y, c.z},
                                {c.x - e.x, c.y + e.y, c.z},
                                {c.x + e.x, c.y + e.y, c.z},
                                {c.x + e.x, c.y - e.y, c.z}};
    Vector3 lo = frame.Apply(corners[0]);
    Vector3 hi = lo;
    for (const Vector3& corner : corners) {
        const Vector3 w = frame.Apply(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

// The eight corners of a local box carried into the world by `frame`: their hull holds
// everything inside the box.
inline void WorldCornersOf(const ObjectFrame& frame, const Bounds& local, Vector3 (&out)[8]) {
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    for (int k = 0; k < 8; ++k)
        out[k] = frame.Apply({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
}

// The corners of a world box [lo, hi].
inline void CornersOf(Vector3 lo, Vector3 hi, Vector3 (&out)[8]) {
    for (int k = 0; k < 8; ++k)
        out[k] = {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
}

// Whether the hull of `corners` surely draws nothing in the camera's viewport, so its
// renderer can skip all vertex work. Conservative: false when any corner is not in front
// of the near plane (its projection means nothing) or is not finite or lies far off
// (the draw list then culls the geometry with its warning, as it always did), and a
// margin of pixels stands for rounding. The draw list drops an item whose vertices all
// lie outside the viewport anyway, so skipping earlier leaves the picture as it was.
inline bool OutsideView(const CameraView& view, const Vector3* corners, int count) {
    constexpr float kMargin = 2.0f;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float depth = view.Depth(corners[k]);
        if (!(depth >= view.nearClip)) return false;
        const SDL_FPoint p = view.Project(corners[k], depth);
        if (!(std::fabs(p.x) <= DrawList::MAX_VERTEX_PIXELS && std::fabs(p.y) <= DrawList::MAX_VERTEX_PIXELS))
            return false;
        x0 = k == 0 ? p.x : std::min(x0, p.x);
        y0 = k == 0 ? p.y : std::min(y0, p.y);
        x1 = k == 0 ? p.x : std::max(x1, p.x);
        y1 = k == 0 ? p.y : std::max(y1, p.y);
    }
    return count > 0 && (x1 < view.viewX - kMargin || x0 > view.viewX + view.viewWidth + kMargin ||
                         y1 < view.viewY - kMargin || y0 > view.viewY + view.viewHeight + kMargin);
}

// Whether a strip through `points` (world space), no wider than `maxWidth`, surely draws
// nothing in the viewport. Mitred joints reach at most 3 half-widths from their point.
inline bool StripOutsideView(const CameraView& view, const std::vector<Vector3>& points, float maxWidth) {
    if (points.empty()) return false;
    const float reach = 1.5f * std::fabs(maxWidth);
    Vector3 lo = points[0];
    Vector3 hi = points[0];
    for (const Vector3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vector3 pad{reach, reach, reach};
    Vector3 corners[8];
    CornersOf(lo - pad, hi + pad, corners);
    return OutsideView(view, corners, 8);
}

}  // namespace eng
