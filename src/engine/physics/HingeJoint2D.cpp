/*
 * Drives a Box2D revolute joint from the component's settings. Create makes the joint at the
 * current anchors, Refresh then copies motor and limits onto it, and changed anchors call for a
 * new joint through NeedsRemake. Fault gives the text for the first setting out of range. Settings
 * are in degrees, Box2D's angles in radians.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

}  // namespace

b2Joint* HingeJoint2D::Create(b2World& world, b2Body& self, b2Body& other, bool /*toWorld*/) {
    Vector2 a;
    Vector2 b;
    WorldAnchors(a, b);
    b2RevoluteJointDef def;
    def.bodyA = &self;
    def.bodyB = &other;
    // Each anchor is stored in its own body's frame, so it moves with that body.
    def.localAnchorA = b2MulT(self.GetTransform(), b2Vec2(a.x, a.y));
    def.localAnchorB = b2MulT(other.GetTransform(), b2Vec2(b.x, b.y));
    // Makes the present pose angle zero: bodies at 30 and 50 degrees give a reference of 20, and
    // jointAngle starts at 0.
    def.referenceAngle = other.GetAngle() - self.GetAngle();
    def.collideConnected = enableCollision;
    RememberAnchors();
    return world.CreateJoint(&def);
}

std::string HingeJoint2D::Fault() const {
    using namespace physics_internal;
    const struct {
        const char* field;
        float value;
    } fields[] = {{"motor.motorSpeed", motor.motorSpeed},
                  {"motor.maxMotorTorque", motor.maxMotorTorque},
                  {"limits.min", limits.min},
                  {"limits.max", limits.max}};
    for (const auto& f : fields) {
        if (!PhysicsLimits::Moderate(f.value))
            return RefusalText(Owner(*this, attached()), f.field, Text(f.value), NotModerate(),
                               "the joint stays as it was");
    }
    // The base class is asked only once the hinge's own fields have passed.
    return AnchoredJoint2D::Fault();
}

bool HingeJoint2D::NeedsRemake() const {
    return AnchorsChanged();
}

// Needs an existing joint, as the pointer is used without a test.
void HingeJoint2D::Refresh() {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    // Only real changes: each of these setters wakes both bodies.
    if (j->IsMotorEnabled() != useMotor) j->EnableMotor(useMotor);
    const float speed = motor.motorSpeed * kDegToRad;
    if (j->GetMotorSpeed() != speed) j->SetMotorSpeed(speed);
    if (j->GetMaxMotorTorque() != motor.maxMotorTorque)
        j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
    if (j->IsLimitEnabled() != useLimits) j->EnableLimit(useLimits);
    // Box2D requires lower <= upper, so swapped limits are put in order: 45 and -30 become -30 to
    // 45.
    const float lo = std::min(limits.min, limits.max) * kDegToRad;
    const float hi = std::max(limits.min, limits.max) * kDegToRad;
    j->SetLimits(lo, hi);
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    // Reads 0 while there is no joint.
    return j ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

}  // namespace eng
