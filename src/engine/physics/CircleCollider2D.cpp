#include "engine/physics/CircleCollider2D.h"

namespace eng {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void CircleCollider2D::BuildOutlines(std::vector<Outline>& out) const {
    Outline o;
    o.circle = true;
    o.radius = radius_;
    out.push_back(std::move(o));
}

}  // namespace eng
