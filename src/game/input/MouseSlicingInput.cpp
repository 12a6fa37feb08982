#include "game/input/MouseSlicingInput.h"

#include "game/input/InputManager.h"

namespace game {

MouseSlicingInput::MouseSlicingInput(eng::GameObject* gameObject_)
    : gameObject(gameObject_), navigation(ILevelNavigationManager::Instance()) {
    if (!navigation) return;
    levelStartSubscription = navigation->LevelStartEvent().Subscribe(
        [self = eng::Ref<MouseSlicingInput>(this)](ILevelNavigationManager&, LevelNavEventArgs&) {
            if (self) self->OnLevelStarted();
        });
}

MouseSlicingInput::~MouseSlicingInput() {
    UnsubscribeFromLevelStart();
}

void MouseSlicingInput::UnsubscribeFromLevelStart() {
    if (ILevelNavigationManager* nav = navigation.get())
        nav->LevelStartEvent().Unsubscribe(levelStartSubscription);
    navigation.reset();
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
    slicingOwner.reset();
    ReleaseSlicingOwnership();
}

}  // namespace game
