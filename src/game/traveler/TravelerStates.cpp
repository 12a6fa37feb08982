/*
 * Gives each traveler state its enumerator's name as a string literal, which callers must not
 * free.
 */
#include "game/traveler/TravelerStates.h"

namespace game {

const char* TravelerStateName(TravelerStates state) {
    switch (state) {
        case TravelerStates::IDLE:
            return "IDLE";
        case TravelerStates::EVALUATING:
            return "EVALUATING";
        case TravelerStates::MOVING:
            return "MOVING";
        case TravelerStates::GOING_TO_STANDING_POSITION:
            return "GOING_TO_STANDING_POSITION";
        case TravelerStates::END_REACHED:
            return "END_REACHED";
        case TravelerStates::GRAB_HAT:
            return "GRAB_HAT";
    }
    // Reached by a value outside the enumerators; with no default case, compilers can warn about
    // an unhandled new state.
    return "UNKNOWN";
}

}  // namespace game
