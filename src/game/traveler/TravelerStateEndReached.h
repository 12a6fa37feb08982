#pragma once

#include "game/traveler/ITravelerEntityForState.h"
#include "game/traveler/ITravelerState.h"

namespace game {

// The traveler at rest at the end of its way: it stops on entry. No transition of the game
// enters it.
class TravelerStateEndReached : public ITravelerState {
  public:
    explicit TravelerStateEndReached(ITravelerEntityForState& traveler);

    TravelerStates state() const override { return TravelerStates::END_REACHED; }
    MammothAnimationState InitialAnimationState() const override { return MammothAnimationState::Idle; }
    bool allowsCustomAnimations() const override { return true; }
    eBodyType expectedPhysicBodyType() const override { return eBodyType::BODY_TYPE_DYNAMIC; }

    void enterState() override;
    void exitState() override {}
    void onUpdate() override {}

  private:
    ITravelerEntityForState& parentTraveler;
};

}  // namespace game
