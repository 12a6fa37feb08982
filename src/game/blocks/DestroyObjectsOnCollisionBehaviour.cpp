#include "game/blocks/DestroyObjectsOnCollisionBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/blocks/LavaBlockBehaviour.h"

namespace game {

ICEFALL_REFLECT(DestroyObjectsOnCollisionBehaviour, eng::Behaviour) {}

void DestroyObjectsOnCollisionBehaviour::OnCollisionEnter2D(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject.get();
    if (!other || LavaBlockBehaviour::IsMammoth(*other)) return;
    eng::Object::Destroy(other);
}

}  // namespace game
