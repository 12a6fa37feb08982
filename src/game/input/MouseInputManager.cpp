#include "game/input/MouseInputManager.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/input/InputManager.h"

namespace game {

ICEFALL_REFLECT(MouseInputManager, eng::Behaviour) {}

void MouseInputManager::Awake() {
    InputManager::SetInstance(this);
}

void MouseInputManager::Start() {
    levelStart.Subscribe(&ILevelNavigationManager::LevelStartEvent,
                         [self = eng::Ref<MouseInputManager>(this)] {
                             if (self) self->OnLevelStart();
                         });
}

void MouseInputManager::OnDestroy() {
    InputManager::Unregister(this);
    levelStart.Unsubscribe();
}

void MouseInputManager::SetInputLocked(bool locked) {
    if (inputLocked == locked) return;
    inputLocked = locked;
    InputManager::Wake();
}

namespace {

// A press that went down on a button or a panel belongs to the UI until it is lifted: it
// never cuts a block or pops a bubble, even dragged out over the level.
bool PressBelongsToUI() {
    const eng::UISystem* ui = eng::UISystem::TryCurrent();
    return ui && ui->pressBeganOverUI();
}

}  // namespace

bool MouseInputManager::IsMainButtonGoingDown() const {
    return !inputLocked && !PressBelongsToUI() && eng::Input::GetMouseButtonDown(PRIMARY_BUTTON);
}

bool MouseInputManager::IsSecondaryButtonGoingDown() const {
    return !inputLocked && eng::Input::GetMouseButtonDown(SECONDARY_BUTTON);
}

bool MouseInputManager::IsMainButtonGoingUp() const {
    return !inputLocked && !PressBelongsToUI() && eng::Input::GetMouseButtonUp(PRIMARY_BUTTON);
}

bool MouseInputManager::IsMainButtonDown() const {
    return !inputLocked && !PressBelongsToUI() && eng::Input::GetMouseButton(PRIMARY_BUTTON);
}

bool MouseInputManager::IsBackButtonDown() const {
    // The engine's back button: Escape or Backspace going down, except a Backspace that
    // deletes a character in a focused text field (the parents' birth-year gate).
    return eng::Input::GetBackButtonDown();
}

void MouseInputManager::OnLevelStart() {
    SetInputLocked(false);
}

}  // namespace game
