/*
 * Sets the type of the target's rigid body from a value that level files give by name. The enum
 * names are registered during static initialization; a target that is null or has no Rigidbody2D
 * is left as it is.
 */
#include "game/scripting/ChangeBodyTypeCommand.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {

using eBodyType = ChangeBodyTypeCommand::eBodyType;

// Level files name the members.
[[maybe_unused]] const bool kBodyTypesRegistered = eng::RegisterEnum<eBodyType>({
    {"BODY_TYPE_STATIC", eBodyType::BODY_TYPE_STATIC},
    {"BODY_TYPE_DYNAMIC", eBodyType::BODY_TYPE_DYNAMIC},
    {"BODY_TYPE_KINEMATIC", eBodyType::BODY_TYPE_KINEMATIC},
});

}  // namespace

void ChangeBodyTypeCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    auto* body = go->GetComponent<eng::Rigidbody2D>();
    if (!body) return;
    // Only the dynamic member gives a dynamic body, so the field's default ends up kinematic.
    body->SetBodyType(newBodyType == eBodyType::BODY_TYPE_DYNAMIC ? eng::RigidbodyType2D::Dynamic
                                                                  : eng::RigidbodyType2D::Kinematic);
}

ICEFALL_REFLECT(ChangeBodyTypeCommand, GameObjectCommand) {
    type.Field("newBodyType", &ChangeBodyTypeCommand::newBodyType);
}

}  // namespace game
