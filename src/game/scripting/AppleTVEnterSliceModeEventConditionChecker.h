#pragma once

#include <vector>

#include "game/scripting/EventConditionChecker.h"

namespace game {

// As the resize checker, on the "size" parameter of the TV slice-mode events (which nothing
// raises in this build).
class AppleTVEnterSliceModeEventConditionChecker : public EventConditionChecker {
  public:
    static constexpr const char* SIZE_FACTOR_NAME = "size";

    std::vector<float> executeIfEqual;
    std::vector<float> executeIfNotEqual;

    bool ConditionsAreMet(const EventParameters& parameters) override;
};

}  // namespace game
