#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"

union SDL_Event;

namespace eng {

class Collider2D;
class Component;
class Runtime;

// The input of a runtime: gathers platform events (SDL, when its event system runs),
// replayed events and events queued by code, turns them into the state Input reports at
// the start of each frame, and calls pointer enter/exit/down/up on colliders.
class InputSystem final : public ISubsystem {
  public:
    // The touch that mirrors the mouse's left button.
    static constexpr int MOUSE_FINGER_ID = -1;

    // This runtime's input system, installed on it when missing.
    static InputSystem& Of(Runtime& runtime);
    // Of the current runtime; std::logic_error when there is none.
    static InputSystem& Current();
    // Null when the current runtime has none (or there is no runtime).
    static InputSystem* TryCurrent();

    // Raw events; they take effect at the next frame's start, in order.
    void Queue(const InputEvent& event);
    // Replays `replay` from now on: its frame numbers count from the frame after this call
    // (frame 1 is the next frame run).
    void Play(Replay replay);
    bool replaying() const { return replay_.has_value(); }
    // Turns an SDL event into input events (mouse, finger, key); others are ignored.
    void HandleSdlEvent(const SDL_Event& event);

    // ISubsystem
    void PollEvents() override;
    void PointerCallbacks() override;

    // State read by Input.
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    std::array<Button, 2> buttons;
    std::array<Button, static_cast<int>(KeyCode::Count)> keys;
    Vector2 pointer;
    bool pointerPresent = false;
    // A focused text field takes typing: Backspace then deletes a character and is not
    // the back button (which would leave the menu the child is typing in).
    bool textEditing = false;
    bool backDown = false;
    std::vector<Touch> touches;
    std::function<Vector2(Vector2)> screenToWorld;
    std::function<Vector2(Vector2)> worldToScreen;

  private:
    void Apply(const InputEvent& e, double now);
    void ApplyTouch(const InputEvent& e, double now);
    void ApplyMouse(const InputEvent& e, double now);
    // The left button held with no finger down is also a touch, so touch-driven screens
    // (the menus' swipe lists) work with a mouse.
    void MirrorMouseTouch(const InputEvent& e, double now);
    // A release whose press came in this same frame waits for the next frame.
    bool PressedThisFrame(const InputEvent& e) const;
    Collider2D* ColliderUnderPointer() const;
    static void Send(Collider2D* collider, void (*call)(Component&));

    std::vector<InputEvent> queued_;
    std::optional<Replay> replay_;
    std::size_t replayNext_ = 0;
    std::int64_t replayStartFrame_ = 0;
    // The finger that drives the pointer, if any (-1: the mouse).
    std::optional<int> pointerFinger_;
    bool pointerFromTouch_ = false;
    Ref<Collider2D> hovered_;
    Ref<Collider2D> pressed_;
};

}  // namespace eng
