#pragma once

#include <limits>

#include "game/scripting/EventConditionChecker.h"

namespace game {

// Runs a level-restart command when count <= "RESTART_COUNT" < playUpToCount. With the
// defaults: on every restart, never on the first play.
class OnRestartEventConditionChecker : public EventConditionChecker {
  public:
    int count = 1;
    int playUpToCount = std::numeric_limits<int>::max();

    bool ConditionsAreMet(const EventParameters& parameters) override;
};

}  // namespace game
