#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/traveler/internal/AreaBox.h"

namespace game {

// The area of ground that leads to a travel node (invisible in play): it is clear for the
// traveler unless a block ahead of the traveler touches the area's collider. Blocks behind
// the traveler never stop it. The area is measured on its first frame and never moves.
class TravelNodeInformantBehaviour : public eng::Behaviour {
  public:
    void Start() override;
    bool IsClear(const eng::Transform& mammothTransform) const;

    const eng::Bounds2D& colliderBounds() const { return box.colliderBounds; }
    eng::Vector2 topLeft() const { return box.topLeft; }
    eng::Vector2 bottomRight() const { return box.bottomRight; }

  private:
    travelerinternal::AreaBox box;
    eng::Ref<eng::Collider2D> ownCollider;
};

}  // namespace game
