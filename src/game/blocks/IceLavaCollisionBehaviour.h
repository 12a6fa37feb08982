#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"
#include "game/services/SoundFX.h"

namespace game {

// The short effect where ice meets lava: plays its sizzle on its own audio source and
// removes itself one second after its animation's current state has played through.
class IceLavaCollisionBehaviour : public eng::Behaviour {
  public:
    // Editor-set.
    eng::TemplateAsset collisionSoundPrefab;
    // Run-time, built from collisionSoundPrefab.
    SoundFX collisionSound;

    void Awake() override;
    void Start() override;

    // Seconds the effect lives from its first frame: its animator's current state length
    // (0 without an animator) plus one second.
    float Lifetime() const;
};

}  // namespace game
