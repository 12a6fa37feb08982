#pragma once

#include <optional>
#include <string>

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Switches the mammoth's state: "idle" stands it still, "evaluate" lets it look for its way
// again, "grabHat" has it take the level's hat. Targets without MammothBehaviour are left
// alone. A level file naming another state fails to load, naming the field.
class ChangeTravelerStateCommand : public GameObjectCommand {
  public:
    static constexpr const char* STATE_IDLE = "idle";
    static constexpr const char* STATE_EVALUATE = "evaluate";
    static constexpr const char* STATE_GRAB_HAT = "grabHat";

    std::string state;  // level data

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    // std::runtime_error "ChangeTravelerStateCommand - Unknown state: ..." for a state set
    // in code that is none of the three.
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;

    // `state` from a level file: one of the three names.
    const std::string& GetState() const { return state; }
    void SetState(const std::string& name);

    // A level file must name one of the three (also when it leaves `state` out).
    std::optional<LoadProblem> CheckLoaded() const override;

    static bool IsKnownState(const std::string& name);
};

}  // namespace game
