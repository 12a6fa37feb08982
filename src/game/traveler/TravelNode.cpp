/*
 * Links each node to its successor at Start and answers whether the way to a node is clear by
 * following those links. Each node tests its own informant, then passes the question on only if
 * checkNextNodeBeforeTraveling is set. Start has to run first, as it fills in both the informant
 * and the link, and a node without either counts as clear.
 */
#include "game/traveler/TravelNode.h"

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/traveler/TravelNodeInformantBehaviour.h"
#include "game/traveler/internal/AreaBox.h"

namespace game {

ICEFALL_REFLECT(TravelNode, eng::Behaviour) {
    type.Field("nodeId", &TravelNode::nodeId)
        .Field("backInformant", &TravelNode::backInformant)
        .Field("checkNextNodeBeforeTraveling", &TravelNode::checkNextNodeBeforeTraveling)
        .Field("isHatNode", &TravelNode::isHatNode)
        .Field("isFinalNode", &TravelNode::isFinalNode);
}

void TravelNode::Start() {
    travelerinternal::HideEditingSprite(gameObject());
    if (eng::GameObject* informant = backInformant.get()) {
        backTravelNodeInformant = informant->GetComponent<TravelNodeInformantBehaviour>();
        if (!backTravelNodeInformant) {
            eng::Log::Error("TravelNode " + std::to_string(nodeId) + " on '" + name() +
                            "': its backInformant '" + informant->name +
                            "' carries no TravelNodeInformantBehaviour; the way to the node is not watched");
        }
    }
    // Widened: a node numbered at the top of the integers has no next one.
    const std::int64_t nextId = static_cast<std::int64_t>(nodeId) + 1;
    nextTravelNode = nullptr;
    for (TravelNode* node : eng::GameObject::FindObjectsOfType<TravelNode>()) {
        if (node->nodeId == nextId) nextTravelNode = node;
    }
    // Only ever sets the flag: a node marked final in the level data stays final even when a next
    // one exists.
    if (!nextTravelNode) isFinalNode = true;
}

bool TravelNode::PathToNextNodeIsClear(const eng::Transform& mammothTransform) const {
    // Walked along the chain: each node's next is numbered one more, so the walk ends.
    for (const TravelNode* node = this; node; node = node->nextTravelNode.get()) {
        const TravelNodeInformantBehaviour* informant = node->backTravelNodeInformant.get();
        if (informant && !informant->IsClear(mammothTransform)) return false;
        // With nodes 3, 4 and 5 and the flag off at 4, a call on 3 tests the informants of 3 and 4
        // and never reaches 5.
        if (!node->checkNextNodeBeforeTraveling) return true;
    }
    return true;
}

}  // namespace game
