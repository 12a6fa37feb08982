#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Template.h"
#include "game/blocks/BlockBehaviour.h"

namespace game {

// A lava block. When it touches ice the smaller fraction is subtracted from the larger:
// equal values remove both, a smaller ice block is consumed and the lava shrinks, a larger
// one shrinks and the lava is consumed. The rule runs here only (the ice side has no
// handler), so it runs once per contact even though both sides hear of it.
class LavaBlockBehaviour : public BlockBehaviour {
  public:
    // Editor-set: the contact effect (steam and sizzle), spawned where the blocks touch.
    eng::TemplateAsset iceLavaCollisionPrefab;

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    // Removal by the rule: deactivated at once, so later contacts of the same physics step
    // ignore it, and destroyed at the end of the frame. The mammoth is never removed.
    static void Remove(eng::GameObject& go);
    // Whether the object is the mammoth, which lava must leave alone. Looked up by the class
    // name "MammothBehaviour" on the object, so this folder needs nothing of the mammoth's.
    static bool IsMammoth(const eng::GameObject& go);
    // The contact effect at `position`, with no rotation; none when the template is unset.
    static eng::GameObject* SpawnEffect(const eng::TemplateAsset& prefab, eng::Vector3 position,
                                        const eng::GameObject& owner);

  protected:
    // The ice-and-lava rule for one contact; true when it changed anything.
    bool RunIceLavaRule(const eng::Collision2D& collision);
};

}  // namespace game
