#pragma once

#include "engine/physics/Joint2D.h"

namespace eng {

// The two bodies turn freely about the shared anchor, optionally driven by a motor
// (degrees per second) and held within limits (degrees).
class HingeJoint2D final : public AnchoredJoint2D {
  public:
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;

    // Angle of the connected body relative to this one since the joint was made (degrees).
    float jointAngle() const;

  protected:
    b2Joint* Create(b2World& world, b2Body& self, b2Body& other, bool toWorld) override;
    bool NeedsRemake() const override;
    void Refresh() override;
    std::string Fault() const override;
};

}  // namespace eng
