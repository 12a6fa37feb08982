/*
 * Holds the default handling of a command object's condition checker: without a checker the
 * conditions count as met, and OnValidate drops, keeps or replaces it.
 */
#include "game/scripting/CommandTrigger.h"

#include "engine/core/Reflect.h"
#include "game/scripting/CommandKinds.h"

namespace game {

bool CommandTrigger::ConditionsAreMet(const EventParameters& parameters) {
    return !conditionChecker || conditionChecker->ConditionsAreMet(parameters);
}

void CommandTrigger::OnValidate() {
    if (eventConditionType == EventConditionType::None) {
        conditionChecker.reset();
        return;
    }
    // A checker of the right class is kept with its field values; a replacement starts from
    // defaults, or is null if its class cannot be built.
    if (!conditionChecker || eng::TypeNameOf(*conditionChecker) != CommandKinds::NameOf(eventConditionType))
        conditionChecker = CommandKinds::Create(eventConditionType);
}

void CommandTrigger::OnLoaded(eng::ReadContext&) {}

ICEFALL_REFLECT(CommandTrigger, void) {
    type.Field("eventConditionType", &CommandTrigger::eventConditionType)
        .Field("conditionChecker", &CommandTrigger::conditionChecker);
}

ICEFALL_REFLECT(EventConditionChecker, void) {}

}  // namespace game
