/*
 * Answers the game's input questions by reading the current runtime's InputSystem; no state is
 * kept here. The readers look the system up with TryCurrent on each call and fall back to false,
 * zero or the unchanged position when there is none, while GetTouch throws. SetScreenMapping is
 * the one writer.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace eng {
namespace {

// Null for a missing system or a button outside the array, which holds two, so 2 or -1 simply
// reads as not pressed. The pointer leads into the live system and is meant for immediate use.
const InputSystem::Button* ButtonOf(int button) {
    const InputSystem* in = InputSystem::TryCurrent();
    if (!in || button < 0 || button >= static_cast<int>(in->buttons.size())) return nullptr;
    return &in->buttons[static_cast<std::size_t>(button)];
}

// KeyCode::Count is the size of the key array and not a key, so it is rejected along with anything
// beyond it.
const InputSystem::Button* KeyOf(KeyCode key) {
    const InputSystem* in = InputSystem::TryCurrent();
    const int k = static_cast<int>(key);
    if (!in || k < 0 || k >= static_cast<int>(KeyCode::Count)) return nullptr;
    return &in->keys[static_cast<std::size_t>(k)];
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    const auto* b = ButtonOf(button);
    return b && b->down;
}

bool Input::GetMouseButton(int button) {
    const auto* b = ButtonOf(button);
    return b && b->held;
}

bool Input::GetMouseButtonUp(int button) {
    const auto* b = ButtonOf(button);
    return b && b->up;
}

Vector2 Input::mousePosition() {
    const InputSystem* in = InputSystem::TryCurrent();
    return in ? in->pointer : Vector2{};
}

bool Input::mousePresent() {
    const InputSystem* in = InputSystem::TryCurrent();
    return in && in->pointerPresent;
}

bool Input::GetKeyDown(KeyCode key) {
    const auto* k = KeyOf(key);
    return k && k->down;
}

bool Input::GetKey(KeyCode key) {
    const auto* k = KeyOf(key);
    return k && k->held;
}

bool Input::GetKeyUp(KeyCode key) {
    const auto* k = KeyOf(key);
    return k && k->up;
}

bool Input::GetBackButtonDown() {
    const InputSystem* in = InputSystem::TryCurrent();
    return in && in->backDown;
}

int Input::touchCount() {
    const InputSystem* in = InputSystem::TryCurrent();
    return in ? static_cast<int>(in->touches.size()) : 0;
}

// Returns a copy, so a kept Touch does not follow the finger into later frames. With no system the
// count in the message is 0.
Touch Input::GetTouch(int index) {
    const InputSystem* in = InputSystem::TryCurrent();
    if (!in || index < 0 || index >= static_cast<int>(in->touches.size())) {
        throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index) + " (there are " +
                                std::to_string(touchCount()) + ")");
    }
    return in->touches[static_cast<std::size_t>(index)];
}

// Uses Current, so unlike the readers it installs a missing system and needs a runtime. The two
// functions should undo each other: a replay in world units goes through worldToScreen, and the
// collider lookup brings the result back through screenToWorld.
void Input::SetScreenMapping(std::function<Vector2(Vector2)> screenToWorld,
                             std::function<Vector2(Vector2)> worldToScreen) {
    InputSystem& in = InputSystem::Current();
    in.screenToWorld = std::move(screenToWorld);
    in.worldToScreen = std::move(worldToScreen);
}

Vector2 Input::ScreenToWorld(Vector2 screen) {
    const InputSystem* in = InputSystem::TryCurrent();
    return in && in->screenToWorld ? in->screenToWorld(screen) : screen;
}

Vector2 Input::WorldToScreen(Vector2 world) {
    const InputSystem* in = InputSystem::TryCurrent();
    return in && in->worldToScreen ? in->worldToScreen(world) : world;
}

}  // namespace eng
