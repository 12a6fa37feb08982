#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/traveler/IMammothAnimatorController.h"
#include "game/traveler/TravelerEntityDef.h"

namespace game {

class TravelNode;

// What the traveler's states may use of the traveler.
class ITravelerEntityForState {
  public:
    virtual ~ITravelerEntityForState() = default;

    virtual eng::Transform& Transform() = 0;
    virtual const TravelerEntityDef& TravelerDefinition() const = 0;
    // Null when the traveler has no body.
    virtual eng::Rigidbody2D* RigidBody() = 0;
    virtual int CurrentNodeId() const = 0;
    virtual void SetCurrentNodeId(int id) = 0;
    // The node the traveler heads for; null when there is none of the current id.
    virtual TravelNode* CurrentNode() const = 0;
    // Turns the traveler to the orientation of the node it leaves, stores the new one and
    // plays the happy reaction when the way to the end is clear.
    virtual void SetCurrentNode(TravelNode* node) = 0;
    // The component the states run their routines on.
    virtual eng::Behaviour& Behaviour() = 0;
    virtual IMammothAnimatorController& Animator() = 0;
    // Asks for the next level; only the first call of a traveler's life does.
    virtual void LoadNextLevel() = 0;
    // The next level has been asked for.
    virtual bool LoadedNextLevel() const = 0;
    virtual bool IsTooRotated() const = 0;
    virtual void ChangeHat(const std::string& hatID) = 0;
    virtual void HappySound() = 0;
    virtual void WaitingSound() = 0;
    virtual void ThinkingSound() = 0;
    virtual void StopMoving() = 0;
    virtual void SetToMovingState() = 0;
    virtual void SetToIdleState() = 0;
    virtual void SetToGrabHatState() = 0;
    virtual void SetToEvaluateState() = 0;
    virtual void SetToStandState() = 0;
    virtual TravelNode* FindCurrentNode() const = 0;
};

}  // namespace game
