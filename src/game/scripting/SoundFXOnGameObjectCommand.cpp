/*
 * Points the shared sound at the target's own audio source and plays it from there; a load check
 * refuses a command with no sound definition.
 */
#include "game/scripting/SoundFXOnGameObjectCommand.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace game {

void SoundFXOnGameObjectCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    auto* source = go->GetComponent<eng::AudioSource>();
    if (!source) return;
    // Set again on every run, since soundFX still holds the source of the target before.
    soundFX.audioSource = source;
    soundFX.Play();
}

std::optional<GameObjectCommand::LoadProblem> SoundFXOnGameObjectCommand::CheckLoaded() const {
    if (!soundFX.soundFXPrefab.empty()) return std::nullopt;
    return LoadProblem{
        "soundFX.soundFXPrefab",
        "missing: give the sound definition to play (a template with a SoundFXPrefabBehaviour)"};
}

ICEFALL_REFLECT(SoundFXOnGameObjectCommand, GameObjectCommand) {
    type.Field("soundFX", &SoundFXOnGameObjectCommand::soundFX);
}

}  // namespace game
