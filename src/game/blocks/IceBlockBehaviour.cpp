/*
 * Lowers the ice's fraction when the lava rule finds the ice larger; the lava is only read here,
 * and the rule removes it afterwards.
 */
#include "game/blocks/IceBlockBehaviour.h"

#include "engine/core/Reflect.h"
#include "game/fractions/FractionBehaviours.h"

namespace game {

ICEFALL_REFLECT(IceBlockBehaviour, BlockBehaviour) {}

void IceBlockBehaviour::CollideWithLavaBlock(eng::GameObject& lavablock) {
    SubtractLavaFraction(lavablock, true);
}

void IceBlockBehaviour::SubtractLavaFraction(eng::GameObject& lavablock, bool snap) {
    auto* own = GetComponent<FractionBehaviours>();
    auto* lava = lavablock.GetComponent<FractionBehaviours>();
    if (!own || !lava) return;
    const auto mine = own->GetFraction();
    const auto theirs = lava->GetFraction();
    if (!mine || !theirs) return;
    // Ice 3/4 against lava 1/4 leaves 1/2 before any snapping.
    own->UpdateFraction(mine->Subtract(*theirs, snap));
}

}  // namespace game
