#pragma once

#include <string>

#include "game/common/BodyType.h"
#include "game/traveler/IMammothAnimatorController.h"
#include "game/traveler/TravelerStates.h"

namespace game {

// One state of the traveler. The traveler makes a new state object for every transition,
// calls exitState on the one it replaces, enterState on the new one, and onUpdate every
// frame while it is current.
class ITravelerState {
  public:
    virtual ~ITravelerState() = default;

    virtual TravelerStates state() const = 0;
    // The name of state(): "IDLE", "MOVING", ...
    std::string stateName() const { return TravelerStateName(state()); }
    virtual MammothAnimationState InitialAnimationState() const = 0;
    // Declared per state for the level's authors; no behaviour reads it.
    virtual bool allowsCustomAnimations() const = 0;
    // The traveler's body is kinematic in a state that expects it, dynamic in the others.
    virtual eBodyType expectedPhysicBodyType() const = 0;

    virtual void enterState() = 0;
    virtual void exitState() = 0;
    virtual void onUpdate() = 0;
};

}  // namespace game
