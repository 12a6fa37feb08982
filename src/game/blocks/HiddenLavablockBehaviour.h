#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/services/SoundFX.h"

namespace game {

// A lava block that starts hidden under a cloud, bubbling quietly, its fraction shown at a
// fixed small scale. The first ice contact (or its removal) lifts the cloud.
class HiddenLavablockBehaviour : public LavaBlockBehaviour {
  public:
    // Editor-set.
    eng::TemplateAsset hiddingSoundPrefab;
    bool removeOnResize = true;
    float fixedFractionSize = 0.7f;

    // Run-time, taken at creation.
    SoundFX hiddingSound;
    eng::Ref<eng::GameObject> hiddingCloud;
    eng::Ref<FractionBehaviours> fractionBehaviour;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnDisable() override;

    bool IsHidden() const { return hidden; }

  private:
    // Back to a plain lava block: no cloud, no bubbling, the fraction fitted to the shape.
    void Reveal(bool destroyCloud);

    bool hidden = false;
};

}  // namespace game
