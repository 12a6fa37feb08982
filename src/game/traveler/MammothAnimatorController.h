#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/traveler/IMammothAnimatorController.h"

namespace game {

// Drives the mammoth's animator. The base states are entered by the triggers
// "GotoIdleState" and "GotoMoveState", each fired only when the state changes. Reactions
// fire their trigger ("Thinking", "Happy", "Scared", "Surprised", "LookForward",
// "LookDown") for the controller's state machine to blend in; with
// forceHardAnimationTransition they play their clip's state directly instead, the idle or
// the walking form after the base state. The hat grab and hat giving always play their
// states ("HatGrab", "GiveHat"). Without an animator (a mammoth with no art) nothing plays.
class MammothAnimatorController : public IMammothAnimatorController {
  public:
    using State = MammothAnimationState;

    MammothAnimatorController() = default;
    MammothAnimatorController(eng::Animator* animator, bool forceHardAnimationTransition);

    void GotoState(State state) override;
    void GotoIdleState() override;
    void GotoMoveState() override;
    void TriggerThinking() override;
    void TriggerHappy() override;
    void TriggerScared() override;
    void TriggerSurprised() override;
    void TriggerLookForward() override;
    void TriggerLookDown() override;
    void TriggerHatGrab() override;
    void TriggerGiveHat() override;

    State currentState() const { return currentState_; }

    eng::Ref<eng::Animator> animator;
    bool forceHardAnimationTransition = false;

  private:
    void React(const char* trigger, const char* idleClip, const char* walkClip);
    void Fire(const char* trigger);
    void PlayState(const char* stateName);

    State currentState_ = State::Idle;
};

}  // namespace game
