#pragma once

#include "game/traveler/ITravelerState.h"

namespace game {

// The traveler stands where it is until a script switches it ("evaluate").
class TravelerStateIdle : public ITravelerState {
  public:
    TravelerStates state() const override { return TravelerStates::IDLE; }
    MammothAnimationState InitialAnimationState() const override { return MammothAnimationState::Idle; }
    bool allowsCustomAnimations() const override { return false; }
    eBodyType expectedPhysicBodyType() const override { return eBodyType::BODY_TYPE_DYNAMIC; }

    void enterState() override {}
    void exitState() override {}
    void onUpdate() override {}
};

}  // namespace game
