#pragma once

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Has the mammoth take the hat the level awards (its grab-hat state). Targets without
// MammothBehaviour are left alone.
class ChangeHatCommand : public GameObjectCommand {
  public:
    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
};

}  // namespace game
