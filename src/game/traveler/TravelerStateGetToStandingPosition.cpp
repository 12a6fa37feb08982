/*
 * Turns a knocked-over traveler back upright with one delayed rotation tween. Entry starts the
 * tween and keeps its id; the tween's completion message takes the traveler onward, and exit stops
 * the tween by that id.
 */
#include "game/traveler/TravelerStateGetToStandingPosition.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "game/traveler/TravelNode.h"

namespace game {

TravelerStateGetToStandingPosition::TravelerStateGetToStandingPosition(ITravelerEntityForState& traveler)
    : parentTraveler(traveler) {}

void TravelerStateGetToStandingPosition::enterState() {
    const TravelNode* node = parentTraveler.CurrentNode();
    targetAngle_ = node ? node->transform().rotation() : 0.0f;
    eng::TweenArgs args;
    args.time = STANDING_UP_ANIMATION_DURATION_IN_SECONDS;
    args.easeType = STANDING_UP_EASE;
    args.delay = parentTraveler.TravelerDefinition().waitingTimeBeforeStanding;
    args.onCompleteMethod = "SetToEvaluateState";
    standingUp =
        eng::Tweens::RotateTo(parentTraveler.Transform().gameObject(), targetAngle_, std::move(args));
}

void TravelerStateGetToStandingPosition::exitState() {
    // Zero means no tween is held, so leaving twice is harmless.
    if (standingUp == 0) return;
    // Without a current runtime no tween system is reachable, but the id is still cleared.
    if (eng::Runtime* runtime = eng::Runtime::TryCurrent()) eng::TweenSystem::Of(*runtime).Stop(standingUp);
    standingUp = 0;
}

}  // namespace game
