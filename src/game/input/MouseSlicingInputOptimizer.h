#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace game {

// Per level: pops the bubbles lying on the path the finger swept since the last frame, so
// a quick swipe bursts every bubble it crosses even when the pointer never stopped over
// one. Does nothing while a block owns the swipe (the swipe is a cut, not a bubble sweep).
class MouseSlicingInputOptimizer : public eng::Behaviour {
  public:
    // Shorter sweeps than this (world units) count as no movement.
    static constexpr float MIN_SWEEP_DISTANCE = 1e-5f;

    void Update() override;

    bool PrevPosIsValid() const { return prevPosIsValid; }
    eng::Vector2 PrevTouchPosition() const { return prevTouchPosition; }

  private:
    void PopAlong(eng::Vector2 from, eng::Vector2 to) const;

    bool prevPosIsValid = false;
    eng::Vector2 prevTouchPosition;  // world frame
};

}  // namespace game
