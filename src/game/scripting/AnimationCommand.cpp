/*
 * Turns a sequence name into animation calls on a target. Trigger takes one of two paths: on a
 * target with a MammothBehaviour it looks the name up in a fixed table and makes the controller
 * calls listed there, while on another target with an eng::Animator it passes the name on as a
 * state. IsMammothSequence asks the same table, so its answer matches what Trigger accepts.
 */
#include "game/scripting/AnimationCommand.h"

#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/common/DataError.h"
#include "game/traveler/MammothBehaviour.h"

namespace game {

namespace {

using Controller = IMammothAnimatorController;
using Step = void (Controller::*)();

// Each mammoth sequence and the controller calls it makes, in order (a reaction after the
// base state it belongs to).
struct MammothSequence {
    const char* name;
    Step first;
    // Null when the sequence is a single call; `first` must be set, as Trigger calls it unchecked.
    Step second;
};

// "JoyWalk" calls GotoMoveState and then TriggerHappy. A new row is enough to support another
// sequence.
constexpr MammothSequence kMammothSequences[] = {
    {"Idle", &Controller::GotoIdleState, nullptr},
    {"Move", &Controller::GotoMoveState, nullptr},
    {"Thinking", &Controller::TriggerThinking, nullptr},
    {"JoyIdle", &Controller::GotoIdleState, &Controller::TriggerHappy},
    {"JoyWalk", &Controller::GotoMoveState, &Controller::TriggerHappy},
    {"ScaredIdle", &Controller::GotoIdleState, &Controller::TriggerScared},
    {"ScaredWalk", &Controller::GotoMoveState, &Controller::TriggerScared},
    {"SurprisedIdle", &Controller::GotoIdleState, &Controller::TriggerSurprised},
    {"LookForward", &Controller::TriggerLookForward, nullptr},
    {"LookDown", &Controller::TriggerLookDown, nullptr},
    {"HatGrab", &Controller::TriggerHatGrab, nullptr},
    {"GiveHat", &Controller::TriggerGiveHat, nullptr},
};

// Matches the exact spelling, case included. The result points into the static table, so it stays
// valid; null means an unknown name.
const MammothSequence* FindSequence(const std::string& name) {
    for (const MammothSequence& sequence : kMammothSequences) {
        if (name == sequence.name) return &sequence;
    }
    return nullptr;
}

}  // namespace

bool AnimationCommand::IsMammothSequence(const std::string& name) {
    return FindSequence(name) != nullptr;
}

void AnimationCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    // The mammoth path comes first and always returns, so `play` and `stop` have no effect on a
    // mammoth, even one that also has an Animator.
    if (MammothBehaviour* mammoth = go->GetComponent<MammothBehaviour>()) {
        const MammothSequence* sequence = FindSequence(sequenceName);
        if (!sequence) {
            eng::Log::Error("Mammoth animation sequence not supported by AnimationCommand: " +
                            DataError::Excerpt(sequenceName));
            return;
        }
        IMammothAnimatorController& controller = mammoth->Animator();
        (controller.*(sequence->first))();
        if (sequence->second) (controller.*(sequence->second))();
        return;
    }
    eng::Animator* animator = go->GetComponent<eng::Animator>();
    if (!animator) return;
    if (play) animator->Play(sequenceName);
    // With no name the animator stops in the state it is already in. With `play` and `stop` both
    // set, the named state is played twice before playback stops.
    if (stop) {
        if (!sequenceName.empty()) animator->Play(sequenceName);
        animator->StopPlayback();
    }
}

ICEFALL_REFLECT(AnimationCommand, GameObjectCommand) {
    type.Field("play", &AnimationCommand::play)
        .Field("stop", &AnimationCommand::stop)
        .Field("sequenceName", &AnimationCommand::sequenceName);
}

}  // namespace game
