#include "game/scripting/SetVelocityCommand.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void SetVelocityCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    auto* body = go->GetComponent<eng::Rigidbody2D>();
    if (!body) return;
    body->WakeUp();
    body->SetVelocity(linearVelocity);
}

ICEFALL_REFLECT(SetVelocityCommand, GameObjectCommand) {
    // Far beyond any speed a level wants, well inside what the physics accepts.
    type.Field("linearVelocity", &SetVelocityCommand::linearVelocity).Range(-1e5, 1e5);
}

}  // namespace game
