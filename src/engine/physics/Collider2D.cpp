/*
 * Builds Box2D fixtures from the outlines a subclass supplies and keeps them in step with the
 * object. Attach picks the body, either that of a Rigidbody2D or a static one made here, and
 * CreateFixtures brings each outline into that body's frame; Detach undoes both. Changes of
 * outline, offset or density go through Rebuild, which detaches and attaches again, while friction
 * and bounciness are written to the live fixtures. A collider whose static body would have an
 * unusable pose is put on the waiting list of Physics2D until RetryAttach succeeds or it is
 * detached for good.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PolygonValidator.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Pose.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {
namespace {

using physics_internal::kDegToRad;
using physics_internal::LogRefusal;
using physics_internal::NotInWorld;
using physics_internal::NotModerate;
using physics_internal::Owner;
using physics_internal::ReadPose;
using physics_internal::Text;

// Circles smaller than this are degenerate.
constexpr float kMinRadius = 0.001f;

Vector2 Scale2(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {s.x, s.y};
}

}  // namespace

// Without physics_ the collider never got past the first test in Attach, so there is nothing to
// tell the world.
Collider2D::~Collider2D() {
    if (!physics_) return;
    StopWaiting();
    physics_->OnColliderFreed(*this);
}

void Collider2D::StopWaiting() {
    if (!waiting_) return;
    physics_->RemoveWaiting(*this);
    waiting_ = false;
    // Ends the episode, so a later bad pose is reported afresh.
    poseRefused_ = false;
}

// Attach takes the collider off the waiting list if the pose is now usable, and leaves it waiting
// otherwise.
void Collider2D::RetryAttach() {
    if (waiting_ && IsAlive() && isActiveAndEnabled()) Attach();
}

bool Collider2D::PoseUsable(Vector2 position, float degrees, const char* outcome) {
    return physics_internal::PoseUsable(*this, Component::attached(), position, degrees, outcome,
                                        poseRefused_);
}

// shapeRefusedNow_ marks each refusal of the build under way, while shapeRefused_ lasts across
// builds and silences the log. Two bad paths in one build thus give one warning, for the first.
void Collider2D::RefuseShape(const std::string& field, const std::string& value, const std::string& why) {
    shapeRefusedNow_ = true;
    if (shapeRefused_) return;
    shapeRefused_ = true;
    Log::Warning(
        physics_internal::RefusalText(Owner(*this, Component::attached()), field, value, why, "skipped"));
}

// Stops at the first bad point. A circle passes its centre as the only point.
bool Collider2D::ShapeUsable(const std::vector<Vector2>& points, const Outline& o) {
    const std::string path = "path " + std::to_string(o.path);
    if (points.size() > static_cast<std::size_t>(PhysicsLimits::MAX_PATH_POINTS)) {
        RefuseShape(path, "of " + std::to_string(points.size()) + " points",
                    "has more than " + std::to_string(PhysicsLimits::MAX_PATH_POINTS));
        return false;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (PhysicsLimits::InWorld(points[i])) continue;
        RefuseShape(o.circle ? std::string("centre") : path + " point " + std::to_string(i),
                    Text(points[i]) + " in the body's frame",
                    NotInWorld() + " (points, size, offset or scale)");
        return false;
    }
    return true;
}

void Collider2D::OnEnable() {
    Attach();
}

void Collider2D::OnDisable() {
    Detach(true);
}

void Collider2D::Changed() {
    Rebuild();
}

// Does nothing for a collider that is not built, even a waiting one: the new settings are read
// when Attach next succeeds.
void Collider2D::Rebuild() {
    if (!attachedBody_) return;
    // Lives to the end of the function, so it spans both the detach and the attach.
    Physics2D::Tentative rebuilding(*physics_);
    Detach(false);
    Attach();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return rigidbody_;
}

// Returns at once when already built, so repeated calls do not add fixtures twice.
void Collider2D::Attach() {
    if (attachedBody_ || !IsAlive() || !isActiveAndEnabled()) return;
    physics_ = &Physics2D::Current();
    transform_ = &transform();
    Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>();
    // A Rigidbody2D that has no Box2D body counts as absent, and the collider gets a static body.
    if (rb && rb->body()) {
        StopWaiting();
        rigidbody_ = rb;
        attachedBody_ = rb->body();
    } else {
        rigidbody_ = nullptr;
        Vector2 position;
        float degrees = 0.0f;
        ReadPose(transform(), position, degrees);
        if (!PoseUsable(position, degrees, "the collider is made when it is back in range")) {
            // A retry that fails again comes through here with waiting_ already set and must not
            // be listed twice.
            if (!waiting_) physics_->AddWaiting(*this);
            waiting_ = true;
            return;
        }
        StopWaiting();
        // The pose the body is made with; CheckTransform compares later ones with it.
        syncedPosition_ = position;
        syncedRotation_ = degrees;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {syncedPosition_.x, syncedPosition_.y};
        def.angle = syncedRotation_ * kDegToRad;
        ownBody_ = physics_->world().CreateBody(&def);
        attachedBody_ = ownBody_;
    }
    // Needs attachedBody_ and rigidbody_ set, since they decide the frame the points are brought
    // into.
    CreateFixtures();
    // A collider on its body's own object is checked through the body's transform.
    watched_ = !rigidbody_ || &rigidbody_->gameObject() != &gameObject();
    if (watched_) physics_->AddCollider(*this);
    // Comes after the fixtures exist, so that the mass can take them in.
    if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::Detach(bool removal) {
    // Before the body test, because a waiting collider has no body and would otherwise stay on the
    // list.
    if (removal) StopWaiting();
    if (!attachedBody_) return;
    if (watched_) physics_->RemoveCollider(*this);
    watched_ = false;
    if (ownBody_) {
        // Box2D destroys a body's fixtures along with it; only on a shared body must they be
        // removed one by one.
        physics_->world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    } else {
        for (b2Fixture* f : fixtures_) {
            // Called while the fixture still exists, as DestroyFixture frees it.
            if (rigidbody_) rigidbody_->GuardInertia(f, nullptr, 0.0f);
            attachedBody_->DestroyFixture(f);
        }
    }
    fixtures_.clear();
    attachedBody_ = nullptr;
    // Copied because rigidbody_ is cleared first: ApplyMass then runs when this collider no longer
    // counts as attached.
    Rigidbody2D* rb = rigidbody_;
    rigidbody_ = nullptr;
    if (rb && rb->body()) rb->ApplyMass();
    // Skipped for a rebuild, where the collider comes straight back.
    if (removal) physics_->OnColliderRemoved(*this);
}

void Collider2D::CreateFixtures() {
    std::vector<Outline> outlines;
    BuildOutlines(outlines);
    const Transform& t = transform();
    // Remembered so that CheckTransform can tell when the shapes no longer match the scale.
    builtScale_ = Scale2(t);
    const b2Transform& xf = attachedBody_->GetTransform();
    // On the body's own object the body frame is the object's frame turned to its world
    // rotation: only the scale applies, and the outline stays exact (no round trip through
    // world coordinates). Below the body, the point goes through the world.
    const bool ownFrame = ownBody_ || &rigidbody_->gameObject() == &gameObject();
    // Offset comes before scale: local (0.5, 0.5) with offset (1, 0) and scale (2, 1) becomes
    // (1.5, 0.5), then (3, 0.5).
    const auto toBody = [&](Vector2 local) {
        const Vector2 p{local.x + offset_.x, local.y + offset_.y};
        if (ownFrame) return Vector2{p.x * builtScale_.x, p.y * builtScale_.y};
        const Vector3 w = t.TransformPoint({p.x, p.y, 0.0f});
        const b2Vec2 b = b2MulT(xf, b2Vec2(w.x, w.y));
        return Vector2{b.x, b.y};
    };
    b2FixtureDef def;
    def.density = isTrigger_ ? 0.0f : density_;  // triggers weigh nothing
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    // Leads from a fixture back to its collider.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    const std::string type = TypeNameOf(*this);
    // Only dynamic bodies weigh their shapes; Box2D then resets the body's mass.
    const auto create = [&](const b2Shape& shape) {
        // Called before the fixture exists, so it gets the shape and density instead; Detach makes
        // the opposite call.
        if (rigidbody_ && def.density > 0.0f) rigidbody_->GuardInertia(nullptr, &shape, def.density);
        def.shape = &shape;
        fixtures_.push_back(attachedBody_->CreateFixture(&def));
    };
    shapeRefusedNow_ = false;
    for (const Outline& o : outlines) {
        if (o.circle) {
            // The absolute values keep the radius positive under a mirrored scale: 0.5 with (-3,
            // 2) gives 1.5.
            const float r = o.radius * std::max(std::abs(builtScale_.x), std::abs(builtScale_.y));
            if (std::isfinite(r) && r > PhysicsLimits::MAX_COORDINATE) {
                RefuseShape("radius", Text(r) + " in the body's frame", NotInWorld() + " (radius or scale)");
                continue;
            }
            // Written as a negated >= so that a NaN radius, which fails every comparison, is
            // skipped too.
            if (!(r >= kMinRadius) || !std::isfinite(r)) {
                Log::Warning(type + " on '" + name() + "': radius " + std::to_string(o.radius) +
                             " is too small for the physics; skipped");
                continue;
            }
            const Vector2 c = toBody(o.center);
            if (!ShapeUsable({c}, o)) continue;
            b2CircleShape circle;
            circle.m_p = {c.x, c.y};
            circle.m_radius = r;
            create(circle);
            continue;
        }
        if (o.points.empty()) continue;
        std::vector<Vector2> inBody;
        inBody.reserve(o.points.size());
        for (const Vector2& p : o.points)
            inBody.push_back(toBody(p));
        if (!ShapeUsable(inBody, o)) continue;
        // A Box2D polygon must be convex and has few vertices, so one path may become several
        // fixtures, each piece fitting the array below.
        const auto pieces = PolygonValidator::Decompose(inBody);
        if (pieces.empty()) {
            Log::Warning(
                type + " on '" + name() + "': path " + std::to_string(o.path) + " (" +
                std::to_string(o.points.size()) +
                " points) is degenerate: fewer than 3 distinct, non-collinear points or no area; skipped");
            continue;
        }
        for (const auto& piece : pieces) {
            b2Vec2 v[PolygonValidator::MAX_VERTICES];
            for (std::size_t i = 0; i < piece.size(); ++i)
                v[i] = {piece[i].x, piece[i].y};
            b2PolygonShape polygon;
            polygon.Set(v, static_cast<int32>(piece.size()));
            // CreateFixture copies the shape, so the local polygon may go out of scope.
            create(polygon);
        }
    }
    // Only a build without a refusal re-arms the warning; shapes skipped as degenerate do not
    // count as refused.
    if (!shapeRefusedNow_) shapeRefused_ = false;
}

// Scale is compared first, because a rebuild also reads the pose anew and leaves nothing more to
// do. On a Rigidbody2D's body only the scale is followed here.
void Collider2D::CheckTransform() {
    const Transform& t = *transform_;
    const Vector2 s = Scale2(t);
    if (s != builtScale_) {
        Rebuild();
        return;
    }
    if (!ownBody_) return;
    Vector2 p;
    float r = 0.0f;
    ReadPose(t, p, r);
    // An exact comparison: an object that has not moved leaves its Box2D body untouched.
    if (p == syncedPosition_ && r == syncedRotation_) {
        poseRefused_ = false;  // back where it was made or moved last
        return;
    }
    // The synced pose stays as it was, so the next call tests the transform again.
    if (!PoseUsable(p, r, "the collider stays where it was")) return;
    syncedPosition_ = p;
    syncedRotation_ = r;
    ownBody_->SetTransform({p.x, p.y}, r * kDegToRad);
}

Bounds2D Collider2D::bounds() const {
    bool any = false;
    b2AABB total;
    total.lowerBound.SetZero();
    total.upperBound.SetZero();
    for (b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, attachedBody_->GetTransform(), child);
            if (any) {
                // The first box replaces the zero box instead of joining it; otherwise a shape
                // spanning 5 to 6 would give bounds from 0 to 6.
                total.Combine(box);
            } else {
                total = box;
                any = true;
            }
        }
    }
    if (!any) {
        const Vector3 p = transform().position();
        return {{p.x, p.y}, {}};
    }
    // Extents are half sizes: a box from 2 to 6 has centre 4 and extent 2.
    const b2Vec2 c = total.GetCenter();
    const b2Vec2 e = total.GetExtents();
    return {{c.x, c.y}, {e.x, e.y}};
}

// False when no shapes are built.
bool Collider2D::OverlapPoint(Vector2 p) const {
    return std::any_of(fixtures_.begin(), fixtures_.end(), [p](b2Fixture* f) {
        return f->TestPoint({p.x, p.y});
    });
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return physics_ && physics_->touching(*this, other);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A trigger is another kind of contact: old contacts end for good.
    if (attachedBody_) {
        // Unlike Rebuild, this reports a removal. A collider that is not built just keeps the flag
        // for its next build.
        Detach(true);
        Attach();
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!PhysicsLimits::InWorld(offset)) {
        LogRefusal(Owner(*this, Component::attached()), "offset", Text(offset), NotInWorld(),
                   "kept " + Text(offset_));
        return;
    }
    offset_ = offset;
    Changed();
}

void Collider2D::SetDensity(float density) {
    if (!PhysicsLimits::Moderate(density)) {
        LogRefusal(Owner(*this, Component::attached()), "density", Text(density), NotModerate(),
                   "kept " + Text(density_));
        return;
    }
    if (density > 0.0f && density < PhysicsLimits::MIN_DENSITY) {
        LogRefusal(Owner(*this, Component::attached()), "density", Text(density),
                   "is above 0 but below " + Text(PhysicsLimits::MIN_DENSITY), "kept " + Text(density_));
        return;
    }
    // Negative values pass both tests above and end as 0: -2 is stored as 0, not refused.
    density_ = std::max(0.0f, density);
    Changed();
}

void Collider2D::SetFriction(float friction) {
    if (!PhysicsLimits::Moderate(friction)) {
        LogRefusal(Owner(*this, Component::attached()), "friction", Text(friction), NotModerate(),
                   "kept " + Text(friction_));
        return;
    }
    friction_ = std::max(0.0f, friction);
    // Neither shape nor mass depends on friction, so the fixtures are updated in place; later
    // builds read friction_.
    for (b2Fixture* f : fixtures_)
        f->SetFriction(friction_);
}

void Collider2D::SetBounciness(float bounciness) {
    if (!PhysicsLimits::Moderate(bounciness)) {
        LogRefusal(Owner(*this, Component::attached()), "bounciness", Text(bounciness), NotModerate(),
                   "kept " + Text(bounciness_));
        return;
    }
    bounciness_ = std::max(0.0f, bounciness);
    // In place as for friction, so contacts are not disturbed by a rebuild.
    for (b2Fixture* f : fixtures_)
        f->SetRestitution(bounciness_);
}

}  // namespace eng
