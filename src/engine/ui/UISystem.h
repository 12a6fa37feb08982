#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

union SDL_Event;

namespace eng {

class Canvas;
class Graphic;
class InputField;
class Runtime;
class Selectable;

enum class PointerPhase { Hover, Pressed, Held, Released };

// Lays out the canvases and routes the pointer to UI elements, at the pointer step of the
// frame (after input is read, before Update). The topmost raycast-target graphic under the
// pointer takes it (later siblings over earlier ones, higher canvases over lower ones); the
// button or input field at or above that graphic in the hierarchy gets the press and, when
// the pointer comes up over it again, the click. While input is locked nothing is pressed
// and a press already under way ends without a click.
class UISystem final : public ISubsystem {
  public:
    // This runtime's UI system, installed on it when missing.
    static UISystem& Of(Runtime& runtime);
    // Null when the current runtime has none (or there is no runtime).
    static UISystem* TryCurrent();

    UISystem();

    // ISubsystem: layout, then the primary pointer from Input.
    void PointerCallbacks() override;

    // One pointer state at a screen position (pixels, origin bottom-left, y up), after
    // laying the canvases out; what the input layer feeds each frame, and what tests call.
    void HandlePointer(Vector2 screen, PointerPhase phase);

    bool inputLocked() const { return locked_; }
    void SetInputLocked(bool locked);
    // Ends the press under way without a click: the pointer went on to do something else
    // (a drag of a scrolling list), so lifting it must not press what it first landed on.
    void CancelPress();
    // The pointer was over a raycast target at the last pointer step (game input that
    // should not act through the UI reads this).
    bool pointerOverUI() const { return over_; }
    // The primary press under way (or just lifted, on its release frame) went down over a
    // raycast target. A swipe that starts on a button must never reach the game under it,
    // even once it has left the button.
    bool pressBeganOverUI() const { return pressOverUI_; }
    Selectable* pressed() const { return pressed_.get(); }
    InputField* focused() const { return focused_.get(); }

    // Typed text for the focused input field (nothing when none is focused).
    void TypeText(std::string_view utf8);
    // The platform's text input (SDL_TEXTINPUT) goes to TypeText; other events are ignored.
    void HandleSdlEvent(const SDL_Event& event);
    // Moves the focus; `from`, when given, only loses it if it still has it. While a field
    // has the focus the platform's text input is on (the on-screen keyboard on phones).
    void Focus(InputField* field, InputField* from = nullptr);

    // Canvases join when enabled on an active object and leave when disabled, deactivated
    // or destroyed (Canvas calls these), so no frame searches the scene for them.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);
    // The enabled canvases on active objects, in creation order.
    std::vector<Canvas*> canvases() const;

    // Lays out every root canvas.
    static void UpdateLayout();
    // Root canvases from topmost to lowest.
    static std::vector<Canvas*> CanvasesTopFirst();
    // Raycast-target graphics under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screen);
    // The same over given canvases (topmost first).
    static std::vector<Graphic*> RaycastAll(Vector2 screen, const std::vector<Canvas*>& canvases);
    // The selectable that a hit on `graphic` goes to, or null (the hit still blocks).
    static Selectable* HandlerOf(const Graphic& graphic);

  private:
    std::vector<Ref<Canvas>> canvases_;
    Ref<Selectable> pressed_;
    Ref<InputField> focused_;
    bool locked_ = false;
    bool over_ = false;
    bool pressOverUI_ = false;
};

}  // namespace eng
