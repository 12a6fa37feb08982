#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

// How a body moves: under forces and contacts, only where code and tweens put it, or never.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied over the coming step (newtons). Impulse: an instant change of momentum (N·s).
enum class ForceMode2D { Force, Impulse };

// An axis-aligned box in world units: centre and half-size.
struct Bounds2D {
    Vector2 center;
    Vector2 extents;

    Vector2 min() const { return center - extents; }
    Vector2 max() const { return center + extents; }
    Vector2 size() const { return extents * 2.0f; }
};

// One point where two colliders touch, in world units. `normal` points from the other
// collider towards the one receiving the callback (the way it is pushed out).
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0.0f;
};

// A ray hit: the collider, the world point and surface normal, and how far along the ray
// (world units, and as a fraction of the cast distance).
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
};

// Hinge motor: target speed in degrees per second and the most torque it may use (N·m).
struct JointMotor2D {
    float motorSpeed = 0.0f;
    float maxMotorTorque = 10000.0f;
};

// Hinge limits in degrees, relative to the angle between the bodies when the joint was made.
struct JointAngleLimits2D {
    float min = 0.0f;
    float max = 359.0f;
};

}  // namespace eng
