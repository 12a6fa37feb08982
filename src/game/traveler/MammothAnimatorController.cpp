/*
 * Turns requests for the mammoth's base states and reactions into calls on an animator. The last
 * base state is remembered: it filters out repeated requests and picks the clip when reactions are
 * played directly. Without an animator the calls reach nothing, but the state is still tracked.
 */
#include "game/traveler/MammothAnimatorController.h"

#include "game/common/BrelwynException.h"

namespace game {

MammothAnimatorController::MammothAnimatorController(eng::Animator* animatorArg, bool forceHard)
    : animator(animatorArg), forceHardAnimationTransition(forceHard) {}

void MammothAnimatorController::GotoState(State state) {
    switch (state) {
        case State::Move:
            GotoMoveState();
            return;
        case State::Idle:
            GotoIdleState();
            return;
    }
    // Reached only by a value cast from outside the enum, as both named cases return.
    throw BrelwynException("Unknown mammoth state");
}

// A repeated request stops here, so the trigger fires on a change of state only.
void MammothAnimatorController::GotoIdleState() {
    if (currentState_ == State::Idle) return;
    currentState_ = State::Idle;
    Fire("GotoIdleState");
}

void MammothAnimatorController::GotoMoveState() {
    if (currentState_ == State::Move) return;
    currentState_ = State::Move;
    Fire("GotoMoveState");
}

void MammothAnimatorController::TriggerThinking() {
    React("Thinking", "Thinking", "Thinking");
}
void MammothAnimatorController::TriggerHappy() {
    React("Happy", "JoyIdle", "JoyWalk");
}
void MammothAnimatorController::TriggerScared() {
    React("Scared", "ScaredIdle", "ScaredWalk");
}
void MammothAnimatorController::TriggerSurprised() {
    React("Surprised", "SurprisedIdle", "SurprisedIdle");
}
void MammothAnimatorController::TriggerLookForward() {
    React("LookForward", "LookForward", "LookForward");
}
void MammothAnimatorController::TriggerLookDown() {
    React("LookDown", "LookDown", "LookDown");
}
// Bypasses React: the hat animations are played directly, whatever the transition setting.
void MammothAnimatorController::TriggerHatGrab() {
    PlayState("HatGrab");
}
void MammothAnimatorController::TriggerGiveHat() {
    PlayState("GiveHat");
}

// With hard transitions, TriggerHappy plays "JoyIdle" when idle and "JoyWalk" when moving;
// otherwise it fires "Happy" in both. currentState_ stays unchanged.
void MammothAnimatorController::React(const char* trigger, const char* idleClip, const char* walkClip) {
    if (forceHardAnimationTransition) {
        PlayState(currentState_ == State::Idle ? idleClip : walkClip);
    } else {
        Fire(trigger);
    }
}

void MammothAnimatorController::Fire(const char* trigger) {
    if (eng::Animator* a = animator.get()) a->SetTrigger(trigger);
}

void MammothAnimatorController::PlayState(const char* stateName) {
    if (eng::Animator* a = animator.get()) a->Play(stateName);
}

}  // namespace game
