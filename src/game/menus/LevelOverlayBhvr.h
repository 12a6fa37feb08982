#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class AsyncOperation;
class GameObject;
class RectTransform;
}  // namespace eng

namespace game {

class TutorialFingerBhvr;

// The buttons over a running level (the "LevelOverlay" scene, loaded with it): pause and
// restart. The pause button, the back button and the app going to the background open the
// pause menu; a failed level makes the restart button pulse under a sliding finger.
class LevelOverlayBhvr : public eng::Behaviour {
  public:
    // The name of the overlay's object in its scene.
    static constexpr const char* LEVEL_OVERLAY_GAME_OBJECT_NAME = "LevelOverlay";
    // The failed-level pulse: a punch of this much scale over PULSE_SECONDS, repeated without
    // end, the first one PULSE_DELAY_SECONDS after the level failed.
    static constexpr float PULSE_AMOUNT = 0.5f;
    static constexpr float PULSE_SECONDS = 2.0f;
    static constexpr float PULSE_DELAY_SECONDS = 2.0f;
    static constexpr const char* RESTART_PULSE_TWEEN = "RestartButtonPulse";

    // Scene data.
    eng::Ref<eng::GameObject> menuUIRoot;
    eng::Ref<eng::GameObject> pauseBtn;
    eng::Ref<eng::GameObject> restartBtn;
    eng::Ref<TutorialFingerBhvr> tutorialFinger;

    // The buttons are hidden (while the pause menu is open).
    bool hidden = false;

    // The overlay of the object named "LevelOverlay" in the loaded scenes, or null.
    static LevelOverlayBhvr* FindLevelOverlayInCurrentScene();

    // Opens the pause menu on top of the level, unless one is open or already loading.
    void OnClickPauseButton();
    // Plays the running level again.
    void OnClickRestartButton();
    void Hide();
    void Show();
    // Null when the restart button is missing or is not a UI element.
    eng::RectTransform* GetRestartButtonRectTransform() const;
    // The level was failed: the finger slides towards the restart button, which pulses.
    void DrawAttentionToRestartButton();

    void Update() override;
    // Sent to the background: the player comes back to the pause menu.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    // The pause menu's load, from the press until its scene is up: one at a time.
    std::shared_ptr<eng::AsyncOperation> pauseMenuLoad;
};

}  // namespace game
