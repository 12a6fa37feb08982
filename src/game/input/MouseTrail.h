#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/TrailRenderer.h"

namespace game {

// Put on a trail object of the level: while the main button is held the object follows
// the finger, and its trail renderer (on the same object) draws the streak behind it.
// Each new press clears the old trail so a swipe never joins up with the last one.
class MouseTrail : public eng::Behaviour {
  public:
    void Awake() override;
    void Update() override;

  private:
    eng::Ref<eng::TrailRenderer> trailRenderer;
};

}  // namespace game
