#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"

namespace game {

// One sound of the game: a sound definition (a template carrying a SoundFXPrefabBehaviour)
// played on an audio source the owner provides. Each play picks one of the definition's
// clips at random so repeated effects vary. A plain value held in a component's field.
class SoundFX {
  public:
    eng::TemplateAsset soundFXPrefab;  // level data
    eng::Ref<eng::AudioSource> audioSource;
    bool initialized = false;
    std::vector<std::shared_ptr<eng::AudioClip>> audioClips;
    bool repeat = false;
    float volume = 1.0f;
    std::shared_ptr<eng::AudioClip> currentAudioClip;
    // Level data or the owner: the source is destroyed once a non-repeating play has run
    // its length, and by Dispose. Such a SoundFX plays once unless given a new source.
    bool disposeOfAudioSourceWhenDone = false;

    // Reads the definition once. DataError when there is none or when it carries no
    // SoundFXPrefabBehaviour; the engine's asset errors when the template cannot be read.
    void InitIfNeeded();
    // A play with no audio source (never set, or disposed of) is logged and heard nowhere.
    void Play();
    void Stop();
    void Dispose();
    // Seconds; 0 before the first play.
    float CurrentSoundLength() const;
};

}  // namespace game

namespace eng {

// Level data sets the definition and the dispose flag; a clone starts with no source and
// reads its definition again, so a copied block never plays on the original's speaker.
template <>
struct FieldTraits<game::SoundFX> {
    static void Read(const nlohmann::json& value, game::SoundFX& out, ReadContext& ctx);
    static void Copy(game::SoundFX& dst, const game::SoundFX& src, CloneContext&) {
        dst = game::SoundFX{};
        dst.soundFXPrefab = src.soundFXPrefab;
        dst.disposeOfAudioSourceWhenDone = src.disposeOfAudioSourceWhenDone;
    }
};

}  // namespace eng
