#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

// What a collision callback receives, seen from the receiving side: `collider` and
// `gameObject` are the other side, `otherCollider` the receiver's own collider. A plain
// value: it may be kept past the callback, and its handles read absent once their targets
// are destroyed. `contacts` is empty on exit.
class Collision2D {
  public:
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody2D> rigidbody;
    Ref<Rigidbody2D> otherRigidbody;
    std::vector<ContactPoint2D> contacts;
    // Velocity of the other side relative to the receiver when the contact began (units/s).
    Vector2 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace eng
