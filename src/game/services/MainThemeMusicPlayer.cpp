/*
 * Keeps the theme's audio source on an object that outlives scene loads, and silences it on the
 * level-start event. Awake settles the source first; Start then makes the object persistent and
 * subscribes, and OnDestroy drops the subscription.
 */
#include "game/services/MainThemeMusicPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/scene/SceneManager.h"

namespace game {

ICEFALL_REFLECT(MainThemeMusicPlayer, eng::Behaviour) {
    type.Field("mainThemeSoundFX", &MainThemeMusicPlayer::mainThemeSoundFX)
        .Method("OnLevelStart", &MainThemeMusicPlayer::OnLevelStart);
}

void MainThemeMusicPlayer::Awake() {
    if (mainThemeSoundFX.audioSource) return;
    auto* source = GetComponent<eng::AudioSource>();
    mainThemeSoundFX.audioSource = source ? source : gameObject().AddComponent<eng::AudioSource>();
}

void MainThemeMusicPlayer::Start() {
    eng::DontDestroyOnLoad(&gameObject());
    // The handler captures a handle rather than a raw pointer, so a notification that outlasts
    // this component does nothing.
    levelStart.Subscribe(&ILevelNavigationManager::LevelStartEvent,
                         [self = eng::Ref<MainThemeMusicPlayer>(this)] {
                             if (self) self->OnLevelStart();
                         });
}

void MainThemeMusicPlayer::OnDestroy() {
    levelStart.Unsubscribe();
}

void MainThemeMusicPlayer::OnLevelStart() {
    mainThemeSoundFX.Stop();
}

}  // namespace game
