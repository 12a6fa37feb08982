/*
 * Decides from an event's size factor whether a command may run. ConditionsAreMet settles the
 * cases without lists or without a factor, and Matches compares the factor with both lists.
 */
#include "game/scripting/ResizeEventConditionChecker.h"

#include "engine/core/Reflect.h"
#include "game/common/FloatHelper.h"

namespace game {

namespace {

bool EqualsAny(double v, const std::vector<float>& values) {
    for (float value : values) {
        if (FloatHelper::AreEqual(v, static_cast<double>(value))) return true;
    }
    return false;
}

}  // namespace

bool ResizeEventConditionChecker::Matches(double v, const std::vector<float>& executeIfEqual,
                                          const std::vector<float>& executeIfNotEqual) {
    const bool eq = EqualsAny(v, executeIfEqual);
    // Without this return an empty second list would let every value pass, since nothing in it can
    // match.
    if (executeIfNotEqual.empty()) return eq;
    // With lists {2} and {1, 2}, 2 passes through the first although the second names it, 1 fails
    // and 3 passes.
    return eq || !EqualsAny(v, executeIfNotEqual);
}

bool ResizeEventConditionChecker::ConditionsAreMet(const EventParameters& parameters) {
    // Comes before the parameters test, so a checker without lists accepts an event that has no
    // parameters.
    if (executeIfEqual.empty() && executeIfNotEqual.empty()) return true;
    if (!parameters) return false;
    auto it = parameters->find(RESIZE_FACTOR_NAME);
    if (it == parameters->end()) return false;
    return Matches(it->second.GetFloat(), executeIfEqual, executeIfNotEqual);
}

ICEFALL_REFLECT(ResizeEventConditionChecker, EventConditionChecker) {
    type.Field("executeIfEqual", &ResizeEventConditionChecker::executeIfEqual)
        .Range(eng::SCALE_RANGE)
        .Field("executeIfNotEqual", &ResizeEventConditionChecker::executeIfNotEqual)
        .Range(eng::SCALE_RANGE);
}

}  // namespace game
