#include "engine/physics/SpringJoint2D.h"

#include <algorithm>
#include <cfloat>

#include <box2d/box2d.h>

namespace eng {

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
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

}  // namespace eng
