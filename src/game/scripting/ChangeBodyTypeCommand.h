#pragma once

#include "game/common/BodyType.h"
#include "game/scripting/GameObjectCommand.h"

namespace game {

// Switches a target's rigid body between moving under gravity and contacts (dynamic) and
// moving only as scripts and tweens move it (kinematic): a platform that drops when a lever
// is cut, a block held up until its moment. A scripted body is never made static:
// BODY_TYPE_STATIC gives a kinematic body too, so later commands can still move it.
class ChangeBodyTypeCommand : public GameObjectCommand {
  public:
    // The same values the traveler's states name.
    using eBodyType = game::eBodyType;

    eBodyType newBodyType = eBodyType::BODY_TYPE_STATIC;

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
};

}  // namespace game
