/*
 * Finds one component on the target by its type name and sets its enabled state. The name is
 * checked against the type registry when it comes in through SetBehaviourType, while Trigger
 * relies on a cast at run time.
 */
#include "game/scripting/ToggleBehaviourCommand.h"

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"

namespace game {

namespace {

constexpr const char* kBehaviourBase = "Behaviour";

}  // namespace

void ToggleBehaviourCommand::CheckBehaviourType(std::string_view typeName) {
    if (typeName.empty()) return;
    const eng::TypeInfo* info = eng::TypeRegistry::Find(typeName);
    const std::string quoted = "'" + eng::ClipText(typeName) + "'";
    if (!info) throw std::invalid_argument("no component type " + quoted);
    if (info->kind != eng::TypeKind::Component)
        throw std::invalid_argument(quoted + " is not a component type");
    // Trigger sets the state through Behaviour, so a component type that does not derive from it
    // is refused here.
    if (!eng::TypeRegistry::IsA(*info, kBehaviourBase)) {
        throw std::invalid_argument("component type " + quoted +
                                    " cannot be switched on and off (it is no Behaviour)");
    }
}

void ToggleBehaviourCommand::SetBehaviourType(const std::string& typeName) {
    // Checked before the assignment, so a refused name throws and leaves the earlier one in place.
    CheckBehaviourType(typeName);
    behaviourType = typeName;
}

void ToggleBehaviourCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go || behaviourType.empty()) return;
    // A type set in code is not checked: a component that cannot be switched is left alone.
    if (auto* behaviour = dynamic_cast<eng::Behaviour*>(go->GetComponent(behaviourType)))
        behaviour->SetEnabled(state);
}

std::optional<GameObjectCommand::LoadProblem> ToggleBehaviourCommand::CheckLoaded() const {
    if (!behaviourType.empty()) return std::nullopt;
    return LoadProblem{"behaviourType", "missing: give the type of the component to switch on or off"};
}

ICEFALL_REFLECT(ToggleBehaviourCommand, GameObjectCommand) {
    // A property, so that a loaded name passes through SetBehaviourType and its check; `state`
    // needs no check and is a plain field.
    type.Property<std::string>("behaviourType", &ToggleBehaviourCommand::GetBehaviourType,
                               &ToggleBehaviourCommand::SetBehaviourType)
        .Field("state", &ToggleBehaviourCommand::state);
}

}  // namespace game
