#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Template.h"

namespace game {

// A whale's wave: puts out every lava block it hits, with the steam effect where the
// block was.
class WhaleWaveBehaviour : public eng::Behaviour {
  public:
    // Editor-set.
    eng::TemplateAsset iceLavaCollisionPrefab;

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
