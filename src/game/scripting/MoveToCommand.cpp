/*
 * Turns the stored goal into one world-space tween on the target. The setter rejects or accepts an
 * ease name through the shared helper, and Trigger asks that helper again before it builds the
 * tween.
 */
#include "game/scripting/MoveToCommand.h"

#include <cmath>
#include <utility>

#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/services/CameraBehaviour.h"

namespace game {

void MoveToCommand::SetTransition(const std::string& easeType) {
    TweenCommandHelper::CheckEaseType(easeType);
    transition = easeType;
}

void MoveToCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    transition = TweenCommandHelper::EnsureValidEaseType(transition);
    // A copy, because the command object keeps its goal for later runs: adding the lift to
    // newPosition itself would raise the goal again on each run. For a camera, y = 3 with a lift
    // of 0.5 gives 3.5.
    eng::Vector3 goal = newPosition;
    if (!std::isnan(goal.y)) {
        if (const auto* camera = go->GetComponent<CameraBehaviour>()) goal.y += camera->YOffset();
    }
    eng::TweenArgs args;
    args.time = duration;
    args.easeType = transition;
    eng::Tweens::MoveTo(*go, goal, std::move(args));
}

ICEFALL_REFLECT(MoveToCommand, GameObjectCommand) {
    type.Field("duration", &MoveToCommand::duration)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Property<PartialTweenGoal<eng::Vector3>>("newPosition", &MoveToCommand::GetNewPosition,
                                                  &MoveToCommand::SetNewPosition)
        .Range(eng::WORLD_RANGE)
        .Property<std::string>("transition", &MoveToCommand::GetTransition, &MoveToCommand::SetTransition);
}

}  // namespace game
