#pragma once

#include <string>

#include "game/scripting/EventConditionChecker.h"

namespace game {

// Runs a collision's command only when the other object carries a component of the named
// type (by registered class name; a subclass counts). Empty: every collision.
class CollisionEventConditionChecker : public EventConditionChecker {
  public:
    static constexpr const char* COLLISION_NAME = "collision";

    std::string executeIfOtherGOHasComponent;

    bool ConditionsAreMet(const EventParameters& parameters) override;
};

}  // namespace game
