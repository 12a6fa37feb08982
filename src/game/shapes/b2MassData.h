#pragma once

#include "engine/core/Vector2.h"

namespace game {

// Mass properties of a polygon, filled by EngineExtensions::ComputeMass. Lives in namespace
// game so it never meets Box2D's global record of the same name.
class b2MassData {
  public:
    float mass = 0.0f;
    eng::Vector2 center;
    // Rotational inertia about the local origin.
    float I = 0.0f;
};

}  // namespace game
