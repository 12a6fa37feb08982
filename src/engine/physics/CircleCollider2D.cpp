/*
 * Gives Collider2D a single circle outline, to which the base class applies offset and scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {

void CircleCollider2D::SetRadius(float radius) {
    if (!PhysicsLimits::InWorld(radius)) {
        physics_internal::LogRefusal(physics_internal::Owner(*this, attached()), "radius",
                                     physics_internal::Text(radius), physics_internal::NotInWorld(),
                                     "kept " + physics_internal::Text(radius_));
        return;
    }
    // Must be set before Changed, as the rebuild asks BuildOutlines for it.
    radius_ = radius;
    Changed();
}

void CircleCollider2D::BuildOutlines(std::vector<Outline>& out) const {
    Outline o;
    o.circle = true;
    // Unscaled: CreateFixtures multiplies it, so 0.5 under scale (2, 3) becomes 1.5.
    o.radius = radius_;
    out.push_back(std::move(o));
}

}  // namespace eng
