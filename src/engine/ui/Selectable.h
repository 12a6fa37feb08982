#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace eng {

class Graphic;

// What the pointer can press: buttons and input fields. It tints `targetGraphic` (the
// Graphic on its own object when unset) by state: `normalColor`, `pressedColor` while the
// pointer holds it, `disabledColor` when not interactable. The tint multiplies the
// graphic's own colour, so colour tweens and states do not fight.
class Selectable : public Behaviour {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    // A press darkens: children see at once that their finger landed.
    Color pressedColor{0.70f, 0.70f, 0.70f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled and on an active object.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Called by the UI system: the pointer went down on it (pressed) or left it pressed
    // and came up elsewhere (released). Shows the state at once.
    void SetPressed(bool pressed);
    // The pointer went down and came back up on it while it stayed interactable.
    virtual void OnPointerClick() {}
    // The pointer went down on it.
    virtual void OnPointerPress() {}

  protected:
    void RefreshTint();

  private:
    bool pressed_ = false;
};

}  // namespace eng
