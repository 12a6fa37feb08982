#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/services/SoundFX.h"

namespace game {

// The title screen's mammoth: it only makes its two sounds when its animation says so
// (animation events call HappySound and WaitingSound), on its own audio source.
class TitleMammothBehaviour : public eng::Behaviour {
  public:
    SoundFX happySoundFX;    // level data
    SoundFX waitingSoundFX;  // level data

    void Awake() override;
    void HappySound();
    void WaitingSound();

  private:
    void Play(SoundFX& sound, const char* field);

    eng::Ref<eng::AudioSource> audioSource;
};

}  // namespace game
