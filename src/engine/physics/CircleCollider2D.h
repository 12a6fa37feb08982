#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

// A circle of `radius` around the offset; a non-uniform scale uses the larger axis. A radius
// that is not finite or beyond MAX_COORDINATE is refused like every collider setting; one
// too small for the physics is kept but builds no shape (a warning).
class CircleCollider2D final : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    void BuildOutlines(std::vector<Outline>& out) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace eng
