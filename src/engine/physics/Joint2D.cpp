#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {

Joint2D::~Joint2D() = default;

// Beside the joints rather than with the body's stepping code: it only reads the joints.
std::vector<Joint2D*> Rigidbody2D::GetAttachedJoints() const {
    std::vector<Joint2D*> found = gameObject().GetComponents<Joint2D>();
    const GameObject* own = &gameObject();
    for (Joint2D* joint : GameObject::FindObjectsOfType<Joint2D>(true)) {
        if (&joint->gameObject() != own && joint->connectedBody.get() == this) found.push_back(joint);
    }
    return found;
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody2D>();
}

Rigidbody2D* Joint2D::OwnBody() {
    // Looked up again only when the object's components change: Sync runs before every step.
    const std::uint32_t version = gameObject().componentsVersion();
    if (!ownBodyKnown_ || version != ownBodyVersion_) {
        ownBody_ = attachedRigidbody();
        ownBodyVersion_ = version;
        ownBodyKnown_ = true;
    }
    return ownBody_.get();
}

bool Joint2D::connectedBodyDestroyed() const {
    // The handle seen last reads absent only when its target was destroyed; a body the
    // game merely unset is still there.
    return sawConnected_ && !connectedBody && !seenConnected_;
}

void Joint2D::OnEnable() {
    physics_ = &Physics2D::Current();
    physics_->AddJoint(*this);
    Sync();
}

void Joint2D::OnDisable() {
    Release();
    if (physics_) physics_->RemoveJoint(*this);
}

void Joint2D::Release() {
    if (!joint_) return;
    b2Joint* j = joint_;
    joint_ = nullptr;
    physics_->world().DestroyJoint(j);
}

void Joint2D::Remake() {
    Release();
    Sync();
}

void Joint2D::Sync() {
    if (!physics_ || !isActiveAndEnabled()) return;
    Rigidbody2D* other = connectedBody.get();
    if (other) {
        // Runs before every step: the handle is copied only when the body changed.
        if (!(seenConnected_ == connectedBody)) seenConnected_ = connectedBody;
        sawConnected_ = true;
    } else if (sawConnected_ && seenConnected_) {
        sawConnected_ = false;  // unset by the game: connected to the world from now on
        seenConnected_.reset();
    }
    if (connectedBodyDestroyed()) {
        Release();
        return;
    }
    Rigidbody2D* self = OwnBody();
    if (!self) {
        if (!warnedNoBody_) {
            Log::Warning(TypeNameOf(*this) + " on '" + name() +
                         "' needs a Rigidbody2D on the same object; it does nothing");
            warnedNoBody_ = true;
        }
        Release();
        return;
    }
    // Bodies exist only while their objects are active: wait for both.
    if (!self->body() || (other && !other->body())) {
        Release();
        return;
    }
    const bool toWorld = other == nullptr;
    const bool rewired =
        builtConnected_.get() != other || builtToWorld_ != toWorld || builtCollision_ != enableCollision;
    keepsBuiltJoint_ = joint_ && !rewired;
    if (const std::string fault = Fault(); !fault.empty()) {
        // Keeps acting as it was, unless it now joins the wrong bodies.
        if (fault != refused_) Log::Error(fault);
        refused_ = fault;
        if (joint_ && rewired) Release();
        return;
    }
    refused_.clear();
    if (joint_ && (rewired || NeedsRemake())) Release();
    if (!joint_) {
        // Made against the bodies where their objects stand now: a body whose object was
        // moved this frame would otherwise be teleported only after the joints are made,
        // leaving the anchors in the wrong place on it.
        self->PullTransform();
        if (other) other->PullTransform();
        b2Body& otherBody = other ? *other->body() : physics_->ground();
        joint_ = Create(physics_->world(), *self->body(), otherBody, toWorld);
        if (!joint_) return;
        joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
        builtConnected_ = connectedBody;
        builtToWorld_ = toWorld;
        builtCollision_ = enableCollision;
    }
    Refresh();
}

void AnchoredJoint2D::WorldAnchors(Vector2& self, Vector2& other) {
    Vector2 connected;
    ComputeAnchors(self, other, connected);
    connectedAnchor = connected;
}

void AnchoredJoint2D::ComputeAnchors(Vector2& self, Vector2& other, Vector2& connected) const {
    const Vector3 s = transform().TransformPoint({anchor.x, anchor.y, 0.0f});
    self = {s.x, s.y};
    Rigidbody2D* body = connectedBody.get();
    connected = connectedAnchor;
    if (autoConfigureConnectedAnchor) {
        if (body) {
            const Vector3 local = body->transform().InverseTransformPoint(s);
            connected = {local.x, local.y};
        } else {
            connected = self;
        }
    }
    if (body) {
        const Vector3 o = body->transform().TransformPoint({connected.x, connected.y, 0.0f});
        other = {o.x, o.y};
    } else {
        other = connected;
    }
}

std::string AnchoredJoint2D::Fault() const {
    using namespace physics_internal;
    // Checked before every step: the owner's name is only put together for a refusal.
    const auto owner = [this] { return Owner(*this, attached()); };
    if (!PhysicsLimits::InWorld(anchor))
        return RefusalText(owner(), "anchor", Text(anchor), NotInWorld(), "the joint stays as it was");
    if (!autoConfigureConnectedAnchor && !PhysicsLimits::InWorld(connectedAnchor))
        return RefusalText(owner(), "connectedAnchor", Text(connectedAnchor), NotInWorld(),
                           "the joint stays as it was");
    // The world points matter when the joint is made: Box2D keeps the anchors in the bodies'
    // frames after that. Worked out (two transforms a joint) only when it is made again.
    if (keepsBuiltJoint_ && !AnchorsChanged()) return {};
    Vector2 self;
    Vector2 other;
    Vector2 connected;
    ComputeAnchors(self, other, connected);
    if (!PhysicsLimits::InWorld(self))
        return RefusalText(owner(), "anchor", Text(self) + " in the world", NotInWorld(),
                           "the joint stays as it was");
    if (!PhysicsLimits::InWorld(other) || !PhysicsLimits::InWorld(connected))
        return RefusalText(owner(), "connectedAnchor", Text(other) + " in the world", NotInWorld(),
                           "the joint stays as it was");
    return {};
}

bool AnchoredJoint2D::AnchorsChanged() const {
    return anchor != builtAnchor_ || connectedAnchor != builtConnectedAnchor_;
}

void AnchoredJoint2D::RememberAnchors() {
    builtAnchor_ = anchor;
    builtConnectedAnchor_ = connectedAnchor;
}

}  // namespace eng
