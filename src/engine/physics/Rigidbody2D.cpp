/*
 * Keeps a Box2D body in step with a component's settings and its object's transform. Enabling
 * reads the transform's pose and either builds the body or queues the component with Physics2D
 * until the pose is usable; disabling saves the velocities and destroys the body. Accepted
 * settings are stored in fields and forwarded to a live body, so a later body can be built from
 * them. PullTransform carries transform edits into the body and PushTransform writes the simulated
 * pose back, both comparing against the synced pose in the Physics2D record. Mass changes first
 * pass an inertia test, which stops rotation where Box2D could not compute a usable inertia.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/internal/MassGuard.h"
#include "engine/physics/internal/Pose.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {
namespace {

using physics_internal::kDegToRad;
using physics_internal::kRadToDeg;
using physics_internal::LogRefusal;
using physics_internal::NotModerate;
using physics_internal::Owner;
using physics_internal::ReadPose;
using physics_internal::Text;

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the three enumerators, which is then treated as dynamic.
    return b2_dynamicBody;
}

// A rate, force or factor the body may take; otherwise the refusal is written.
bool Accept(const std::string& owner, const char* field, float value, float kept) {
    if (PhysicsLimits::Moderate(value)) return true;
    LogRefusal(owner, field, Text(value), NotModerate(), "kept " + Text(kept));
    return false;
}

bool Accept(const std::string& owner, const char* field, Vector2 value, Vector2 kept) {
    if (PhysicsLimits::Moderate(value)) return true;
    LogRefusal(owner, field, Text(value), NotModerate(), "kept " + Text(kept));
    return false;
}

// A force-like argument of a call that has no value to keep.
bool AcceptCall(const std::string& owner, const char* call, const char* field, Vector2 value, bool world) {
    // Points are held to the extent of the world, forces to the general magnitude limit.
    const bool ok = world ? PhysicsLimits::InWorld(value) : PhysicsLimits::Moderate(value);
    if (ok) return true;
    LogRefusal(owner, std::string(call) + " " + field, Text(value),
               world ? physics_internal::NotInWorld() : NotModerate(), "not applied");
    return false;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (waitingForPose_ && physics_) physics_->RemoveWaiting(*this);
}

bool Rigidbody2D::PoseUsable(Vector2 position, float degrees, const char* outcome) {
    // The flag goes in by reference, so CreateBody and PullTransform share one memory of whether
    // the current bad pose was already reported.
    return physics_internal::PoseUsable(*this, attached(), position, degrees, outcome, poseRefused_);
}

void Rigidbody2D::OnEnable() {
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    DestroyBody();
}

void Rigidbody2D::CreateBody() {
    // An existing body makes this a no-op, so OnEnable and RetryCreate can both call it.
    if (body_) return;
    physics_ = &Physics2D::Current();
    transform_ = &transform();
    Vector2 position;
    float degrees = 0.0f;
    ReadPose(*transform_, position, degrees);
    if (!PoseUsable(position, degrees, "the body is made when it is back in range")) {
        // A failed retry arrives with the flag already set, so the component is not queued a
        // second time.
        if (!waitingForPose_) physics_->AddWaiting(*this);
        waitingForPose_ = true;
        return;
    }
    if (waitingForPose_) physics_->RemoveWaiting(*this);
    waitingForPose_ = false;
    const Vector3 scale = transform_->parent() ? transform_->lossyScale() : transform_->localScale;
    wasAwake_ = true;
    b2BodyDef def;
    def.type = ToBox2D(bodyType_);
    def.position = {position.x, position.y};
    def.angle = degrees * kDegToRad;
    def.linearVelocity = {velocity_.x, velocity_.y};
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    // The new body has no shapes yet, so a lock taken for an earlier body no longer applies;
    // ApplyMass below tests the inertia again.
    inertiaLocked_ = false;
    // Box2D carries this value along unread, which lets code holding only the b2Body find its
    // component.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = physics_->world().CreateBody(&def);
    physics_->AddBody(*this);
    Physics2D::BodyRecord& r = physics_->record(*this);
    r.body = body_;
    r.transform = transform_;
    // Recording the pose the body was built from makes the next PullTransform see no difference,
    // so it does not teleport a body that is already in place.
    r.syncedPosition = position;
    r.syncedRotation = degrees;
    r.syncedScale = {scale.x, scale.y};
    r.moves = bodyType_ != RigidbodyType2D::Static;
    r.poseRefused = false;
    // Colliders that were waiting on a static body of their own (or on a body further up)
    // move onto this one.
    Physics2D::Tentative moving(*physics_);
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>()) {
        // Only colliders whose nearest body is this one are moved; those below a nested
        // Rigidbody2D keep theirs, and those already attached here are skipped.
        if (c->attached() && c->gameObject().GetComponentInParent<Rigidbody2D>() == this &&
            c->attachedRigidbody() != this) {
            c->Detach(false);
            c->Attach();
        }
    }
    // Must follow the attaching, because an explicit mass is applied by scaling what the shapes
    // give.
    ApplyMass();
}

void Rigidbody2D::RetryCreate() {
    // The object may have died or been deactivated while it was queued, in which case no body is
    // made.
    if (waitingForPose_ && IsAlive() && gameObject().activeInHierarchy()) CreateBody();
}

void Rigidbody2D::DestroyBody() {
    // A waiting component has no body, so leaving the queue is enough. Clearing poseRefused_ lets
    // the next enable report a bad pose again.
    if (waitingForPose_) {
        physics_->RemoveWaiting(*this);
        waitingForPose_ = false;
        poseRefused_ = false;
    }
    if (!body_) return;
    // The fields may be stale while a body lives, so its current motion is saved for the next
    // CreateBody. A body turning at pi radians per second is stored as 180 degrees per second and
    // converted back when rebuilt.
    const b2Vec2 v = body_->GetLinearVelocity();
    velocity_ = {v.x, v.y};
    angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
    // Gathered before anything is detached, because membership is judged by attachedRigidbody and
    // the same list is needed again after the body is gone.
    std::vector<Collider2D*> mine;
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true)) {
        if (c->attachedRigidbody() == this) mine.push_back(c);
    }
    for (Collider2D* c : mine)
        c->Detach(true);
    physics_->RemoveBody(*this);
    b2Body* body = body_;
    // Cleared before Box2D destroys the body, so code notified about its joints sees no body here
    // instead of a dangling pointer.
    body_ = nullptr;
    physics_->world().DestroyBody(body);  // joints on it go too (they are told)
    // Colliders that stay active fall back to a body further up, or a static one.
    for (Collider2D* c : mine) {
        if (c->IsAlive() && c->isActiveAndEnabled()) c->Attach();
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    // Stored before the guard below runs, since GuardInertia returns early unless bodyType_ is
    // already Dynamic.
    bodyType_ = type;
    if (!body_) return;
    physics_->record(*this).moves = type != RigidbodyType2D::Static;
    {
        Physics2D::Tentative retyping(*physics_);
        // Box2D resets the mass of a body that becomes dynamic.
        if (type == RigidbodyType2D::Dynamic) GuardInertia(nullptr, nullptr, 0.0f);
        body_->SetType(ToBox2D(type));
    }
    // SetType leaves a dynamic body with the mass of its shapes, so an explicit mass has to be put
    // back.
    ApplyMass();
}

float Rigidbody2D::mass() const {
    // Box2D gives static and kinematic bodies no mass, so the live value is used only for a
    // dynamic one. Otherwise the explicit setting is returned, or 0 with auto mass because there
    // is nothing to derive it from.
    if (body_ && bodyType_ == RigidbodyType2D::Dynamic) return body_->GetMass();
    return useAutoMass_ ? 0.0f : mass_;
}

void Rigidbody2D::SetMass(float mass) {
    // Runs first so that a rejected mass throws before useAutoMass_ changes. With auto mass on,
    // its ApplyMass does not use the number, hence the second call once the flag is off.
    SetExplicitMass(mass);
    if (!useAutoMass_) return;
    useAutoMass_ = false;
    ApplyMass();
}

void Rigidbody2D::SetExplicitMass(float mass) {
    // NaN compares false with both bounds of the range check further down, so it has to be caught
    // here.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        // Scene files set it before the component belongs to an object.
        throw std::invalid_argument(Owner(*this, attached()) + ": mass must be above 0, got " + Text(mass));
    }
    if (mass < PhysicsLimits::MIN_MASS || mass > PhysicsLimits::MAX_MAGNITUDE) {
        throw std::invalid_argument(Owner(*this, attached()) + ": mass must lie between " +
                                    Text(PhysicsLimits::MIN_MASS) + " and " +
                                    Text(PhysicsLimits::MAX_MAGNITUDE) + " kg, got " + Text(mass));
    }
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
    useAutoMass_ = autoMass;
    // ApplyMass does not recompute the mass while useAutoMass_ is set, so without this reset the
    // previous explicit mass would remain on the body.
    if (body_ && autoMass) ResetMass();
    ApplyMass();
}

// Call this before the change that triggers the mass reset; null for both pointers asks about the
// shapes as they are. A locked body already counts as fixed, so it returns early and the warning
// is not repeated.
void Rigidbody2D::GuardInertia(const b2Fixture* leaving, const b2Shape* joining, float joiningDensity) {
    // Box2D skips the inertia of bodies that do not turn, and the mass of bodies that do
    // not move under forces.
    if (!body_ || body_->IsFixedRotation() || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (physics_internal::InertiaSurvivesReset(*body_, leaving, joining, joiningDensity)) return;
    LockInertia();
}

void Rigidbody2D::LockInertia() {
    Log::Warning(Owner(*this, attached()) +
                 ": its shapes are too small beside their distance from the body's origin for an "
                 "inertia to survive float rounding; it does not turn until they change");
    // Marks the rotation as stopped for lack of inertia and not by freezeRotation_, which is what
    // allows ReleaseInertiaLock to undo it.
    inertiaLocked_ = true;
    SetBox2DFixedRotation(true);
}

void Rigidbody2D::SetBox2DFixedRotation(bool fixed) {
    // Box2D resets the mass here too; with rotation fixed it has no inertia to lose.
    body_->SetFixedRotation(fixed);
}

void Rigidbody2D::ReleaseInertiaLock() {
    if (!inertiaLocked_ || freezeRotation_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // Tested before turning is allowed again, because clearing the fixed rotation makes Box2D
    // reset the mass at once.
    if (!physics_internal::InertiaSurvivesReset(*body_, nullptr, nullptr, 0.0f)) return;
    inertiaLocked_ = false;
    SetBox2DFixedRotation(false);
}

void Rigidbody2D::ResetMass() {
    GuardInertia(nullptr, nullptr, 0.0f);
    body_->ResetMassData();
    // Tests the same shapes as the guard above, so a lock the guard has just taken stays in place
    // and only an outdated one is lifted.
    ReleaseInertiaLock();
}

void Rigidbody2D::ApplyMass() {
    // Done with auto mass too, since changed shapes may have enough inertia again.
    if (body_) ReleaseInertiaLock();
    if (!body_ || useAutoMass_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // Starts from what the shapes give, because the body may still hold an earlier explicit mass
    // or a zeroed inertia.
    ResetMass();
    b2MassData md;
    body_->GetMassData(&md);
    // Same centre of mass; inertia about it scaled with the mass.
    const float c2 = b2Dot(md.center, md.center);
    // Box2D reports inertia about the body's origin, so the offset term is removed before scaling
    // and added back after. With mass 2, centre (3, 0) and inertia 20, 20 - 18 leaves 2; for an
    // explicit mass of 6 that scales to 6, and md.I becomes 6 + 54 = 60.
    const float inertiaAtCenter = md.I - md.mass * c2;
    // Shapes without mass leave nothing to scale; the check below then sets the inertia to zero
    // and the body only translates.
    const float scaled = md.mass > 0.0f ? inertiaAtCenter * (mass_ / md.mass) : 0.0f;
    md.mass = mass_;
    md.I = scaled + mass_ * c2;
    // Box2D asserts the inertia it derives is positive: no rotation rather than an abort.
    if (!(scaled > 0.0f) || !(md.I - md.mass * c2 > 0.0f)) md.I = 0.0f;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetDrag(float drag) {
    if (!Accept(Owner(*this, attached()), "drag", drag, drag_)) return;
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!Accept(Owner(*this, attached()), "angularDrag", drag, angularDrag_)) return;
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Accept(Owner(*this, attached()), "gravityScale", scale, gravityScale_)) return;
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        if (freeze) {
            // An explicit freeze replaces the inertia lock, so a later unfreeze tests the shapes
            // afresh.
            inertiaLocked_ = false;
            SetBox2DFixedRotation(true);
        } else if (!inertiaLocked_) {
            // Unfreezing triggers a mass reset, so a dynamic body must pass the inertia test
            // first; for other types Box2D computes no inertia. A body still locked is left to
            // ApplyMass below, which releases it if it can.
            if (bodyType_ != RigidbodyType2D::Dynamic ||
                physics_internal::InertiaSurvivesReset(*body_, nullptr, nullptr, 0.0f)) {
                SetBox2DFixedRotation(false);
            } else {
                LockInertia();
            }
        }
        ApplyMass();
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    // The live velocity is passed as the kept value, since velocity_ may lag behind a simulated
    // body.
    if (!Accept(Owner(*this, attached()), "velocity", v, velocity())) return;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Accept(Owner(*this, attached()), "angularVelocity", degreesPerSecond, angularVelocity())) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
    if (!body_) {
        const Vector3 p = transform().position();
        return {p.x, p.y};
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation();
}

Vector2 Rigidbody2D::centerOfMass() const {
    if (!body_) return {};
    const b2Vec2 c = body_->GetLocalCenter();
    return {c.x, c.y};
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    // With no body there are no shapes to weigh, so the object's position is returned.
    if (!body_) return position();
    const b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0.0f;
    const b2Vec2 c = body_->GetLocalCenter();
    // GetInertia is taken about the body's origin; subtracting mass times squared centre distance
    // moves it to the centre of mass. An inertia of 60 with mass 6 and centre (3, 0) gives 60 - 54
    // = 6.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!AcceptCall(Owner(*this, attached()), "AddForce", "force", force, false)) return;
    // Comes after the argument check, so a bad force is reported even without a body. A valid one
    // is dropped, not saved for a later body.
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        // An impulse changes the velocity immediately, while a force accumulates until the next
        // step; the true argument wakes a sleeping body.
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else {
        body_->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!AcceptCall(Owner(*this, attached()), "AddForceAtPosition", "force", force, false)) return;
    if (!AcceptCall(Owner(*this, attached()), "AddForceAtPosition", "position", worldPoint, true)) return;
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    } else {
        body_->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!PhysicsLimits::Moderate(torque)) {
        LogRefusal(Owner(*this, attached()), "AddTorque torque", Text(torque), NotModerate(), "not applied");
        return;
    }
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
    } else {
        body_->ApplyTorque(torque, true);
    }
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
    // Null until CreateBody has run for the first time.
    if (!physics_) return false;
    for (Collider2D* mine : GetAttachedColliders()) {
        if (physics_->touching(*mine, collider)) return true;
    }
    return false;
}

std::vector<Collider2D*> Rigidbody2D::GetAttachedColliders() const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>()) {
        // A descendant may belong to a nested body, so the collider's own link decides.
        if (c->attachedRigidbody() == this) out.push_back(c);
    }
    return out;
}

void Rigidbody2D::PullTransform() {
    Physics2D::BodyRecord& rec = physics_->record(*this);
    const Transform& t = *transform_;
    const Vector3 scale = t.parent() ? t.lossyScale() : t.localScale;
    // A Box2D body has no scale, so a change has to be built into the shapes. This is handled
    // before the pose checks, which may return early.
    if (scale.x != rec.syncedScale.x || scale.y != rec.syncedScale.y) {
        rec.syncedScale = {scale.x, scale.y};
        // The colliders on this object take the new scale (those below it are watched
        // on their own).
        for (Collider2D* c : gameObject().GetComponents<Collider2D>()) {
            if (c->attachedRigidbody() == this) c->Rebuild();
        }
    }
    Vector2 p;
    float r = 0.0f;
    ReadPose(t, p, r);
    // Exact comparison works because PushTransform stores the pose as ReadPose returns it.
    if (p == rec.syncedPosition && r == rec.syncedRotation) {
        poseRefused_ = false;  // back where the body is (a moving body puts it back)
        rec.poseRefused = false;
        return;
    }
    const bool usable = PoseUsable(p, r, "the body stays where it was");
    rec.poseRefused = poseRefused_;
    // The synced pose is left alone on refusal, so the transform still differs and is tested again
    // on the next call.
    if (!usable) return;
    rec.syncedPosition = p;
    rec.syncedRotation = r;
    body_->SetTransform({p.x, p.y}, r * kDegToRad);
    // SetTransform does not wake a sleeping body, which would then not react to its new
    // surroundings.
    body_->SetAwake(true);
    wasAwake_ = true;
}

void Rigidbody2D::PushTransform() {
    if (bodyType_ == RigidbodyType2D::Static) return;
    Physics2D::BodyRecord& rec = physics_->record(*this);
    const b2Vec2 p = body_->GetPosition();
    const float degrees = body_->GetAngle() * kRadToDeg;
    // A body that fell asleep in this step still moved in it.
    if (!body_->IsAwake() && p.x == rec.syncedPosition.x && p.y == rec.syncedPosition.y &&
        degrees == rec.syncedRotation)
        return;
    Transform& t = *transform_;
    if (!t.parent()) {
        t.localPosition.x = p.x;
        t.localPosition.y = p.y;
        t.localRotation = degrees;
    } else {
        const Vector3 old = t.position();
        // The old z is passed through because the simulation only knows x and y.
        t.SetPosition({p.x, p.y, old.z});
        t.SetRotation(degrees);
    }
    // Read back instead of storing p and degrees: conversion through a parent can round, so 5
    // might return as 5.0000005, and PullTransform would take that for a move and teleport the
    // body.
    ReadPose(t, rec.syncedPosition, rec.syncedRotation);
}

}  // namespace eng
