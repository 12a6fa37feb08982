#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

// An axis-aligned box (before the object's rotation) of `size` around the offset. A size
// that is not finite or beyond ±MAX_COORDINATE is refused like every collider setting.
class BoxCollider2D final : public Collider2D {
  public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

  protected:
    void BuildOutlines(std::vector<Outline>& out) const override;

  private:
    Vector2 size_ = Vector2::one();
};

}  // namespace eng
