#pragma once

#include <functional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame (the mouse's left button, held while no finger is
// down, counts as finger InputSystem::MOUSE_FINGER_ID), in screen pixels (origin bottom-left, y up).
// `deltaPosition` is its movement since the last frame; `deltaTime` the time between the
// last two frames that changed it (seconds).
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    // When it last changed (seconds of real time); kept by the input system.
    double changedAt = 0.0;
};

// The pointer, touches and keys as the game reads them, for the current frame. Mouse and
// the first finger are one pointer: button 0 (primary: left button or the finger), button
// 1 (secondary: right button). Positions in screen pixels, origin bottom-left, y up.
// A press and release that fall in the same frame are spread over two frames, so every
// tap is seen held for at least one frame. Reads the current runtime's InputSystem;
// without one, nothing is pressed.
class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // Whether there is a pointer at all: a mouse seen in the window, or a finger down.
    static bool mousePresent();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Escape, Backspace or the platform's back key went down this frame.
    static bool GetBackButtonDown();

    static int touchCount();
    // std::out_of_range outside [0, touchCount).
    static Touch GetTouch(int index);

    // Screen pixels to world units and back. Engine::InstallSystems maps them through the
    // main camera; with no mapping set, or no camera, one pixel is one world unit.
    static void SetScreenMapping(std::function<Vector2(Vector2)> screenToWorld,
                                 std::function<Vector2(Vector2)> worldToScreen);
    static Vector2 ScreenToWorld(Vector2 screen);
    static Vector2 WorldToScreen(Vector2 world);
};

}  // namespace eng
