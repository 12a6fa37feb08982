#pragma once

#include <vector>

#include "game/scripting/EventConditionChecker.h"

namespace game {

// Runs a resize command for some size factors ("factor": area now / area at start).
// Equal means within 0.001. Answer: equal to some executeIfEqual value, or (when
// executeIfNotEqual is given) equal to none of executeIfNotEqual. Both empty: always.
class ResizeEventConditionChecker : public EventConditionChecker {
  public:
    static constexpr const char* RESIZE_FACTOR_NAME = "factor";

    std::vector<float> executeIfEqual;
    std::vector<float> executeIfNotEqual;

    bool ConditionsAreMet(const EventParameters& parameters) override;

    // The answer of the two lists for the value `v` (shared with the slice-mode checker).
    static bool Matches(double v, const std::vector<float>& executeIfEqual,
                        const std::vector<float>& executeIfNotEqual);
};

}  // namespace game
