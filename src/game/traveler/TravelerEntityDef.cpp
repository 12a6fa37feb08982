#include "game/traveler/TravelerEntityDef.h"

#include "engine/core/Reflect.h"

namespace game {

// A walk faster than this crosses a whole level in a frame; times longer than an hour are
// typing mistakes.
ICEFALL_REFLECT(TravelerEntityDef, void) {
    type.Field("endLevelOnLastNode", &TravelerEntityDef::endLevelOnLastNode)
        .Field("speed", &TravelerEntityDef::speed)
        .Range(0.0, 1000.0)
        .Field("distanceToTriggerNextNode", &TravelerEntityDef::distanceToTriggerNextNode)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Field("waitingTimeBeforeMoving", &TravelerEntityDef::waitingTimeBeforeMoving)
        .Range(0.0, 3600.0)
        .Field("waitingTimeBeforeStanding", &TravelerEntityDef::waitingTimeBeforeStanding)
        .Range(0.0, 3600.0)
        .Field("alwaysResumeToDefaultAnimation", &TravelerEntityDef::alwaysResumeToDefaultAnimation)
        .Field("shouldPlayThinkingAnimation", &TravelerEntityDef::shouldPlayThinkingAnimation)
        .Field("shouldPlayHappyAnimation", &TravelerEntityDef::shouldPlayHappyAnimation);
}

}  // namespace game
