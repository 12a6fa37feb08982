#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/common/LevelNavSubscription.h"
#include "game/input/IInputManager.h"

namespace game {

// The scene's input manager: the engine's pointer (mouse and finger share button 0) read
// through the lock. A main-button press that began over the UI (a button, a panel) is not
// the game's: the main-button queries answer false for it until it is lifted. Registers itself as
// InputManager::Instance when created and takes itself out when destroyed; from its first frame it hears
// every level start (when the run has level navigation).
class MouseInputManager : public eng::Behaviour, public IInputManager {
  public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool InputLocked() const override { return inputLocked; }
    void SetInputLocked(bool locked) override;
    bool IsMainButtonGoingDown() const override;
    bool IsSecondaryButtonGoingDown() const override;
    bool IsMainButtonGoingUp() const override;
    bool IsMainButtonDown() const override;
    bool SupportsBackButton() const override { return false; }
    // Escape or Backspace went down this frame, locked or not: a child can always leave a
    // pause menu or a dialog. A Backspace typed into a focused text field is not one.
    bool IsBackButtonDown() const override;
    bool SupportsPoppableBubbleSlicing() const override { return true; }

    // A new level never starts locked.
    void OnLevelStart();

  private:
    static constexpr int PRIMARY_BUTTON = 0;
    static constexpr int SECONDARY_BUTTON = 1;
    bool inputLocked = false;
    // Its handler on the level-start notification.
    LevelNavSubscription levelStart;
};

}  // namespace game
