/*
 * Events from SDL, a replay or code wait in one queue and become the button, key, pointer and
 * touch state that Input reads. PollEvents clears the last frame's one-frame flags, adds the
 * replay's due events and applies the queue in order. PointerCallbacks belongs after it, since it
 * compares the fresh pointer and button 0 with the colliders remembered from earlier frames. Mouse
 * and fingers share that pointer and button, and pointerFinger_ names the finger that owns them.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/internal/RuntimeAccess.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace eng {
namespace {

std::optional<KeyCode> FromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_k:
            return KeyCode::K;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        default:
            return std::nullopt;
    }
}

// SDL counts y down from the top; the game counts it up from the bottom.
Vector2 FromWindow(Uint32 windowId, float x, float y) {
    int h = 0;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, nullptr, &h);
    return {x, static_cast<float>(h) - y};
}

}  // namespace

InputSystem& InputSystem::Of(Runtime& runtime) {
    if (auto* in = runtime.GetSubsystem<InputSystem>()) return *in;
    return runtime.AddSubsystem(std::make_unique<InputSystem>());
}

InputSystem& InputSystem::Current() {
    return Of(Runtime::Current());
}

// Never installs a system, unlike Current, so merely reading input leaves the runtime as it was.
InputSystem* InputSystem::TryCurrent() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSubsystem<InputSystem>() : nullptr;
}

void InputSystem::Queue(const InputEvent& event) {
    queued_.push_back(event);
}

// Replaces a replay already running. The sort lets PollEvents walk the events with a single index,
// and being stable it keeps events of the same frame in their given order, so a press stays ahead
// of its release.
void InputSystem::Play(Replay replay) {
    std::stable_sort(replay.events.begin(), replay.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    replay_ = std::move(replay);
    replayNext_ = 0;
    replayStartFrame_ = Time::frameCount();
}

// Only translates and queues: nothing Input reports changes until the next PollEvents. Events with
// no counterpart, such as the middle button or an unmapped key, return before reaching the queue.
void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Fingers arrive as finger events too: SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return;
            ev.type =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            ev.source = InputEvent::Source::Mouse;
            ev.button = e.button.button == SDL_BUTTON_LEFT ? 0 : 1;
            ev.position =
                FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.type = InputEvent::Type::PointerMove;
            ev.source = InputEvent::Source::Mouse;
            ev.position =
                FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                      : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                               : InputEvent::Type::PointerMove;
            ev.source = InputEvent::Source::Touch;
            ev.fingerId = static_cast<int>(e.tfinger.fingerId);
            // Finger positions are fractions of the window.
            int w = 0;
            int h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            // y is flipped while still a fraction: 0.25 from the top of a window 800 high is 0.75
            // * 800 = 600 from the bottom.
            ev.position = {e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats key-down while a key is held; only the first one is a press.
            if (e.key.repeat) return;
            const auto key = FromSdl(e.key.keysym.sym);
            if (!key) return;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.key = *key;
            break;
        }
        default:
            return;
    }
    Queue(ev);
}

void InputSystem::PollEvents() {
    const double now = Time::realtimeSinceStartup();
    for (Button& b : buttons)
        b.down = b.up = false;
    for (Button& k : keys)
        k.down = k.up = false;
    backDown = false;
    // A finished touch stays listed for the frame in which it ended, so the game can see that
    // phase, and is dropped here at the start of the next one.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Presence outlasts the finger by one frame, so the frame of the release still finds the
    // collider under it. Clearing it now makes PointerCallbacks send the exit. A mouse event
    // resets pointerFromTouch_, which keeps the pointer present.
    if (pointerFromTouch_ && !pointerFinger_) {
        pointerPresent = false;  // the finger lifted last frame
        pointerFromTouch_ = false;
    }

    if (replay_) {
        // After a Play call in frame 100, frame 101 gives 1. The <= below also takes events whose
        // frame has already passed, so none is skipped.
        const std::int64_t frame = Time::frameCount() - replayStartFrame_;
        while (replayNext_ < replay_->events.size() && replay_->events[replayNext_].frame <= frame) {
            InputEvent e = replay_->events[replayNext_++];
            // Recorded world positions become pixels here because the rest of the path works in
            // screen pixels. The mapping in force in this frame is used.
            if (replay_->worldUnits) e.position = Input::WorldToScreen(e.position);
            queued_.push_back(e);
        }
    }

    // For left-button events down, up, down, up queued together, the first frame applies the first
    // down, the second applies up and down, and the third applies the last up.
    std::vector<InputEvent> later;
    for (const InputEvent& e : queued_) {
        // Once one event waits, the rest wait behind it, so their order holds.
        if (!later.empty() || PressedThisFrame(e)) {
            later.push_back(e);
            continue;
        }
        Apply(e, now);
    }
    // The held-back events become the front of the next frame's queue, ahead of whatever is queued
    // after this.
    queued_.swap(later);
}

// Relies on the down flags and Began phases having been reset at the start of PollEvents, so a set
// one can only come from this frame.
bool InputSystem::PressedThisFrame(const InputEvent& e) const {
    using T = InputEvent::Type;
    if (e.type == T::KeyUp) return keys[static_cast<std::size_t>(e.key)].down;
    if (e.type != T::PointerUp) return false;
    if (e.source == InputEvent::Source::Mouse) return buttons[static_cast<std::size_t>(e.button & 1)].down;
    for (const Touch& t : touches) {
        if (t.fingerId == e.fingerId && t.fingerId != MOUSE_FINGER_ID) return t.phase == TouchPhase::Began;
    }
    return false;
}

void InputSystem::Apply(const InputEvent& e, double now) {
    using T = InputEvent::Type;
    if (e.type == T::KeyDown || e.type == T::KeyUp) {
        Button& k = keys[static_cast<std::size_t>(e.key)];
        // Checking held makes a second down or a stray up harmless: neither raises a flag again.
        if (e.type == T::KeyDown && !k.held) {
            k.held = k.down = true;
            if (e.key == KeyCode::Escape || (e.key == KeyCode::Backspace && !textEditing)) backDown = true;
        } else if (e.type == T::KeyUp && k.held) {
            k.held = false;
            k.up = true;
        }
        return;
    }
    if (e.source == InputEvent::Source::Touch) {
        ApplyTouch(e, now);
    } else {
        ApplyMouse(e, now);
    }
}

void InputSystem::ApplyMouse(const InputEvent& e, double now) {
    // While a finger drives the pointer the mouse does not move it.
    if (pointerFinger_) return;
    using T = InputEvent::Type;
    pointer = e.position;
    pointerPresent = true;
    pointerFromTouch_ = false;
    // The mask keeps the index within the two buttons.
    Button& b = buttons[static_cast<std::size_t>(e.button & 1)];
    if (e.type == T::PointerDown && !b.held) {
        b.held = b.down = true;
    } else if (e.type == T::PointerUp && b.held) {
        b.held = false;
        b.up = true;
    }
    if (e.button == 0) MirrorMouseTouch(e, now);
}

void InputSystem::MirrorMouseTouch(const InputEvent& e, double now) {
    using T = InputEvent::Type;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [](const Touch& t) { return t.fingerId == MOUSE_FINGER_ID; });
    if (e.type == T::PointerDown) {
        // Starts only when no touch is listed, so real fingers take precedence and the mouse never
        // adds a second touch beside them.
        if (it == touches.end() && touches.empty())
            touches.push_back({MOUSE_FINGER_ID, e.position, {}, 0.0f, TouchPhase::Began, now});
        return;
    }
    // Mouse movement without the button held ends here, as there is no mirrored touch to move.
    if (it == touches.end() || it->phase == TouchPhase::Ended) return;
    Touch& t = *it;
    // Adds up over the frame: reports at x = 14 and 20 after a start at 10 give 4 + 6 = 10. The
    // position must be updated after the difference is taken.
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    // Several reports in one frame are one change: the time is since the last frame that
    // changed it, never 0 for a finger that moved.
    if (now > t.changedAt) {
        t.deltaTime = static_cast<float>(now - t.changedAt);
        t.changedAt = now;
    }
    if (e.type == T::PointerUp) {
        t.phase = TouchPhase::Ended;
    } else if (t.phase != TouchPhase::Began) {
        t.phase = TouchPhase::Moved;
    }
}

void InputSystem::ApplyTouch(const InputEvent& e, double now) {
    using T = InputEvent::Type;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    if (e.type == T::PointerDown) {
        if (it != touches.end()) return;  // already down
        touches.push_back({e.fingerId, e.position, {}, 0.0f, TouchPhase::Began, now});
        // The first finger takes the pointer unless a finger or the held left button already has
        // it. Later fingers are touches only, and do not inherit the pointer when its owner lifts.
        if (!pointerFinger_ && !buttons[0].held) {
            pointerFinger_ = e.fingerId;
            pointerFromTouch_ = true;
            pointer = e.position;
            pointerPresent = true;
            buttons[0].held = buttons[0].down = true;
        }
        return;
    }
    if (it == touches.end()) return;
    Touch& t = *it;
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    // Several reports in one frame are one change: the time is since the last frame that
    // changed it, never 0 for a finger that moved.
    if (now > t.changedAt) {
        t.deltaTime = static_cast<float>(now - t.changedAt);
        t.changedAt = now;
    }
    if (e.type == T::PointerUp) {
        t.phase = TouchPhase::Ended;
    } else if (t.phase != TouchPhase::Began) {
        t.phase = TouchPhase::Moved;
    }
    // Also returns when no finger owns the pointer, since an empty optional differs from every id.
    if (pointerFinger_ != e.fingerId) return;
    pointer = e.position;
    if (e.type == T::PointerUp) {
        // pointerFromTouch_ stays set on purpose, as PollEvents needs it to clear the pointer's
        // presence next frame.
        pointerFinger_.reset();
        buttons[0].held = false;
        buttons[0].up = true;
    }
}

// Null without physics or with nothing under the pointer. Of colliders at z 3, 1 and 1, the two at
// 1 beat the first, and the higher instance ID decides between them.
Collider2D* InputSystem::ColliderUnderPointer() const {
    Physics2D* physics = Physics2D::TryCurrent();
    if (!physics) return nullptr;
    const Vector2 world = Input::ScreenToWorld(pointer);
    Collider2D* best = nullptr;
    float bestZ = 0.0f;
    // The one nearest the camera (smallest z); among equals the newest, drawn on top.
    for (Collider2D* c : Physics2D::OverlapPointAll(world)) {
        const float z = c->transform().position().z;
        if (!best || z < bestZ || (z == bestZ && c->GetInstanceID() > best->GetInstanceID())) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

// Calls every live, active component on the collider's object, not just the collider. Each is
// checked right before its own call, because an earlier callback may have destroyed or disabled
// it.
void InputSystem::Send(Collider2D* collider, void (*call)(Component&)) {
    if (!collider) return;
    Runtime& rt = Runtime::Current();
    GameObject& go = collider->gameObject();
    for (Component* c : go.components()) {
        Ref<Component> alive(c);
        if (!alive || !c->isActiveAndEnabled()) continue;
        RuntimeAccess::Dispatch(rt, *c, call);
    }
}

// The order is exit, enter, down, up, so a collider that appears under a press is entered before
// it is pressed.
void InputSystem::PointerCallbacks() {
    Collider2D* over = pointerPresent ? ColliderUnderPointer() : nullptr;
    if (hovered_.get() != over) {
        Collider2D* left = hovered_.get();
        // Updated before any callback runs, with the old collider kept in left. It is tested again
        // before the enter call, since the exit callback may have destroyed the new one.
        hovered_ = Ref<Collider2D>(over);
        Send(left, [](Component& c) { c.OnPointerExit(); });
        if (hovered_) Send(hovered_.get(), [](Component& c) { c.OnPointerEnter(); });
    }
    // A press over empty space records no target, so dragging from there onto a collider brings an
    // enter but no down.
    if (buttons[0].down && hovered_) {
        pressed_ = hovered_;
        Send(pressed_.get(), [](Component& c) { c.OnPointerDown(); });
    }
    // Up goes to where the press began, wherever the pointer is now.
    if (buttons[0].up && pressed_) {
        Collider2D* target = pressed_.get();
        // Cleared before the call, so the press is already over when the callback runs.
        pressed_.reset();
        Send(target, [](Component& c) { c.OnPointerUp(); });
    }
}

}  // namespace eng
