#include "game/scripting/LevelEventBehaviour.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/common/LevelNavSubscription.h"

namespace game {

ICEFALL_REFLECT(LevelEventBehaviour, EventBehaviour) {
    type.Field("events", &LevelEventBehaviour::events)
        .Field("restartSoundPrefab", &LevelEventBehaviour::restartSoundPrefab);
}

namespace {

constexpr const char* kGlobalAudioSource = "GlobalAudioSource";

// Class-wide and kept for the whole run, outliving every level's component. Never freed: it
// must not be torn down after the engine's handles at the program's exit.
struct LevelChangedSubscription {
    LevelNavSubscription subscription;
    eng::Ref<ILevelNavigationManager> navigation;
};

LevelChangedSubscription& TheSubscription() {
    static LevelChangedSubscription* const subscription = new LevelChangedSubscription();
    return *subscription;
}

}  // namespace

void LevelEventBehaviour::Start() {
    restartCount += 1;
    // Before the raise: a restart command that fails must not leave the count running on
    // into the next level.
    EnsureLevelChangedSubscription();

    auto parameters = std::make_shared<EventParameterMap>();
    parameters->emplace(RESTART_COUNT, EventParameter(restartCount));
    events.OnRestart().Trigger(std::move(parameters));

    if (restartCount > 0) PlayRestartSound();
}

void LevelEventBehaviour::OnDestroy() {
    RemoveAllEvents();
}

void LevelEventBehaviour::OnLevelChanged() {
    restartCount = -1;
}

void LevelEventBehaviour::EnsureLevelChangedSubscription() {
    LevelChangedSubscription& held = TheSubscription();
    ILevelNavigationManager* live = ILevelNavigationManager::Instance();
    // Already listening to the live navigation (or there is none to listen to: a scene
    // opened on its own).
    if (!live || (held.subscription.subscribed() && held.navigation.get() == live)) return;
    held.subscription.Subscribe(&ILevelNavigationManager::LevelChangedEvent,
                                &LevelEventBehaviour::OnLevelChanged);
    held.navigation = eng::Ref<ILevelNavigationManager>(live);
}

void LevelEventBehaviour::PlayRestartSound() {
    eng::GameObject* global = eng::GameObject::Find(kGlobalAudioSource);
    if (!global) {
        eng::Log::Warning("Missing GlobalAudioSource");
        return;
    }
    if (restartSoundPrefab.empty()) {
        eng::Log::Warning("LevelEventBehaviour on '" + name() +
                          "': restartSoundPrefab is not set; the restart is silent");
        return;
    }
    try {
        restartSound = SoundFX{};
        restartSound.soundFXPrefab = restartSoundPrefab;
        // One source per restart, gone once the sound has played, so a global object that
        // lives on does not gather them.
        restartSound.audioSource = eng::Ref<eng::AudioSource>(global->AddComponent<eng::AudioSource>());
        restartSound.disposeOfAudioSourceWhenDone = true;
        restartSound.Play();
    } catch (const std::exception& e) {
        // A broken sound definition costs the sound, not the level's start.
        eng::Log::Error("LevelEventBehaviour on '" + name() + "': restartSoundPrefab '" +
                        restartSoundPrefab.path + "' cannot be played: " + e.what());
    }
}

}  // namespace game
