#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Joint2D;
class Physics2D;

// A 2D rigid body on its object. The body exists while the object is active; colliders on
// the object and its descendants (down to the next body) join it. Angles are degrees at
// the API, lengths world units, masses kilograms. Settings made before the body exists
// are kept and applied when it is made.
//
// Nothing out of range reaches Box2D (PhysicsLimits). A setter or call given a value that
// is not finite or out of range is refused: it writes one error line naming the object and
// the field ("Rigidbody2D on 'Crate': velocity (nan, 0) is not finite ...; kept (1, 0)"),
// keeps the previous value and carries on, so the game's code after it still runs. The
// mass setters are the exception: they throw std::invalid_argument, as they always have
// (scene files report it as a bad field). A transform whose position is out of range or
// not finite, or whose rotation is not finite or beyond ±1e9 degrees, does not make or move
// the body: the error is written once, the body stays where it was (a moving body then
// puts its object back there after the step) and is made or moved when the transform is
// sane again. A body whose shapes are too small beside their distance from its origin for
// float rounding to keep an inertia does not turn (one warning) until its shapes change.
class Rigidbody2D final : public Component {
  public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    // Allowed at any time, also inside contact callbacks (they run after the step).
    void SetBodyType(RigidbodyType2D type);

    // With useAutoMass the mass is the colliders' area × density; otherwise it is `mass`,
    // with the centre of mass still taken from the colliders and the inertia scaled to it.
    float mass() const;
    // Turns useAutoMass off. Values that are not finite, below MIN_MASS (so also 0 and below)
    // or above MAX_MAGNITUDE are refused (std::invalid_argument).
    void SetMass(float mass);
    // The mass used with useAutoMass off, as scene files and clones hold it; setting it
    // leaves useAutoMass as it is (same refusals as SetMass).
    float explicitMass() const { return mass_; }
    void SetExplicitMass(float mass);
    // The same as a file field, so a bad value is a load error naming the file and field.
    struct MassField {
        float value = 1.0f;
    };
    MassField massField() const { return {mass_}; }
    void SetMassField(MassField mass) { SetExplicitMass(mass.value); }
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool autoMass);

    // Linear and angular damping, gravity scale, no turning. Finite and within ±MAX_MAGNITUDE.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Units per second; angular velocity in degrees per second, counter-clockwise. Finite
    // and within ±MAX_MAGNITUDE.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose in the world (degrees).
    Vector2 position() const;
    float rotation() const;
    // Centre of mass in the object's frame and in the world; inertia about it (kg·units²).
    Vector2 centerOfMass() const;
    Vector2 worldCenterOfMass() const;
    float inertia() const;

    // Forces and torques finite and within ±MAX_MAGNITUDE, the point in the world
    // (±MAX_COORDINATE); a refused call does nothing but write its error line.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Torque in N·m (impulse mode: N·m·s), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // Whether any collider of this body touches `collider` (contacts of the last step).
    bool IsTouching(const Collider2D& collider) const;
    // Enabled colliders currently part of this body.
    std::vector<Collider2D*> GetAttachedColliders() const;
    // Every joint that ties this body: those on its own object, then those on live objects
    // elsewhere whose connectedBody is this body, each once, in creation order. Enabled or
    // not, so that removing them all also removes the ones that would act later.
    std::vector<Joint2D*> GetAttachedJoints() const;

    void OnEnable() override;
    void OnDisable() override;

    // --- engine use ---
    b2Body* body() const { return body_; }
    // Applies the explicit mass after the colliders changed.
    void ApplyMass();
    // The transform moved since the last step: teleport the body there.
    void PullTransform();
    // Writes the body's pose back into the transform after a step.
    void PushTransform();
    // Waiting for a sane transform to make the body (see above): tries again.
    void RetryCreate();
    bool waitingForPose() const { return waitingForPose_; }
    // A shape is about to join or leave the body: if Box2D's mass reset would lose the
    // inertia to rounding, the body stops turning first (see MassGuard).
    void GuardInertia(const b2Fixture* leaving, const b2Shape* joining, float joiningDensity);
    std::size_t registryIndex = 0;

  private:
    void CreateBody();
    void DestroyBody();
    // The transform's pose is sane for Box2D; otherwise writes the error line once per
    // episode and says what happens instead.
    bool PoseUsable(Vector2 position, float degrees, const char* outcome);
    // Box2D's own reset of the mass, guarded; then turning again if it was stopped by
    // GuardInertia and may now.
    void ResetMass();
    void LockInertia();
    void ReleaseInertiaLock();
    void SetBox2DFixedRotation(bool fixed);

    // The pose it was synced to lives in the world's record of it (Physics2D::record),
    // which the steps read side by side.
    b2Body* body_ = nullptr;
    Transform* transform_ = nullptr;  // cached: read every step
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool poseRefused_ = false;  // the error for the current bad pose was written

    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;

    // Kept while there is no body.
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;

    Physics2D* physics_ = nullptr;
    bool wasAwake_ = true;
    bool waitingForPose_ = false;  // enabled, but the transform was not sane for a body
    bool inertiaLocked_ = false;   // not turning: its inertia would be lost to rounding
};

}  // namespace eng
