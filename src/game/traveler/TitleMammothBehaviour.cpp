/*
 * Plays two sounds on request through a shared Play, which skips an unset sound and catches a
 * failing one, so the caller carries on either way. Awake has to run first, because it finds or
 * adds the audio source that Play lends to a sound without one.
 */
#include "game/traveler/TitleMammothBehaviour.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(TitleMammothBehaviour, eng::Behaviour) {
    type.Field("happySoundFX", &TitleMammothBehaviour::happySoundFX)
        .Field("waitingSoundFX", &TitleMammothBehaviour::waitingSoundFX)
        .Method("HappySound", &TitleMammothBehaviour::HappySound)
        .Method("WaitingSound", &TitleMammothBehaviour::WaitingSound);
}

void TitleMammothBehaviour::Awake() {
    audioSource = GetComponent<eng::AudioSource>();
    if (!audioSource) audioSource = gameObject().AddComponent<eng::AudioSource>();
}

void TitleMammothBehaviour::HappySound() {
    Play(happySoundFX, "happySoundFX");
}
void TitleMammothBehaviour::WaitingSound() {
    Play(waitingSoundFX, "waitingSoundFX");
}

void TitleMammothBehaviour::Play(SoundFX& sound, const char* field) {
    // Unlike MammothBehaviour, which stays quiet here, this reports an unset sound at each
    // request.
    if (sound.soundFXPrefab.empty()) {
        eng::Log::Warning("TitleMammothBehaviour on '" + name() + "': " + field + " has no sound definition");
        return;
    }
    if (!sound.audioSource) sound.audioSource = audioSource;
    try {
        sound.Play();
    } catch (const std::exception& e) {
        eng::Log::Error("TitleMammothBehaviour on '" + name() + "': " + field +
                        " cannot be played: " + e.what());
    }
}

}  // namespace game
