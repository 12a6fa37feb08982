#pragma once

#include "engine/core/Vector2.h"

namespace eng {

// An axis-aligned rectangle: (x, y) is the lower-left corner. A camera's viewport is one in
// normalised screen units (0..1), y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    constexpr bool operator==(const Rect&) const = default;
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

}  // namespace eng
