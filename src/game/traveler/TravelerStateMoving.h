#pragma once

#include "game/traveler/ITravelerEntityForState.h"
#include "game/traveler/ITravelerState.h"

namespace game {

// The traveler walks straight to its current node at the definition's speed while the way
// stays clear (the way to node 0, the start, is not tested); a block in the way sends it
// back to evaluating. On a node it raises the node's reached event and heads for the next.
// The final node ends the level: its reached event is raised once, with the one request for
// the next level, and the traveler then holds still there.
class TravelerStateMoving : public ITravelerState {
  public:
    explicit TravelerStateMoving(ITravelerEntityForState& traveler);

    TravelerStates state() const override { return TravelerStates::MOVING; }
    MammothAnimationState InitialAnimationState() const override { return MammothAnimationState::Move; }
    bool allowsCustomAnimations() const override { return false; }
    eBodyType expectedPhysicBodyType() const override { return eBodyType::BODY_TYPE_KINEMATIC; }

    void enterState() override {}
    void exitState() override {}
    void onUpdate() override;

  private:
    ITravelerEntityForState& parentTraveler;
};

}  // namespace game
