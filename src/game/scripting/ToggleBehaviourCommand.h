#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Switches one component of a target on or off: the first component of the type named
// `behaviourType` (its class or one it derives from, e.g. "SpriteRenderer", "Renderer",
// "SliceableBehaviour") takes `state` as its enabled state. A file must name a registered
// component type that can be switched (a Behaviour: renderers, colliders, the game's own
// components); a rigid body or a transform cannot. A target without such a component is
// left as it is.
class ToggleBehaviourCommand : public GameObjectCommand {
  public:
    std::string behaviourType;
    bool state = false;

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
    // A file must name the component type.
    std::optional<LoadProblem> CheckLoaded() const override;

    // `behaviourType` from a level file: std::invalid_argument when no registered component
    // type of that name can be switched on and off. The empty name is left to CheckLoaded.
    const std::string& GetBehaviourType() const { return behaviourType; }
    void SetBehaviourType(const std::string& typeName);
    static void CheckBehaviourType(std::string_view typeName);
};

}  // namespace game
