#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"

namespace game::travelerinternal {

// Markers and areas of the traveler's way are drawn only while a level is edited.
void HideEditingSprite(eng::GameObject& go);

// The world box of an area's own 2D collider, taken once; an error naming the component
// and its object when there is none (the area then covers nothing).
struct AreaBox {
    eng::Bounds2D colliderBounds;
    eng::Vector2 topLeft;      // the minimum corner
    eng::Vector2 bottomRight;  // the maximum corner
    bool valid = false;

    void Capture(eng::GameObject& go, const char* component);
    // The colliders overlapping the box; none without a box.
    std::vector<eng::Collider2D*> Overlapping() const;
};

}  // namespace game::travelerinternal
