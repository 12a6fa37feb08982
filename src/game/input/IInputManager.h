#pragma once

namespace game {

// The pointer as the game's slicing and menus read it: the main button (left mouse button
// or a single finger) going down, held or going up this frame, the secondary button, and
// the back button. A locked manager (pauses, dialogs, cinematics) answers false to every
// button query except the back button.
class IInputManager {
  public:
    virtual ~IInputManager() = default;

    virtual bool InputLocked() const = 0;
    virtual void SetInputLocked(bool locked) = 0;
    virtual bool IsMainButtonGoingDown() const = 0;
    virtual bool IsSecondaryButtonGoingDown() const = 0;
    virtual bool IsMainButtonGoingUp() const = 0;
    virtual bool IsMainButtonDown() const = 0;
    virtual bool SupportsBackButton() const = 0;
    virtual bool IsBackButtonDown() const = 0;
    virtual bool SupportsPoppableBubbleSlicing() const = 0;
};

}  // namespace game
