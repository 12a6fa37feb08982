#pragma once

#include "engine/tween/Tween.h"
#include "game/traveler/ITravelerEntityForState.h"
#include "game/traveler/ITravelerState.h"

namespace game {

// The traveler knocked over gets back on its feet: after the definition's
// waitingTimeBeforeStanding it turns, over one second, to the orientation of the node it
// heads for (upright without one) and then evaluates again ("SetToEvaluateState" sent to
// its object). Turning to the node's own angle, which the tilt test measures from, ends the
// state on a node that is itself tilted. Leaving the state stops the turn, so a script that
// switches the traveler meanwhile is not overruled when it would have ended.
class TravelerStateGetToStandingPosition : public ITravelerState {
  public:
    static constexpr float STANDING_UP_ANIMATION_DURATION_IN_SECONDS = 1.0f;
    static constexpr const char* STANDING_UP_EASE = "easeInCubic";

    explicit TravelerStateGetToStandingPosition(ITravelerEntityForState& traveler);

    TravelerStates state() const override { return TravelerStates::GOING_TO_STANDING_POSITION; }
    MammothAnimationState InitialAnimationState() const override { return MammothAnimationState::Move; }
    bool allowsCustomAnimations() const override { return false; }
    eBodyType expectedPhysicBodyType() const override { return eBodyType::BODY_TYPE_KINEMATIC; }

    void enterState() override;
    void exitState() override;
    void onUpdate() override {}

    // The angle the traveler turns to, degrees.
    float targetAngle() const { return targetAngle_; }

  private:
    ITravelerEntityForState& parentTraveler;
    eng::TweenId standingUp = 0;
    float targetAngle_ = 0.0f;
};

}  // namespace game
