#pragma once

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Puts a target under its cloud: shows its direct child "HiddingCloud" and, on a hidden lava
// block, switches its hiding on (the block then bubbles quietly, its fraction shown small,
// until the first ice touches it). A target without that child is left as it is.
class AddHideBehaviourCommand : public GameObjectCommand {
  public:
    static constexpr const char* HIDDING_CLOUD_NAME = "HiddingCloud";

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
};

}  // namespace game
