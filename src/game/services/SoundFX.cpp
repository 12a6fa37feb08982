/*
 * Plays a randomly chosen clip of a sound definition on the owner's audio source. Play first has
 * InitIfNeeded build the definition's template and copy out its values, then picks a clip, sets up
 * the source and starts it. A source marked for disposal is destroyed after a non-repeating play's
 * length, or by Dispose, and the reference to it is dropped.
 */
#include "game/services/SoundFX.h"

#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/scene/SceneBuilder.h"
#include "game/common/DataError.h"
#include "game/services/SoundFXPrefabBehaviour.h"

namespace game {

ICEFALL_REFLECT(SoundFX, void) {
    type.Field("soundFXPrefab", &SoundFX::soundFXPrefab)
        .Field("disposeOfAudioSourceWhenDone", &SoundFX::disposeOfAudioSourceWhenDone);
}

namespace {

// Which clip of a definition plays has no effect on the game's state, so it may differ
// between runs.
std::mt19937& ClipChooser() {
    // Seeded once, at the first call, and then shared by every SoundFX.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::string OwnerText(const eng::Ref<eng::AudioSource>& source) {
    return source ? source->gameObject().name : std::string("null");
}

}  // namespace

void SoundFX::InitIfNeeded() {
    if (initialized) return;
    if (soundFXPrefab.empty()) {
        throw DataError(
            "soundFXPrefab isn't defined for soundFX hooked on game object: " + OwnerText(audioSource), "",
            audioSource ? "GameObject '" + audioSource->gameObject().name + "'" : "", "soundFXPrefab");
    }
    const auto definition = soundFXPrefab.Load();
    // Built apart from any scene: only the definition's values are wanted.
    const eng::SceneBuilder::Result built = eng::SceneBuilder::BuildTemplate(*definition);
    const auto* prefab = built.root ? built.root->GetComponent<SoundFXPrefabBehaviour>() : nullptr;
    if (!prefab) {
        throw DataError(definition->file() + ": a sound definition needs a SoundFXPrefabBehaviour",
                        definition->file(), "", "SoundFXPrefabBehaviour");
    }
    // The clips are shared pointers, so these copies keep them alive once the built template is
    // gone.
    audioClips = prefab->audioClips;
    repeat = prefab->repeat;
    volume = prefab->volume;
    if (audioSource) {
        audioSource->SetVolume(volume);
        audioSource->loop = repeat;
    }
    // Set last, so a definition that failed with an exception is tried again at the next call.
    initialized = true;
}

void SoundFX::Play() {
    InitIfNeeded();
    if (audioClips.empty()) {
        eng::Log::Error(soundFXPrefab.path + ": the sound definition has no audio clips");
        return;
    }
    // Both ends of the distribution are included: three clips give 0 to 2. The empty check above
    // keeps size() - 1 from wrapping round.
    std::uniform_int_distribution<std::size_t> pick(0, audioClips.size() - 1);
    currentAudioClip = audioClips[pick(ClipChooser())];
    if (!audioSource) {
        eng::Log::Error("SoundFX " + soundFXPrefab.path + " has no audio source to play on");
        return;
    }
    // The volume again for every play: an owner may have given a fresh source since the
    // definition was read.
    audioSource->SetVolume(volume);
    audioSource->clip = currentAudioClip;
    audioSource->loop = repeat;
    audioSource->Play();
    if (disposeOfAudioSourceWhenDone && !repeat) {
        // The delayed destroy lets the clip run out. Dropping the reference at once means the next
        // Play needs a new source, and a Stop meanwhile no longer reaches this one.
        eng::Object::Destroy(audioSource.get(), CurrentSoundLength());
        audioSource.reset();
    }
}

void SoundFX::Stop() {
    if (audioSource) audioSource->Stop();
}

// Destroys the source without a delay, unlike Play; a source not marked for disposal is just
// stopped and stays with its owner.
void SoundFX::Dispose() {
    Stop();
    if (disposeOfAudioSourceWhenDone && audioSource) {
        eng::Object::Destroy(audioSource.get());
        audioSource.reset();
    }
}

float SoundFX::CurrentSoundLength() const {
    return currentAudioClip ? static_cast<float>(currentAudioClip->length()) : 0.0f;
}

}  // namespace game

namespace eng {

// The fields are read through the registration at the top, so a field becomes settable from level
// data by being added there.
void FieldTraits<game::SoundFX>::Read(const nlohmann::json& value, game::SoundFX& out, ReadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find<game::SoundFX>();
    if (!value.is_object()) ctx.Fail(std::string("expected an object (SoundFX), got ") + JsonKindName(value));
    TypeRegistry::ReadFields(*info, &out, value, ctx);
}

}  // namespace eng
