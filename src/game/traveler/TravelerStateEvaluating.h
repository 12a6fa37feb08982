#pragma once

#include "engine/core/Routine.h"
#include "game/traveler/ITravelerEntityForState.h"
#include "game/traveler/ITravelerState.h"

namespace game {

// The traveler waits and looks: four times a second whether the way to its next node is
// clear (then it moves), twice a second whether it has been knocked over (then it stands
// up). Each test lets one frame pass first. Entering it at the first node after a restart
// plays the thinking reaction.
class TravelerStateEvaluating : public ITravelerState {
  public:
    static constexpr float WAIT_TIME_BETWEEN_EVALUATES_IN_SECONDS = 0.25f;
    static constexpr float WAIT_TIME_BETWEEN_ROTATION_CHECKS_IN_SECONDS = 0.5f;
    static constexpr int MAX_SKIPPED_FRAMES_IN_EVALUATION = 1;

    explicit TravelerStateEvaluating(ITravelerEntityForState& traveler);

    TravelerStates state() const override { return TravelerStates::EVALUATING; }
    MammothAnimationState InitialAnimationState() const override { return MammothAnimationState::Idle; }
    bool allowsCustomAnimations() const override { return true; }
    eBodyType expectedPhysicBodyType() const override { return eBodyType::BODY_TYPE_DYNAMIC; }

    // The rotation routine starts first, so when both would switch in one frame the
    // standing up wins and the switch stops the path routine.
    void enterState() override;
    void exitState() override;
    void onUpdate() override {}

  private:
    eng::Routine RotationRoutine();
    eng::Routine PathRoutine();

    ITravelerEntityForState& parentTraveler;
    eng::RoutineHandle rotationRoutine;
    eng::RoutineHandle pathRoutine;
};

}  // namespace game
