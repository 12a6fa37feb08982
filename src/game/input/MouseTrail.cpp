/*
 * Moves the trail's object to the pointer while the main button is held and wipes the trail on the
 * press frame.
 */
#include "game/input/MouseTrail.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"

namespace game {

ICEFALL_REFLECT(MouseTrail, eng::Behaviour) {}

void MouseTrail::Awake() {
    trailRenderer = GetComponent<eng::TrailRenderer>();
}

void MouseTrail::Update() {
    const IInputManager* input = InputManager::Instance();
    if (!input) return;
    if (input->IsMainButtonDown()) {
        if (const std::optional<eng::Vector3> world = InputManager::PointerWorldPoint())
            transform().SetPosition(*world);
    }
    // Comes after the move, so the jump from the last swipe's end to the new press point is wiped
    // too.
    if (input->IsMainButtonGoingDown() && trailRenderer) trailRenderer->Clear();
}

}  // namespace game
