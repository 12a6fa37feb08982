/*
 * Passes the trigger on to the target's MammothBehaviour; the command has no fields of its own, so
 * its registration is empty.
 */
#include "game/scripting/ChangeHatCommand.h"

#include "engine/core/Reflect.h"
#include "game/traveler/MammothBehaviour.h"

namespace game {

void ChangeHatCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    if (MammothBehaviour* mammoth = go->GetComponent<MammothBehaviour>()) mammoth->SetToGrabHatState();
}

ICEFALL_REFLECT(ChangeHatCommand, GameObjectCommand) {}

}  // namespace game
