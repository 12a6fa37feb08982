#include "game/scripting/SetAngularVelocityCommand.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void SetAngularVelocityCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    auto* body = go->GetComponent<eng::Rigidbody2D>();
    if (!body) return;
    body->WakeUp();
    body->SetAngularVelocity(angularVelocity);
}

ICEFALL_REFLECT(SetAngularVelocityCommand, GameObjectCommand) {
    // Far beyond any spin a level wants, well inside what the physics accepts.
    type.Field("angularVelocity", &SetAngularVelocityCommand::angularVelocity).Range(-1e5, 1e5);
}

}  // namespace game
