/*
 * Leaves the halt to the traveler's StopMoving, which in MammothBehaviour zeroes linear and
 * angular velocity.
 */
#include "game/traveler/TravelerStateEndReached.h"

namespace game {

TravelerStateEndReached::TravelerStateEndReached(ITravelerEntityForState& traveler)
    : parentTraveler(traveler) {}

void TravelerStateEndReached::enterState() {
    parentTraveler.StopMoving();
}

}  // namespace game
