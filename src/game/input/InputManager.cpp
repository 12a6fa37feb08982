#include "game/input/InputManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/common/BackButton.h"

namespace game {
namespace {

// No manager in the scene: the button reads as up (and nothing is logged every frame).
bool BackButtonThroughManager() {
    IInputManager* manager = InputManager::TryInstance();
    return manager && manager->IsBackButtonDown();
}

}  // namespace

IInputManager* InputManager::Instance() {
    if (!instance) eng::Log::Error("No InputManager instantiated in current scene");
    return instance.get();
}

void InputManager::SetInstance(IInputManager* manager) {
    if (instance)
        eng::Log::Error("Multiple instances of script InputManager in the scene, should be singleton");
    instance = manager;
    // Dialogs below the input layer read the back button through this source.
    BackButton::SetSource(&BackButtonThroughManager);
    Wake();
}

void InputManager::Unregister(const IInputManager* manager) {
    if (!manager || instance != manager) return;
    instance = nullptr;
    Wake();
}

std::optional<eng::Vector3> InputManager::PointerWorldPoint() {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return std::nullopt;
    const eng::Vector2 screen = eng::Input::mousePosition();
    return camera->ScreenToWorldPoint(screen.x, screen.y, MAGIC_NUMBER_FOR_SCREENTOWORLDPOINT);
}

}  // namespace game
