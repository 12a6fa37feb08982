/*
 * Start captures the area's box, and HasGround goes through the colliders overlapping it until one
 * belongs to a lava or ice block.
 */
#include "game/traveler/GroundDetectionController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(GroundDetectionController, eng::Behaviour) {}

void GroundDetectionController::Start() {
    travelerinternal::HideEditingSprite(gameObject());
    box.Capture(gameObject(), "GroundDetectionController");
}

bool GroundDetectionController::HasGround() const {
    for (const eng::Collider2D* other : box.Overlapping()) {
        // A copy, so lowering the case does not rename the block. The match may sit anywhere:
        // "BigIceBlock 2" becomes "bigiceblock 2" and counts.
        std::string name = other->gameObject().name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name.find("lavablock") != std::string::npos || name.find("iceblock") != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace game
