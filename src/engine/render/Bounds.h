#pragma once

#include <algorithm>

#include "engine/core/Vector3.h"

namespace eng {

// An axis-aligned box given by its centre and half sizes.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    bool operator==(const Bounds&) const = default;
};

}  // namespace eng
