#include "game/traveler/TravelerStateMoving.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/common/ITravelEventsRaiser.h"
#include "game/traveler/TravelNode.h"

namespace game {

namespace {

// `from` moved towards `to` by at most `maxStep`; exactly `to` once within reach.
eng::Vector3 MoveTowards(eng::Vector3 from, eng::Vector3 to, float maxStep) {
    const eng::Vector3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance <= maxStep || distance == 0.0f) return to;
    const float k = maxStep / distance;
    return {from.x + d.x * k, from.y + d.y * k, from.z + d.z * k};
}

// Every event component of the node raises its list.
void RaiseReached(TravelNode& node) {
    for (ITravelEventsRaiser* events : node.gameObject().GetComponents<ITravelEventsRaiser>())
        events->RaiseTravelNodeReached();
}

}  // namespace

TravelerStateMoving::TravelerStateMoving(ITravelerEntityForState& traveler) : parentTraveler(traveler) {}

void TravelerStateMoving::onUpdate() {
    // At the end of the way: the level is on its way out.
    if (parentTraveler.LoadedNextLevel()) return;
    TravelNode* node = parentTraveler.CurrentNode();
    const bool blocked = node && parentTraveler.CurrentNodeId() != 0 &&
                         !node->PathToNextNodeIsClear(parentTraveler.Transform());
    if (!node || blocked) {
        parentTraveler.SetToEvaluateState();
        return;
    }
    eng::Transform& self = parentTraveler.Transform();
    const eng::Vector3 goal = node->transform().position();
    const float step = parentTraveler.TravelerDefinition().speed * eng::Time::deltaTime();
    // Compared as set, not as read back: a parented traveler's world position need not
    // round-trip exactly.
    const eng::Vector3 next = MoveTowards(self.position(), goal, step);
    self.SetPosition(next);
    if (next.x != goal.x) return;

    // Held across the raise: its commands may destroy the node.
    const bool final = node->isFinalNode;
    RaiseReached(*node);
    if (final) {
        parentTraveler.LoadNextLevel();
        return;
    }
    parentTraveler.SetCurrentNodeId(parentTraveler.CurrentNodeId() + 1);
    parentTraveler.SetCurrentNode(parentTraveler.FindCurrentNode());
}

}  // namespace game
