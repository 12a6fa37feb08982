#pragma once

#include <cstdint>

namespace game {

// The traveler's states. END_REACHED exists but no transition of the game enters it.
enum class TravelerStates : std::int32_t {
    IDLE = 0,
    EVALUATING = 1,
    MOVING = 2,
    GOING_TO_STANDING_POSITION = 3,
    END_REACHED = 4,
    GRAB_HAT = 5,
};

// "IDLE", "EVALUATING", ...
const char* TravelerStateName(TravelerStates state);

}  // namespace game
