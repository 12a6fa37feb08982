/*
 * Judges whether a stretch of ground is open by narrowing the colliders that overlap its box to
 * blocks ahead that touch its own collider; Start has to capture both first.
 */
#include "game/traveler/TravelNodeInformantBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/blocks/BlockBehaviour.h"

namespace game {

ICEFALL_REFLECT(TravelNodeInformantBehaviour, eng::Behaviour) {}

void TravelNodeInformantBehaviour::Start() {
    travelerinternal::HideEditingSprite(gameObject());
    box.Capture(gameObject(), "TravelNodeInformantBehaviour");
    ownCollider = GetComponent<eng::Collider2D>();
}

bool TravelNodeInformantBehaviour::IsClear(const eng::Transform& mammothTransform) const {
    const eng::Collider2D* own = ownCollider.get();
    if (!own) return true;
    const float mammothX = mammothTransform.position().x;
    for (eng::Collider2D* other : box.Overlapping()) {
        eng::GameObject& go = other->gameObject();
        if (!go.GetComponent<BlockBehaviour>()) continue;
        // Compares object positions, not edges: for a mammoth at x 4, a block at 4 is passed over
        // and one at 4.5 goes on to the touch test.
        if (go.transform().position().x <= mammothX) continue;
        if (other->IsTouching(*own)) return false;
    }
    return true;
}

}  // namespace game
