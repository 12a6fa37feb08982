#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider2D;
class Joint2D;
class Rigidbody2D;
class Runtime;
class Transform;

// Registers Rigidbody2D, the colliders and the joints with the reflection so that scene
// and template files can hold them. Called by every Physics2D; harmless twice.
void EnsurePhysicsTypes();

// The 2D physics world of a runtime, over Box2D: it keeps bodies and transforms in step,
// runs the fixed steps, and delivers contacts after each step (never inside Box2D), so a
// handler may destroy, deactivate, disable colliders or change body types. The static
// queries act on the current runtime's world.
//
// A query given a point that is not finite or lies beyond ±MAX_COORDINATE (or a direction
// beyond ±MAX_MAGNITUDE) finds nothing and writes one error line naming the query and the
// argument; SetGravity refuses a gravity beyond ±MAX_MAGNITUDE the same way and keeps the
// old one. Bodies and colliders whose transform is not sane wait here and are made as
// soon as it is (see Rigidbody2D).
class Physics2D final : public ISubsystem, private b2ContactListener, private b2DestructionListener {
  public:
    static constexpr float GRAVITY = -9.81f;
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    Physics2D();
    ~Physics2D() override;

    // This runtime's world, installed on it when missing.
    static Physics2D& Of(Runtime& runtime);
    // Of the current runtime; std::logic_error when there is none.
    static Physics2D& Current();
    // Null when the current runtime has none (or there is no runtime).
    static Physics2D* TryCurrent();

    // Hits of every collider the ray meets, nearest first, one per collider. A collider
    // the ray starts in is hit at the origin (distance 0). `direction` need not be unit.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = std::numeric_limits<float>::infinity());
    // The nearest hit, or a hit with no collider.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity());
    // Colliders whose shapes contain the point, in creation order; the first of them.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
    static Collider2D* OverlapPoint(Vector2 point);
    // Colliders whose shapes overlap the box with corners a and b (any two opposite corners).
    static std::vector<Collider2D*> OverlapAreaAll(Vector2 pointA, Vector2 pointB);
    static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB);
    // The two colliders touched at the end of the last step (triggers included).
    static bool IsTouching(const Collider2D& a, const Collider2D& b);

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    // Whether queries report triggers (default true).
    bool queriesHitTriggers = true;

    // ISubsystem
    void FixedStep(float seconds) override;
    void DispatchContacts() override;
    void EndOfFrame() override;

    // --- engine use ---
    b2World& world() { return *world_; }
    // A static body at the origin: the other end of joints connected to the world.
    b2Body& ground() { return *ground_; }
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddJoint(Joint2D& joint);
    void RemoveJoint(Joint2D& joint);
    // Enabled bodies and colliders not made yet because their transform was not sane;
    // each step tries them again.
    void AddWaiting(Rigidbody2D& body);
    void RemoveWaiting(Rigidbody2D& body);
    void AddWaiting(Collider2D& collider);
    void RemoveWaiting(Collider2D& collider);
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    // What each step reads of a registered body, kept side by side in bodies() order so
    // that a step over bodies at rest reads this array and their transforms, not every
    // body's component. The synced pose is the body's: last read from or written to the
    // transform (world, degrees).
    struct BodyRecord {
        b2Body* body = nullptr;
        const Transform* transform = nullptr;
        Vector2 syncedPosition;
        float syncedRotation = 0.0f;
        Vector2 syncedScale;
        bool moves = true;             // not static: the step may move it
        bool poseRefused = false;      // its last pull refused the transform's pose
    };
    BodyRecord& record(const Rigidbody2D& body);
    bool touching(const Collider2D& a, const Collider2D& b) const;

    // Contacts ended inside a Tentative scope (outline rebuilt, body type changed) report
    // an exit only if they do not hold again after the next step.
    class Tentative {
      public:
        explicit Tentative(Physics2D& p) : p_(p) { ++p_.tentativeDepth_; }
        ~Tentative() { --p_.tentativeDepth_; }
        Tentative(const Tentative&) = delete;
        Tentative& operator=(const Tentative&) = delete;
        struct Entry {
            std::uint64_t key = 0;
            int stepsLeft = 0;
        };

      private:
        Physics2D& p_;
    };
    // A collider's shapes went for good: its contacts end now (delivered at once outside a
    // frame, otherwise later in the same frame).
    void OnColliderRemoved(Collider2D& collider);
    // A collider's memory goes: no callback may be handed it any more.
    void OnColliderFreed(Collider2D& collider);

  private:
    struct Pair {
        Collider2D* a = nullptr;  // lower instance id
        Collider2D* b = nullptr;
        Ref<Collider2D> refA, refB;
        int count = 0;           // touching Box2D contacts between the two
        bool delivered = false;  // enter delivered, exit not yet
        int pending = 0;         // queued transitions
        bool trigger = false;
        std::vector<ContactPoint2D> points;  // as seen from a: normals point towards a
        Vector2 relativeVelocity;            // b relative to a
    };
    struct Transition {
        std::uint64_t key = 0;
        bool begin = false;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    void PreStep();
    void PostStep();
    void Process(std::vector<Transition>& queue);
    void Deliver(Pair& pair, bool begin);
    void DeliverTo(Collider2D& self, Collider2D& other, const Pair& pair, bool selfIsA, bool begin);
    void FlushRemovals();
    void ResolveTentative(std::size_t count);
    void ReleasePair(std::uint64_t key);

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<BodyRecord> bodyRecords_;  // bodies_[i]'s at i
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<Rigidbody2D*> waitingBodies_;
    std::vector<Collider2D*> waitingColliders_;

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Transition> stepEvents_;
    std::vector<Transition> removalEvents_;
    std::vector<Tentative::Entry> tentative_;
    int tentativeDepth_ = 0;
    bool flushing_ = false;
};

}  // namespace eng
