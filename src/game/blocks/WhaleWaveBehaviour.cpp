/*
 * Destroys lava blocks on contact whatever their fraction, without running the ice-and-lava rule.
 */
#include "game/blocks/WhaleWaveBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/blocks/LavaBlockBehaviour.h"

namespace game {

ICEFALL_REFLECT(WhaleWaveBehaviour, eng::Behaviour) {
    type.Field("iceLavaCollisionPrefab", &WhaleWaveBehaviour::iceLavaCollisionPrefab);
}

void WhaleWaveBehaviour::OnCollisionEnter2D(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject.get();
    if (!other || !other->GetComponent<LavaBlockBehaviour>()) return;
    // Uses the block's own position, not the contact point. With no template set, the warning
    // names the wave, and the block still goes.
    LavaBlockBehaviour::SpawnEffect(iceLavaCollisionPrefab, other->transform().position(), gameObject());
    eng::Object::Destroy(other);
}

}  // namespace game
