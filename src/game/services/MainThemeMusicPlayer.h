#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/common/LevelNavSubscription.h"
#include "game/services/SoundFX.h"

namespace game {

// Plays the main theme across the menus: its object survives scene loads, and the theme
// falls silent when a level starts. The main menu finds it by NAME, gives it the theme's
// definition when it has none and plays it when it is not playing.
class MainThemeMusicPlayer : public eng::Behaviour {
  public:
    static constexpr const char* NAME = "MainThemeMusicPlayer";

    SoundFX mainThemeSoundFX;

    // Plays on this object's audio source (one is added when it has none).
    void Awake() override;
    // First frame: survive scene loads, and fall silent at every level start from now on
    // (when the run has level navigation).
    void Start() override;
    void OnDestroy() override;
    // The level navigation's level-start notification.
    void OnLevelStart();

  private:
    // Its handler on the level-start notification.
    LevelNavSubscription levelStart;
};

}  // namespace game
