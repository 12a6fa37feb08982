#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/shapes/b2MassData.h"

namespace game {

class EngineExtensions {
  public:
    // Mass, centroid and inertia of a polygon by a fan of triangles from the local origin, all in
    // 32-bit. `mass` and `I` carry the sign of the winding (clockwise gives negative values) and
    // `I` is about the local origin; `center` is right for either winding. Exactly two points
    // give their midpoint and zero mass; an empty list gives a NaN centre.
    static void ComputeMass(const std::vector<eng::Vector2>& vertices, b2MassData& massData, float density);
    // The same on the collider's outline (its path 0, in the object's local frame); a
    // missing collider, or one with no path, gives the empty-list result. A pointer, so
    // that braced vertex lists still pick the overload above.
    static void ComputeMass(const eng::PolygonCollider2D* collider, b2MassData& massData, float density);
};

}  // namespace game
