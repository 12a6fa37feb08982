#include "engine/physics/BoxCollider2D.h"

namespace eng {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Changed();
}

void BoxCollider2D::BuildOutlines(std::vector<Outline>& out) const {
    const float hx = size_.x * 0.5f;
    const float hy = size_.y * 0.5f;
    Outline o;
    o.points = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    out.push_back(std::move(o));
}

}  // namespace eng
