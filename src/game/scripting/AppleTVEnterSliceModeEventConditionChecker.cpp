/*
 * Decides whether an event's commands may run by comparing its "size" parameter with two lists of
 * values, using the same matching as the resize checker.
 */
#include "game/scripting/AppleTVEnterSliceModeEventConditionChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/scripting/ResizeEventConditionChecker.h"

namespace game {

bool AppleTVEnterSliceModeEventConditionChecker::ConditionsAreMet(const EventParameters& parameters) {
    // With no condition set the answer is true before the parameters are looked at, so an event
    // without any passes too.
    if (executeIfEqual.empty() && executeIfNotEqual.empty()) return true;
    // Null parameters give a placeholder iterator, which is never compared because the next line
    // tests the pointer first.
    auto it = parameters ? parameters->find(SIZE_FACTOR_NAME) : EventParameterMap::const_iterator{};
    if (!parameters || it == parameters->end()) {
        eng::Log::Error(
            "No Size parameter was sent for a AppleTVEnterSliceMode event, which makes it impossible to "
            "check for "
            "a condition in AppleTVEnterSliceModeEventConditionChecker");
        return false;
    }
    return ResizeEventConditionChecker::Matches(it->second.GetFloat(), executeIfEqual, executeIfNotEqual);
}

ICEFALL_REFLECT(AppleTVEnterSliceModeEventConditionChecker, EventConditionChecker) {
    type.Field("executeIfEqual", &AppleTVEnterSliceModeEventConditionChecker::executeIfEqual)
        .Range(eng::SCALE_RANGE)
        .Field("executeIfNotEqual", &AppleTVEnterSliceModeEventConditionChecker::executeIfNotEqual)
        .Range(eng::SCALE_RANGE);
}

}  // namespace game
