#pragma once

#include <algorithm>
#include <cmath>

#include <SDL_pixels.h>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"

namespace eng {

inline SDL_Color ToSdlColor(Color c) {
    // Round half up on the clamped (non-negative) value: lround costs a library call per
    // channel, and the draw list converts a colour for every vertex.
    const auto ch = [](float f) { return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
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

}  // namespace eng
