#pragma once

#include "engine/core/Behaviour.h"
#include "game/traveler/internal/AreaBox.h"

namespace game {

// An area (invisible in play) that tells whether an ice or a lava block lies in it, by the
// blocks' object names. Measured on its first frame; never moves.
class GroundDetectionController : public eng::Behaviour {
  public:
    void Start() override;
    bool HasGround() const;

    const eng::Bounds2D& colliderBounds() const { return box.colliderBounds; }
    eng::Vector2 topLeft() const { return box.topLeft; }
    eng::Vector2 bottomRight() const { return box.bottomRight; }

  private:
    travelerinternal::AreaBox box;
};

}  // namespace game
