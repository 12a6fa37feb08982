#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/services/TransitionType.h"

namespace game {

// Interpolation between two values along a transition curve. t is clamped to [0, 1]; an
// unknown curve throws std::runtime_error "Unknown TransitionType: <name>".
class TransitionHelper {
  public:
    static float Step(float a, float b, float t, TransitionType tt);
    static eng::Vector2 Step(eng::Vector2 a, eng::Vector2 b, float t, TransitionType tt);
    static eng::Vector3 Step(eng::Vector3 a, eng::Vector3 b, float t, TransitionType tt);

    // There and back: a at t = 0, b at t = 0.5, a again at t = 1, smooth at both turns.
    static float SmoothWaveStep(float a, float b, float t);

  private:
    // The 0..1 factor the vector forms blend with.
    static float Factor(float t, TransitionType tt);
};

}  // namespace game
