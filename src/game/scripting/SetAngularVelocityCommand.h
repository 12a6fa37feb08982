#pragma once

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Sets a target's rigid body spinning at `angularVelocity` degrees per second (counter-
// clockwise positive), waking it first so that a body at rest takes the new spin.
class SetAngularVelocityCommand : public GameObjectCommand {
  public:
    float angularVelocity = 0.0f;  // degrees per second

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
};

}  // namespace game
