/*
 * Passes the name and the prefix flag on to the running level, which does the stopping.
 */
#include "game/scripting/StopCommandCommand.h"

#include "engine/core/Reflect.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/MainBehaviour.h"

namespace game {

void StopCommandCommand::Trigger(const EventParameters&, const TriggerEvent&) {
    // The level is looked up on each run, so the command holds no pointer to it.
    if (MainBehaviour* level = PMMainServices::mainBehaviour.get())
        level->StopCommand(nameOfCommandToStop, nameIsPrefix);
}

ICEFALL_REFLECT(StopCommandCommand, CommandTrigger) {
    type.Field("nameOfCommandToStop", &StopCommandCommand::nameOfCommandToStop)
        .Field("nameIsPrefix", &StopCommandCommand::nameIsPrefix);
}

}  // namespace game
