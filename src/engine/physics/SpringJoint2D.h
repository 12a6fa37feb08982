#pragma once

#include "engine/physics/Joint2D.h"

namespace eng {

// A spring between the anchors with a rest length of `distance`, oscillating at
// `frequency` hertz with `dampingRatio` (0: none, 1: critical). A frequency of 0 makes a
// rigid rod. With autoConfigureDistance the rest length is the anchors' distance when
// the joint is made, written back into `distance`. The connected anchor is not worked out
// by default (a spring from a point to itself would have no length): it is the connected
// object's origin unless set.
class SpringJoint2D final : public AnchoredJoint2D {
  public:
    SpringJoint2D() { autoConfigureConnectedAnchor = false; }
    float distance = 1.0f;
    bool autoConfigureDistance = true;
    float frequency = 1.0f;
    float dampingRatio = 0.0f;

  protected:
    b2Joint* Create(b2World& world, b2Body& self, b2Body& other, bool toWorld) override;
    bool NeedsRemake() const override;
    void Refresh() override;
    std::string Fault() const override;

  private:
    float builtDistance_ = 0.0f;
    bool builtRigid_ = false;
    bool stiffnessRefused_ = false;
};

}  // namespace eng
