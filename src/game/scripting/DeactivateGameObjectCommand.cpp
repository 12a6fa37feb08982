/*
 * Switches the target object off when triggered; a null target is ignored, and there are no fields
 * to load.
 */
#include "game/scripting/DeactivateGameObjectCommand.h"

#include "engine/core/Reflect.h"

namespace game {

void DeactivateGameObjectCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (go) go->SetActive(false);
}

ICEFALL_REFLECT(DeactivateGameObjectCommand, GameObjectCommand) {}

}  // namespace game
