#pragma once

#include "engine/core/Vector2.h"
#include "game/scripting/GameObjectCommand.h"

namespace game {

// Launches a target's rigid body at `linearVelocity` world units per second, waking it first
// so that a body at rest takes the new speed (also a speed of zero, which stops it).
class SetVelocityCommand : public GameObjectCommand {
  public:
    eng::Vector2 linearVelocity;  // units per second

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
};

}  // namespace game
