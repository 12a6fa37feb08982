#include "game/scripting/ScriptableCommand.h"

#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "game/common/FloatHelper.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/CommandKinds.h"
#include "game/scripting/MainBehaviour.h"
#include "game/services/FlagsHelper.h"

namespace game {

void ScriptableCommand::Trigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) {
    if (!PMMainServices::mainBehaviour || !def.trigger) return;
    if (!FlagsHelper::Available(true, def.flag, def.nflag)) return;
    // Held for the whole dispatch and by the scheduled run: the definition may be dropped
    // (its event cleared, its object destroyed) while the command object still works.
    std::shared_ptr<CommandTrigger> trigger = def.trigger;
    trigger->PreTrigger(parameters, triggerEvent);
    if (FloatHelper::AreEqual(def.delay, 0.0) && !HasFrequency()) {
        trigger->Trigger(parameters, triggerEvent);
        return;
    }
    // PreTrigger may have ended the level.
    MainBehaviour* main = PMMainServices::mainBehaviour.get();
    if (!main) return;
    main->CallCommandAsync(
        [trigger](const EventParameters& p, const TriggerEvent& e) { trigger->Trigger(p, e); }, *trigger,
        def.delay, def.frequency, parameters, triggerEvent, def.commandName);
}

bool ScriptableCommand::ConditionsAreMet(const EventParameters& parameters) const {
    return def.trigger && def.trigger->ConditionsAreMet(parameters);
}

bool ScriptableCommand::HasFrequency() const {
    return !FloatHelper::AreEqual(def.frequency, 0.0);
}

void ScriptableCommand::Dispose() {
    if (def.trigger) def.trigger->Stop();
}

void ScriptableCommand::OnValidate() {
    const char* kind = CommandKinds::NameOf(def.globalCommandType);
    if (!def.trigger || eng::TypeNameOf(*def.trigger) != kind)
        def.trigger = CommandKinds::Create(def.globalCommandType);
    if (!def.trigger) return;
    def.trigger->OnValidate();
    // An object-command holder names the kind of command it holds (informative).
    if (std::string child = def.trigger->ChildCommandType(); !child.empty())
        def.childCommandType = std::move(child);
}

}  // namespace game
