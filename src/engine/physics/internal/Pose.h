#pragma once

#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace eng::physics_internal {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// World pose of a transform as Box2D sees it; roots read their local values directly (the
// common case, and exact, so a pose written back reads back unchanged).
inline void ReadPose(const Transform& t, Vector2& position, float& degrees) {
    if (!t.parent()) {
        position = {t.localPosition.x, t.localPosition.y};
        degrees = t.localRotation;
        return;
    }
    const Vector3 p = t.position();
    position = {p.x, p.y};
    degrees = t.rotation();
}

}  // namespace eng::physics_internal
