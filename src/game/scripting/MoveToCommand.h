#pragma once

#include <string>

#include "engine/core/Vector3.h"
#include "game/scripting/GameObjectCommand.h"
#include "game/scripting/TweenCommandHelper.h"

namespace game {

// Slides a target to `newPosition` in the world over `duration` seconds of game time with the
// ease `transition`. An axis that is NaN stays where it is: a level file writes null for it
// (or leaves its key out), so [null, 3, null] moves a target up or down to y = 3 only. A
// camera's goal for y is written for a 3:2 screen: the camera's present lift of the view
// (CameraBehaviour::YOffset, up to 1 unit on screens narrower than 3:2) is added to it, so
// the view keeps the lift its screen needs when it gets there.
class MoveToCommand : public GameObjectCommand {
  public:
    float duration = 0.0f;  // seconds
    eng::Vector3 newPosition;
    std::string transition = "linear";

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;

    // From a level file: axes may be null (left out); the ease name must be a known one.
    PartialTweenGoal<eng::Vector3> GetNewPosition() const { return {newPosition}; }
    void SetNewPosition(PartialTweenGoal<eng::Vector3> goal) { newPosition = goal.value; }
    const std::string& GetTransition() const { return transition; }
    void SetTransition(const std::string& easeType);
};

}  // namespace game
