/*
 * Walks the chain components on its own object once, in component order, and has each one cache
 * the damping of the chains attached alongside it.
 */
#include "game/blocks/AutoChainDampingCachingBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/blocks/AutoChainBehaviour.h"

namespace game {

ICEFALL_REFLECT(AutoChainDampingCachingBehaviour, eng::Behaviour) {}

void AutoChainDampingCachingBehaviour::Start() {
    for (AutoChainBehaviour* chain : gameObject().GetComponents<AutoChainBehaviour>())
        chain->CacheOriginalDampingValuesForAllAttachedChains();
}

}  // namespace game
