#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace game {

class ILevelNavigationManager;

// The pause menu (the "PauseMenu" scene, loaded over a level): freezes the game (time,
// audio and slicing input) from the moment it appears, and offers to play on, restart the
// level or go home. Its opening animation ends by calling PauseMenuOpened (the overlay's
// buttons hide), its closing animation by calling PauseMenuClosed (the menu goes). Every
// object of the menu is tagged "PauseMenu".
class PauseMenuController : public eng::Behaviour {
  public:
    static constexpr const char* PAUSE_MENU_TAG = "PauseMenu";
    static constexpr const char* CLOSE_TRIGGER = "ClosePauseMenu";

    // Scene data: the menu's animations. Without one the menu closes at once on Play.
    eng::Ref<eng::Animator> animator;

    // What the freeze found, put back when the game goes on.
    float prevTimeScale = 1.0f;
    bool prevInputLocked = false;

    // Called by the opening animation's last frame.
    void PauseMenuOpened();
    // Called by the closing animation's last frame.
    void PauseMenuClosed();

    void OnClickPlayButton();
    // Restart and home leave the time scale at 1: a level's slow motion stays with it.
    void OnClickRestartButton();
    void OnClickHomeButton();

    // Freezing twice keeps the first state found, so the frozen one is never taken for the
    // level's own; unfreezing without a freeze does nothing.
    void FreezeGame();
    void UnfreezeGame();
    bool frozen() const { return frozen_; }
    // Play, restart or home was chosen: the menu is on its way out and ignores the rest.
    bool leaving() const { return leaving_; }

    void PauseAudio();
    void UnpauseAudio();

    // The game freezes as soon as the menu is there, not when its animation ends.
    void Awake() override;
    // The back button leaves the level for the main menu.
    void Update() override;
    void OnDestroy() override;

  private:
    // True when this call is the first choice made; later ones are ignored.
    bool Leave();
    // Runs `go` (a restart, the way home) watching navigation: should it refuse to load
    // (no such scene), the menu closes and the player is back in the running level rather
    // than stuck behind a menu that no longer answers.
    void LeaveThrough(const std::function<void()>& go);
    void CloseMenu();
    void StopWatchingNavigation();

    eng::Ref<ILevelNavigationManager> watchedNavigation_;
    int loadFailedSubscription_ = 0;

    bool frozen_ = false;
    bool leaving_ = false;
};

}  // namespace game
