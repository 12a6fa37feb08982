#include "game/traveler/TravelerStateEvaluating.h"

#include "game/common/LevelRestartCounter.h"
#include "game/traveler/TravelNode.h"

namespace game {

TravelerStateEvaluating::TravelerStateEvaluating(ITravelerEntityForState& traveler)
    : parentTraveler(traveler) {}

void TravelerStateEvaluating::enterState() {
    // Back at the first node after a restart: the mammoth wonders what went wrong.
    if (parentTraveler.TravelerDefinition().shouldPlayThinkingAnimation &&
        parentTraveler.CurrentNodeId() == 1 && LevelRestartCounter::WasRestarted()) {
        parentTraveler.Animator().GotoIdleState();
        parentTraveler.Animator().TriggerThinking();
        parentTraveler.ThinkingSound();
    }
    eng::Behaviour& owner = parentTraveler.Behaviour();
    rotationRoutine = owner.StartRoutine(RotationRoutine());
    pathRoutine = owner.StartRoutine(PathRoutine());
}

void TravelerStateEvaluating::exitState() {
    eng::Behaviour& owner = parentTraveler.Behaviour();
    owner.StopRoutine(rotationRoutine);
    owner.StopRoutine(pathRoutine);
}

// The switches below replace this state; the traveler keeps the replaced state object alive
// until its next frame, and the switch stops this routine, so nothing runs after them.
eng::Routine TravelerStateEvaluating::RotationRoutine() {
    for (int i = 0; i < MAX_SKIPPED_FRAMES_IN_EVALUATION; ++i)
        co_await eng::NextFrame{};
    while (true) {
        if (parentTraveler.IsTooRotated()) {
            parentTraveler.SetToStandState();
            co_return;
        }
        co_await eng::WaitForSeconds{WAIT_TIME_BETWEEN_ROTATION_CHECKS_IN_SECONDS};
    }
}

eng::Routine TravelerStateEvaluating::PathRoutine() {
    for (int i = 0; i < MAX_SKIPPED_FRAMES_IN_EVALUATION; ++i)
        co_await eng::NextFrame{};
    while (true) {
        TravelNode* node = parentTraveler.CurrentNode();
        if (node && node->PathToNextNodeIsClear(parentTraveler.Transform())) {
            parentTraveler.SetToMovingState();
            co_return;
        }
        co_await eng::WaitForSeconds{WAIT_TIME_BETWEEN_EVALUATES_IN_SECONDS};
    }
}

}  // namespace game
