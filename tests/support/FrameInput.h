#pragma once

#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Replay.h"
#include "support/RunInUpdate.h"

namespace testsupport {

// `key` pressed for one frame and released on the next, as a child presses it.
inline void PressKey(eng::Runtime& runtime, eng::KeyCode key) {
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::KeyDown;
    e.key = key;
    eng::InputSystem::Of(runtime).Queue(e);
    runtime.RunFrame();
    e.type = eng::InputEvent::Type::KeyUp;
    eng::InputSystem::Of(runtime).Queue(e);
    runtime.RunFrame();
}

// Runs `action` from inside the next frame, as a button does (scene loads asked for then wait
// for the frame's end).
inline void RunInNextFrame(eng::Runtime& runtime, std::function<void()> action) {
    eng::GameObject::Create("Act")->AddComponent<RunInUpdate>()->action = std::move(action);
    runtime.RunFrame();
}

}  // namespace testsupport
