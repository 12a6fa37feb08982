#pragma once

#include "engine/core/SharedAsset.h"
#include "game/scripting/EventParameter.h"

namespace game {

// Decides from an event's parameters whether a command runs. A shared data asset: one
// checker may serve several commands, and the clones and pieces of an object.
class EventConditionChecker : public eng::SharedAsset {
  public:
    virtual bool ConditionsAreMet(const EventParameters& parameters) = 0;
};

}  // namespace game
