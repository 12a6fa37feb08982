/*
 * Answers whether the other object of a collision carries a required component. With no component
 * name set the answer is yes without a look at the parameters; otherwise a missing parameter set,
 * entry, collision record or object gives no.
 */
#include "game/scripting/CollisionEventConditionChecker.h"

#include "engine/core/Reflect.h"

namespace game {

bool CollisionEventConditionChecker::ConditionsAreMet(const EventParameters& parameters) {
    if (executeIfOtherGOHasComponent.empty()) return true;
    if (!parameters) return false;
    auto it = parameters->find(COLLISION_NAME);
    if (it == parameters->end()) return false;
    // A trigger area's events hand over a collider, not a collision record: no answer.
    const eng::Collision2D* collision = it->second.GetCollision2D();
    if (!collision) return false;
    eng::GameObject* other = collision->gameObject.get();
    return other && other->GetComponent(executeIfOtherGOHasComponent) != nullptr;
}

ICEFALL_REFLECT(CollisionEventConditionChecker, EventConditionChecker) {
    type.Field("executeIfOtherGOHasComponent", &CollisionEventConditionChecker::executeIfOtherGOHasComponent);
}

}  // namespace game
