/*
 * Records the bounds of an area's collider once and later finds the colliders overlapping them.
 * Capture has to run before Overlapping, and a collider that moves afterwards needs a new Capture.
 */
#include "game/traveler/internal/AreaBox.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game::travelerinternal {

// Clears the colour, alpha included, and leaves the renderer itself enabled.
void HideEditingSprite(eng::GameObject& go) {
    if (auto* sprite = go.GetComponent<eng::SpriteRenderer>())
        sprite->color = eng::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void AreaBox::Capture(eng::GameObject& go, const char* component) {
    const eng::Collider2D* collider = go.GetComponent<eng::Collider2D>();
    if (!collider) {
        // Also drops an earlier capture, so a failed recapture cannot query the old box.
        valid = false;
        eng::Log::Error(std::string(component) + " on '" + go.name +
                        "' has no 2D collider: its area covers nothing");
        return;
    }
    colliderBounds = collider->bounds();
    topLeft = colliderBounds.min();
    bottomRight = colliderBounds.max();
    valid = true;
}

std::vector<eng::Collider2D*> AreaBox::Overlapping() const {
    if (!valid) return {};
    return eng::Physics2D::OverlapAreaAll(topLeft, bottomRight);
}

}  // namespace game::travelerinternal
