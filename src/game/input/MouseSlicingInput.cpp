/*
 * Runs the state machine behind a pointer-driven slicing input: Update calls the one handler that
 * fits the current state, and subclasses supply those handlers. The acquire and release methods
 * change the state together with the shared owner slot. A level start empties the slot and puts
 * the input back to NotSlicing.
 */
#include "game/input/MouseSlicingInput.h"

#include "game/input/InputManager.h"

namespace game {

MouseSlicingInput::MouseSlicingInput(eng::GameObject* gameObject_) : gameObject(gameObject_) {
    levelStart.Subscribe(&ILevelNavigationManager::LevelStartEvent,
                         [self = eng::Ref<MouseSlicingInput>(this)] {
                             if (self) self->OnLevelStarted();
                         });
}

MouseSlicingInput::~MouseSlicingInput() {
    UnsubscribeFromLevelStart();
}

void MouseSlicingInput::UnsubscribeFromLevelStart() {
    levelStart.Unsubscribe();
}

void MouseSlicingInput::Update() {
    switch (state) {
        case SlicingState::NotSlicing:
            StateSlicingNotStarted();
            break;
        case SlicingState::GlobalSlicingStarted:
            StateGlobalSlicingStarted();
            break;
        case SlicingState::SlicingActivatedForThisObject:
            StateSlicingActivatedForThisObject();
            break;
        case SlicingState::SlicingDoneForThisObject:
            StateSlicingDoneForThisObject();
            break;
    }
}

void MouseSlicingInput::Dispose() {
    ReleaseSlicingOwnershipIfNeeded();
    UnsubscribeFromLevelStart();
}

bool MouseSlicingInput::AttemptToAcquireSlicingOwnership() {
    // Refuses even when this input is already the owner, so a true result always means a fresh
    // acquisition.
    if (slicingOwner) return false;
    slicingOwner = this;
    state = SlicingState::SlicingActivatedForThisObject;
    InputManager::Wake();
    return true;
}

void MouseSlicingInput::ReleaseSlicingOwnershipIfNeeded() {
    if (slicingOwner == this) ReleaseSlicingOwnership();
}

void MouseSlicingInput::ReleaseSlicingOwnership() {
    state = SlicingState::NotSlicing;
    if (slicingOwner == this) slicingOwner.reset();
}

void MouseSlicingInput::OnLevelStarted() {
    // Emptied whoever holds it; the call below would clear it only for this input.
    slicingOwner.reset();
    ReleaseSlicingOwnership();
}

}  // namespace game
