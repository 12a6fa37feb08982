/*
 * Decides what one contact between lava and ice does to both blocks. The collision handler passes
 * the contact to RunIceLavaRule, which checks both sides, spawns the effect, then changes or
 * removes blocks through Remove. SpawnEffect and IsMammoth are static, so other behaviours share
 * them without being lava blocks.
 */
#include "game/blocks/LavaBlockBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/fractions/FractionBehaviours.h"

namespace game {

ICEFALL_REFLECT(LavaBlockBehaviour, BlockBehaviour) {
    type.Field("iceLavaCollisionPrefab", &LavaBlockBehaviour::iceLavaCollisionPrefab);
}

void LavaBlockBehaviour::OnCollisionEnter2D(const eng::Collision2D& collision) {
    RunIceLavaRule(collision);
}

bool LavaBlockBehaviour::RunIceLavaRule(const eng::Collision2D& collision) {
    eng::GameObject& lava = gameObject();
    eng::GameObject* ice = collision.gameObject.get();
    // Inactive means removed earlier in this step (or switched off by the level).
    if (!ice || !lava.activeInHierarchy() || !ice->activeInHierarchy()) return false;
    auto* iceBlock = ice->GetComponent<IceBlockBehaviour>();
    // Ice being absorbed by an addition block is already counted there.
    if (!iceBlock || iceBlock->isGettingAdded) return false;
    auto* lavaFraction = lava.GetComponent<FractionBehaviours>();
    auto* iceFraction = ice->GetComponent<FractionBehaviours>();
    if (!lavaFraction || !iceFraction) return false;
    const auto fL = lavaFraction->GetFraction();
    const auto fI = iceFraction->GetFraction();
    // The checks all come before the effect and the removals, so a false return leaves both blocks
    // as they were.
    if (!fL || !fI) return false;

    // With no contact point reported, the effect falls back to the lava block's own position.
    const eng::Vector3 at = collision.contacts.empty()
                                ? transform().position()
                                : eng::Vector3{collision.contacts.front().point.x,
                                               collision.contacts.front().point.y, transform().position().z};
    SpawnEffect(iceLavaCollisionPrefab, at, lava);

    // Equality is tested first, because the next branch also accepts equal numbers and would keep
    // the lava with nothing left. Lava 3/4 and ice 1/4 leave lava 1/2; lava 1/4 and ice 3/4 leave
    // ice 1/2, before snapping.
    if (fL->Equals(*fI)) {
        Remove(*ice);
        Remove(lava);
    } else if (fI->Number() <= fL->Number()) {
        lavaFraction->UpdateFraction(fL->Subtract(*fI, true));
        Remove(*ice);
    } else {
        // A virtual call, so the kind of ice decides how it shrinks. It comes before the removal
        // because it reads the lava's fraction.
        iceBlock->CollideWithLavaBlock(lava);
        Remove(lava);
    }
    return true;
}

void LavaBlockBehaviour::Remove(eng::GameObject& go) {
    if (IsMammoth(go)) return;
    go.SetActive(false);
    eng::Object::Destroy(&go);
}

bool LavaBlockBehaviour::IsMammoth(const eng::GameObject& go) {
    // The compiler cannot check this name: if the class is renamed, the lookup stops matching and
    // the mammoth loses its protection.
    return go.GetComponent("MammothBehaviour") != nullptr;
}

eng::GameObject* LavaBlockBehaviour::SpawnEffect(const eng::TemplateAsset& prefab, eng::Vector3 position,
                                                 const eng::GameObject& owner) {
    if (prefab.empty()) {
        eng::Log::Warning(owner.name + ": no iceLavaCollisionPrefab set, the contact plays no effect");
        return nullptr;
    }
    return eng::Instantiate(prefab, position, 0.0f);
}

}  // namespace game
