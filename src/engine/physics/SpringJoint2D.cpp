#include "engine/physics/SpringJoint2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {
namespace {

constexpr float kMaxDistance = 4.0f * PhysicsLimits::MAX_COORDINATE;

}  // namespace

b2Joint* SpringJoint2D::Create(b2World& world, b2Body& self, b2Body& other, bool /*toWorld*/) {
    Vector2 a;
    Vector2 b;
    WorldAnchors(a, b);
    if (autoConfigureDistance) distance = Vector2::Distance(a, b);
    b2DistanceJointDef def;
    def.bodyA = &self;
    def.bodyB = &other;
    def.localAnchorA = b2MulT(self.GetTransform(), b2Vec2(a.x, a.y));
    def.localAnchorB = b2MulT(other.GetTransform(), b2Vec2(b.x, b.y));
    def.collideConnected = enableCollision;
    def.length = std::max(distance, 0.0f);
    builtRigid_ = !(frequency > 0.0f);
    // A spring pushes and pulls around its rest length; a rod holds it.
    def.minLength = builtRigid_ ? def.length : 0.0f;
    def.maxLength = builtRigid_ ? def.length : FLT_MAX;
    builtDistance_ = distance;
    RememberAnchors();
    return world.CreateJoint(&def);
}

std::string SpringJoint2D::Fault() const {
    using namespace physics_internal;
    constexpr std::string_view kept = "the joint stays as it was";
    // With autoConfigureDistance the distance is worked out from the anchors when made;
    // the longest is across the whole world.
    if ((!autoConfigureDistance || isActing()) &&
        !(std::isfinite(distance) && std::abs(distance) <= kMaxDistance))
        return RefusalText(Owner(*this, attached()), "distance", Text(distance),
                           "is not finite or longer than the world (" + Text(kMaxDistance) + " units)", kept);
    if (!PhysicsLimits::Moderate(frequency))
        return RefusalText(Owner(*this, attached()), "frequency", Text(frequency), NotModerate(), kept);
    if (!PhysicsLimits::Moderate(dampingRatio))
        return RefusalText(Owner(*this, attached()), "dampingRatio", Text(dampingRatio), NotModerate(), kept);
    return AnchoredJoint2D::Fault();
}

bool SpringJoint2D::NeedsRemake() const {
    return AnchorsChanged() || builtRigid_ != !(frequency > 0.0f);
}

void SpringJoint2D::Refresh() {
    auto* j = static_cast<b2DistanceJoint*>(joint());
    if (distance != builtDistance_) {
        builtDistance_ = distance;
        j->SetLength(std::max(distance, 0.0f));
        if (builtRigid_) {
            j->SetMinLength(j->GetLength());
            j->SetMaxLength(j->GetLength());
        }
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
    if (builtRigid_) return;
    // Stiffness depends on the bodies' masses, which may have changed since the last step.
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequency, std::max(0.0f, dampingRatio), j->GetBodyA(),
                      j->GetBodyB());
    // Heavy bodies on a very fast spring: Box2D would turn an infinite stiffness into NaN.
    if (!std::isfinite(stiffness) || !std::isfinite(damping)) {
        if (!stiffnessRefused_) {
            physics_internal::LogRefusal(
                physics_internal::Owner(*this, attached()), "frequency", physics_internal::Text(frequency),
                "gives these bodies an infinite stiffness", "the spring stays as it was");
        }
        stiffnessRefused_ = true;
        return;
    }
    stiffnessRefused_ = false;
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

}  // namespace eng
