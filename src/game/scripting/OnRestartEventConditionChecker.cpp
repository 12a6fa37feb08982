/*
 * Lets a command run only when the event carries a restart number inside a half-open range;
 * without parameters or that number the answer is no.
 */
#include "game/scripting/OnRestartEventConditionChecker.h"

#include "engine/core/Reflect.h"

namespace game {

bool OnRestartEventConditionChecker::ConditionsAreMet(const EventParameters& parameters) {
    if (!parameters) return false;
    auto it = parameters->find("RESTART_COUNT");
    if (it == parameters->end()) return false;
    const int n = it->second.GetInt();
    // With count 1 and playUpToCount 3, restarts 1 and 2 pass and 3 does not.
    return count <= n && n < playUpToCount;
}

ICEFALL_REFLECT(OnRestartEventConditionChecker, EventConditionChecker) {
    type.Field("count", &OnRestartEventConditionChecker::count)
        .Field("playUpToCount", &OnRestartEventConditionChecker::playUpToCount);
}

}  // namespace game
