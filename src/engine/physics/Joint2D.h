#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Joint;
class b2World;

namespace eng {

class Physics2D;
class Rigidbody2D;

// Base of the 2D joints. A joint ties the Rigidbody2D on its own object to `connectedBody`,
// or to a fixed point of the world when there is none. The fields may be changed at any
// time; the joint follows before the next step. It acts while enabled and while both
// bodies exist; when the connected body is destroyed the joint stops acting for good and
// `connectedBodyDestroyed()` turns true (so a game can remove it).
//
// Nothing out of range reaches Box2D (PhysicsLimits). A field that is not finite or out of
// range when the joint follows its fields (anchors and their world points beyond
// ±MAX_COORDINATE, the world points checked when the joint is made or its anchors change;
// speeds, torques, limits, frequency and damping beyond ±MAX_MAGNITUDE)
// writes one error line naming the object and the field, and the joint keeps acting as it
// was (or is not made yet) until the field is sane again. The field keeps what the game wrote.
class Joint2D : public Behaviour {
  public:
    Ref<Rigidbody2D> connectedBody;
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    ~Joint2D() override;

    Rigidbody2D* attachedRigidbody() const;
    // The connected body was set and has since been destroyed.
    bool connectedBodyDestroyed() const;
    // The joint is acting in the world now.
    bool isActing() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // --- engine use ---
    // Makes, remakes or updates the Box2D joint to match the fields.
    void Sync();
    // Box2D removed the joint with one of its bodies.
    void OnJointLost() { joint_ = nullptr; }
    b2Joint* joint() const { return joint_; }
    std::size_t registryIndex = 0;

  protected:
    // Builds the Box2D joint between `self` and `other` (the world's ground body when
    // connected to the world).
    virtual b2Joint* Create(b2World& world, b2Body& self, b2Body& other, bool toWorld) = 0;
    // Settings that need the joint remade changed since it was made.
    virtual bool NeedsRemake() const = 0;
    // Settings that can change in place (spring stiffness); called before each step.
    virtual void Refresh() {}
    // The error line for the first field Box2D must not see, or empty when all are sane.
    virtual std::string Fault() const { return {}; }
    void Remake();
    // Set by Sync before it asks Fault: the joint acts and joins the same bodies as when made.
    bool keepsBuiltJoint_ = false;

  private:
    void Release();
    Rigidbody2D* OwnBody();

    b2Joint* joint_ = nullptr;
    Physics2D* physics_ = nullptr;
    Ref<Rigidbody2D> builtConnected_;
    bool builtToWorld_ = false;
    bool builtCollision_ = false;
    // The connected body seen last; reads absent once destroyed.
    Ref<Rigidbody2D> seenConnected_;
    bool sawConnected_ = false;
    bool warnedNoBody_ = false;
    std::string refused_;       // the fault written last, so that it is written once
    Ref<Rigidbody2D> ownBody_;  // attachedRigidbody() as of ownBodyVersion_
    std::uint32_t ownBodyVersion_ = 0;
    bool ownBodyKnown_ = false;
};

// A joint pinned at `anchor` on its own object (object's local frame) and at
// `connectedAnchor` on the connected object (its local frame, or a world point for the
// world). With autoConfigureConnectedAnchor the connected anchor is worked out, when the
// joint is made, as the point under `anchor`, and written back.
class AnchoredJoint2D : public Joint2D {
  public:
    Vector2 anchor;
    Vector2 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;

  protected:
    // World points of both anchors (after auto-configuration, written back).
    void WorldAnchors(Vector2& self, Vector2& other);
    // The same without writing back; also the connected anchor it would write.
    void ComputeAnchors(Vector2& self, Vector2& other, Vector2& connected) const;
    std::string Fault() const override;
    bool AnchorsChanged() const;
    void RememberAnchors();

  private:
    Vector2 builtAnchor_;
    Vector2 builtConnectedAnchor_;
};

}  // namespace eng
