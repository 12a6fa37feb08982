/*
 * Passes the area's enter and exit callbacks to the inherited RaiseContact. The contact is a
 * collider, so commands read it with GetCollider2D; GetCollision2D gives null.
 */
#include "game/scripting/FallSoundTriggerEventBehaviour.h"

#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(FallSoundTriggerEventBehaviour, GameObjectEventBehaviour) {}

void FallSoundTriggerEventBehaviour::OnTriggerEnter2D(eng::Collider2D& other) {
    RaiseContact(events.OnCollision(), EventParameter(&other));
}

void FallSoundTriggerEventBehaviour::OnTriggerExit2D(eng::Collider2D& other) {
    RaiseContact(events.OnCollisionEnd(), EventParameter(&other));
}

}  // namespace game
