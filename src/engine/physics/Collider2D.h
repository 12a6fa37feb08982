#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace eng {

class Physics2D;

// Base of the 2D colliders. An enabled collider on an active object is part of the nearest
// Rigidbody2D on its object or its ancestors, or else of a static body of its own that
// follows its transform. Its outline is taken in the object's frame (offset, scale and
// the object's place below the body included) when it is built; changing a setting
// rebuilds it. Triggers (`isTrigger`) report enter and exit but do not push and weigh nothing.
//
// Nothing out of range reaches Box2D (PhysicsLimits). A setter given a value that is not
// finite or out of range writes one error line naming the object and the field, keeps the
// previous value and carries on (negative density, friction and bounciness are still
// taken as 0). A shape whose outline, once offset and scaled into the body's frame, has a
// point that is not finite or lies beyond ±MAX_COORDINATE is skipped like a degenerate
// one, with a warning naming the object, the path and the point (once, until a build
// succeeds again). A collider's own static body is not made while its transform is not
// sane (one error line) and is made when it is.
class Collider2D : public Behaviour {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Object's local frame, within ±MAX_COORDINATE.
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // Kilograms per square unit, for bodies with useAutoMass: 0, or MIN_DENSITY up to
    // MAX_MAGNITUDE. Friction and bounciness: up to MAX_MAGNITUDE.
    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider is part of (null when static or not built).
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the built shapes; centred on the object with no size when
    // the collider has none (disabled, inactive, degenerate).
    Bounds2D bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;
    // Box2D shapes built for this collider (a large polygon becomes several).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

    void OnEnable() override;
    void OnDisable() override;

    // --- engine use ---
    // Rebuilds the shapes now (when built): a change of outline, not a removal, so contacts
    // that still hold after the next step report no exit and enter.
    void Rebuild();
    // Builds the shapes on the right body; called when enabled and when bodies come and go.
    void Attach();
    // Removes the shapes; `removal` says whether contacts end for good (disable, destroy).
    void Detach(bool removal);
    bool attached() const { return attachedBody_ != nullptr; }
    b2Body* attachedBody() const { return attachedBody_; }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    // Its own static body follows the transform; a scale change rebuilds the shapes.
    void CheckTransform();
    // Waiting for a sane transform to make its own static body: tries again.
    void RetryAttach();
    std::size_t registryIndex = 0;

  protected:
    // One shape in the object's local frame (before offset): a polygon outline or a circle.
    struct Outline {
        std::vector<Vector2> points;
        bool circle = false;
        Vector2 center;
        float radius = 0.0f;
        int path = 0;
    };
    virtual void BuildOutlines(std::vector<Outline>& out) const = 0;
    // Settings changed: rebuild when built.
    void Changed();

  private:
    void CreateFixtures();
    // The pose of its own static body is sane; otherwise the error line, once per episode.
    bool PoseUsable(Vector2 position, float degrees, const char* outcome);
    // The outline in the body's frame is sane; otherwise the error line, once per episode.
    bool ShapeUsable(const std::vector<Vector2>& points, const Outline& o);
    void RefuseShape(const std::string& field, const std::string& value, const std::string& why);
    void StopWaiting();

    // What every step reads of every watched collider (CheckTransform) comes first, in
    // one cache line.
    const Transform* transform_ = nullptr;  // cached when attached
    b2Body* ownBody_ = nullptr;
    Vector2 builtScale_;
    Vector2 syncedPosition_;
    float syncedRotation_ = 0.0f;
    bool poseRefused_ = false;  // the error for the current bad pose was written

    bool isTrigger_ = false;
    Vector2 offset_;
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    Physics2D* physics_ = nullptr;
    b2Body* attachedBody_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool watched_ = false;          // in the world's list of colliders checked each step
    bool waiting_ = false;          // enabled, but its own body waits for a sane transform
    bool shapeRefused_ = false;     // the error for the current bad outline was written
    bool shapeRefusedNow_ = false;  // a shape was refused in the build under way
};

}  // namespace eng
