/*
 * Switches a mammoth's state by name, checking the name at three points. SetState rejects a bad
 * one as the property is set, CheckLoaded catches a state left empty because the file did not give
 * it, and Trigger throws for one written straight to the public field.
 */
#include "game/scripting/ChangeTravelerStateCommand.h"

#include <stdexcept>

#include "engine/core/Reflect.h"
#include "game/common/DataError.h"
#include "game/traveler/MammothBehaviour.h"

namespace game {

// Must match the branches in Trigger: a name added only here would load and then throw when
// triggered.
bool ChangeTravelerStateCommand::IsKnownState(const std::string& name) {
    return name == STATE_IDLE || name == STATE_EVALUATE || name == STATE_GRAB_HAT;
}

namespace {

std::string UnknownState(const std::string& name) {
    return "ChangeTravelerStateCommand - Unknown state: " + DataError::Excerpt(name);
}

}  // namespace

std::optional<GameObjectCommand::LoadProblem> ChangeTravelerStateCommand::CheckLoaded() const {
    if (IsKnownState(state)) return std::nullopt;
    return LoadProblem{"state", UnknownState(state) + " (one of: idle, evaluate, grabHat)"};
}

void ChangeTravelerStateCommand::SetState(const std::string& name) {
    // Throwing before the assignment leaves the earlier state in place.
    if (!IsKnownState(name)) {
        throw std::invalid_argument("ChangeTravelerStateCommand - Unknown state: " +
                                    DataError::Excerpt(name) + " (one of: idle, evaluate, grabHat)");
    }
    state = name;
}

void ChangeTravelerStateCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    // The target is tested before the state, so an unknown state raises no error on a target
    // without MammothBehaviour.
    MammothBehaviour* mammoth = go->GetComponent<MammothBehaviour>();
    if (!mammoth) return;
    if (state == STATE_IDLE) {
        mammoth->SetToIdleState();
    } else if (state == STATE_EVALUATE) {
        mammoth->SetToEvaluateState();
    } else if (state == STATE_GRAB_HAT) {
        mammoth->SetToGrabHatState();
    } else {
        throw std::runtime_error(UnknownState(state));
    }
}

ICEFALL_REFLECT(ChangeTravelerStateCommand, GameObjectCommand) {
    type.Property<std::string>("state", &ChangeTravelerStateCommand::GetState,
                               &ChangeTravelerStateCommand::SetState);
}

}  // namespace game
