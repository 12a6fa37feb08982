/*
 * Gives Collider2D the four corners of a box centred on the local origin; offset and scale are
 * applied later by the base class.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/internal/Refusal.h"

namespace eng {

void BoxCollider2D::SetSize(Vector2 size) {
    if (!PhysicsLimits::InWorld(size)) {
        physics_internal::LogRefusal(physics_internal::Owner(*this, attached()), "size",
                                     physics_internal::Text(size), physics_internal::NotInWorld(),
                                     "kept " + physics_internal::Text(size_));
        return;
    }
    // Stored before Changed, because a rebuild reads it back through BuildOutlines.
    size_ = size;
    Changed();
}

void BoxCollider2D::BuildOutlines(std::vector<Outline>& out) const {
    const float hx = size_.x * 0.5f;
    const float hy = size_.y * 0.5f;
    Outline o;
    // Size (2, 1) gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    o.points = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    out.push_back(std::move(o));
}

}  // namespace eng
