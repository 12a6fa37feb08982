#include "game/scripting/CommandTrigger.h"

namespace game {

bool CommandTrigger::ConditionsAreMet(const EventParameters& parameters) {
    EventConditionChecker* checker = conditionChecker.get();
    return checker == nullptr || checker->ConditionsAreMet(parameters);
}

void CommandTrigger::OnValidate() {}

}  // namespace game
