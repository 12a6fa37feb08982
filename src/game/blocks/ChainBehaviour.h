#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint2D.h"

namespace game {

// One link of a chain a designer put together by hand from hinged bodies: when the body
// its hinge holds on to is destroyed, the link goes too, so a chain whose top link is
// removed falls apart link by link rather than hanging from nothing.
class ChainBehaviour : public eng::Behaviour {
  public:
    // Run-time: its own hinge, taken on the first frame.
    eng::Ref<eng::HingeJoint2D> joint;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
