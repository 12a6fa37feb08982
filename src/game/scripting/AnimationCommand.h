#pragma once

#include <string>

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Plays an animation on a target. On the mammoth `sequenceName` names one of its
// reactions or base states ("Idle", "Move", "Thinking", "JoyIdle", "JoyWalk", "ScaredIdle",
// "ScaredWalk", "SurprisedIdle", "LookForward", "LookDown", "HatGrab", "GiveHat"), played
// through its animator controller; another name is logged as an error and plays nothing.
// On any other target with an Animator: with `play` the state `sequenceName` plays; with
// `stop` that state is entered (when named) and the animator holds its pose.
class AnimationCommand : public GameObjectCommand {
  public:
    bool play = false;
    bool stop = false;
    std::string sequenceName;

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;

    // True when the mammoth knows the sequence name.
    static bool IsMammothSequence(const std::string& name);
};

}  // namespace game
