#include "game/blocks/DestroyObjectsOnCollisionBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/blocks/LavaBlockBehaviour.h"

namespace game {

ICEFALL_REFLECT(DestroyObjectsOnCollisionBehaviour, eng::Behaviour) {}

void DestroyObjectsOnCollisionBehaviour::OnCollisionEnter2D(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject.get();
    if (!other || LavaBlockBehaviour::IsMammoth(*other)) return;
    // The mammoth's feet may be colliders on child objects of its body.
    const eng::Rigidbody2D* body = collision.rigidbody.get();
    if (body && LavaBlockBehaviour::IsMammoth(body->gameObject())) return;
    eng::Object::Destroy(other);
}

}  // namespace game
