#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// A caribou on the scenery. Idle, it now and then grabs a nut: the first time 4 to 16
// seconds after it starts, then every 9 to 25 seconds (game time, uniform), for as long as
// it lives. Its animator holds the bool "IsIdle" and the trigger "GrabNut".
class CaribouBehaviour : public eng::Behaviour {
  public:
    static constexpr float FIRST_NUT_MIN_SECONDS = 4.0f;
    static constexpr float FIRST_NUT_MAX_SECONDS = 16.0f;
    static constexpr float NEXT_NUT_MIN_SECONDS = 9.0f;
    static constexpr float NEXT_NUT_MAX_SECONDS = 25.0f;

    // Editor-set.
    bool IsIdle = false;
    bool GetNuts = true;

    // Run time: the caribou's own animator, taken on the first frame.
    eng::Ref<eng::Animator> animationController;

    void Start() override;
    // Fires "GrabNut" and schedules the next one.
    void GrabNut();
};

}  // namespace game
