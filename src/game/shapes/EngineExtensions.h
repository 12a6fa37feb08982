#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "game/shapes/b2MassData.h"

namespace game {

class EngineExtensions {
  public:
    // Mass, centroid and inertia of a polygon by a fan of triangles from the local origin, all in
    // 32-bit. `mass` and `I` carry the sign of the winding (clockwise gives negative values) and
    // `I` is about the local origin; `center` is right for either winding. Exactly two points
    // give their midpoint and zero mass; an empty list gives a NaN centre.
    static void ComputeMass(const std::vector<eng::Vector2>& vertices, b2MassData& massData, float density);
};

}  // namespace game
