#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

// The component of a sound definition template (assets/templates/sounds/*.json): the clips
// one of which each play picks, whether it loops, and its volume (0..1).
class SoundFXPrefabBehaviour : public eng::Behaviour {
  public:
    std::vector<std::shared_ptr<eng::AudioClip>> audioClips;
    bool repeat = false;
    float volume = 1.0f;
};

}  // namespace game
