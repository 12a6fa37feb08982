#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace game {

// Gives a new object its first motion on its first frame, then removes itself.
class InitializePhysicOnCreationBehaviour : public eng::Behaviour {
  public:
    // Editor-set: units per second.
    eng::Vector2 initialVelocity;
    // Editor-set: an angular impulse in N·m·s, counter-clockwise positive.
    float torqueImpulse = 0.0f;

    void Start() override;
};

}  // namespace game
