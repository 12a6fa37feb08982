#pragma once

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Switches a target off: it and everything under it stop being drawn, simulated and
// updated, and finders by name no longer find it.
class DeactivateGameObjectCommand : public GameObjectCommand {
  public:
    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
};

}  // namespace game
