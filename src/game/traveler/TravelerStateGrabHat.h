#pragma once

#include "game/traveler/ITravelerEntityForState.h"
#include "game/traveler/ITravelerState.h"

namespace game {

// The traveler takes the hat the level awards: it stops, the hat is won (and saved) and put
// on, and the hat-grab animation plays. It stays until a script switches it.
//
// A level that awards no hat, or one the hats catalogue lacks, gets an error naming the
// level and the hat, and nothing is won or worn: the saved hats never name a hat the game
// cannot show.
class TravelerStateGrabHat : public ITravelerState {
  public:
    explicit TravelerStateGrabHat(ITravelerEntityForState& traveler);

    TravelerStates state() const override { return TravelerStates::GRAB_HAT; }
    MammothAnimationState InitialAnimationState() const override { return MammothAnimationState::Idle; }
    bool allowsCustomAnimations() const override { return false; }
    eBodyType expectedPhysicBodyType() const override { return eBodyType::BODY_TYPE_DYNAMIC; }

    void enterState() override;
    void exitState() override {}
    void onUpdate() override {}

  private:
    ITravelerEntityForState& parentTraveler;
};

}  // namespace game
