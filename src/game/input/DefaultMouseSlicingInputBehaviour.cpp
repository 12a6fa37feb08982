/*
 * Turns pointer enter and exit callbacks into taking and releasing the swipe for the linked input;
 * once unlinked, both do nothing.
 */
#include "game/input/DefaultMouseSlicingInputBehaviour.h"

#include "engine/core/Reflect.h"
#include "game/input/DefaultMouseSlicingInput.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"

namespace game {

ICEFALL_REFLECT(DefaultMouseSlicingInputBehaviour, eng::Behaviour) {}

void DefaultMouseSlicingInputBehaviour::Dispose() {
    // Cleared first, so a callback arriving after this finds no owner to call.
    owner = nullptr;
    eng::Object::Destroy(this);
}

void DefaultMouseSlicingInputBehaviour::OnPointerEnter() {
    if (!owner) return;
    const IInputManager* input = InputManager::Instance();
    if (input && input->IsMainButtonDown()) owner->AttemptToAcquireSlicingOwnership();
}

void DefaultMouseSlicingInputBehaviour::OnPointerExit() {
    if (owner) owner->ReleaseSlicingOwnershipIfNeeded();
}

}  // namespace game
