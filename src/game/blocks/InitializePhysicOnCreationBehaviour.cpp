#include "game/blocks/InitializePhysicOnCreationBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ICEFALL_REFLECT(InitializePhysicOnCreationBehaviour, eng::Behaviour) {
    type.Field("initialVelocity", &InitializePhysicOnCreationBehaviour::initialVelocity)
        .Field("torqueImpulse", &InitializePhysicOnCreationBehaviour::torqueImpulse);
}

void InitializePhysicOnCreationBehaviour::Start() {
    if (auto* body = GetComponent<eng::Rigidbody2D>()) {
        // The body refuses values that are not finite or out of range, with an error line.
        body->SetVelocity(initialVelocity);
        body->AddTorque(torqueImpulse, eng::ForceMode2D::Impulse);
    }
    eng::Object::Destroy(this);
}

}  // namespace game
