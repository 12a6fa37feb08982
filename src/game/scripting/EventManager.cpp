/*
 * Runs an event's list of commands and reads that list from level files. Trigger walks the
 * commands while raiseDepth counts nested raises; commands added or removed meanwhile wait in
 * queues that the outermost raise applies when it ends. Loading goes from the FieldTraits reader
 * through ReadCommandDef, which settles each definition's kind, command object and checker, to
 * AddCommand. Copying gives a clone its own manager and commands built from the same definitions.
 */
#include "game/scripting/EventManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "game/scripting/CollisionEventConditionChecker.h"
#include "game/scripting/CommandKinds.h"

namespace game {

namespace {

// Matches by pointer, not by content. A command listed twice loses one entry per call, and one
// that is not listed is ignored.
void RemoveFirst(EventManager::CommandList& list, const std::shared_ptr<ScriptableCommand>& command) {
    auto it = std::find(list.begin(), list.end(), command);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void EventManager::AddCommand(std::shared_ptr<ScriptableCommand> command) {
    if (!commands) commands = std::make_shared<CommandList>();
    // The walk in Trigger shares this list, so growing it there could invalidate the loop's
    // iterators. A command that waits gets its first turn in a later raise.
    if (locked()) {
        commandsWaitingToBeAdded.push_back(std::move(command));
    } else {
        commands->push_back(std::move(command));
    }
}

void EventManager::RemoveCommand(const std::shared_ptr<ScriptableCommand>& command) {
    if (!commands) return;
    // A command removed during a raise still gets its turn in that raise if the walk has not
    // reached it yet.
    if (locked()) {
        commandsWaitingToBeRemoved.push_back(command);
    } else {
        RemoveFirst(*commands, command);
    }
}

void EventManager::Trigger(const EventParameters& parameters) {
    if (!commands) return;
    // A command may destroy the object holding this manager: keep both alive to the end.
    const std::shared_ptr<EventManager> self = weak_from_this().lock();
    // Holding the list also covers a command that makes RemoveImportedCommands or CleanBeforeSplit
    // put a new one in its place: this raise finishes on the old list.
    const std::shared_ptr<const CommandList> walked = commands;
    const TriggerEvent triggerEvent = weak_from_this();
    CommandList toRemove;

    // Raises nest when a command raises the same event again: the outer one takes the depth to 1,
    // the inner one to 2, and queued changes wait for the return to 0.
    ++raiseDepth;
    try {
        for (const auto& command : *walked) {
            if (!command) continue;
            // Asked just before each command's turn, so the answer reflects what earlier commands
            // in this raise did. A once-only command that fails its conditions stays listed for
            // another raise.
            if (!command->ConditionsAreMet(parameters)) continue;
            command->Trigger(parameters, triggerEvent);
            if (command->TriggerOnce() && !command->HasFrequency()) toRemove.push_back(command);
        }
    } catch (...) {
        // The depth must come down on a throw too, or the manager would stay locked and go on
        // queueing changes.
        --raiseDepth;
        throw;
    }
    --raiseDepth;

    if (locked()) {
        // An outer raise is still walking: its end applies these.
        onceRemovalsWaiting.insert(onceRemovalsWaiting.end(), toRemove.begin(), toRemove.end());
        return;
    }
    // Works on the current list, which may have been replaced during the walk. A once-only command
    // run by both an inner and an outer raise is in both removal lists; the second removal finds
    // nothing if it was listed once.
    if (commands) {
        for (const auto& command : onceRemovalsWaiting)
            RemoveFirst(*commands, command);
        for (const auto& command : toRemove)
            RemoveFirst(*commands, command);
    }
    onceRemovalsWaiting.clear();
    ApplyDeferredChanges();
}

// Called with no raise in progress, so RemoveCommand and AddCommand act at once instead of
// queueing again. Each queue is swapped into a local first, which empties the member before its
// entries are handled. Removals go first, so a command queued for both ends up listed.
void EventManager::ApplyDeferredChanges() {
    CommandList removals;
    removals.swap(commandsWaitingToBeRemoved);
    for (const auto& command : removals)
        RemoveCommand(command);
    CommandList additions;
    additions.swap(commandsWaitingToBeAdded);
    for (auto& command : additions)
        AddCommand(std::move(command));
}

// Gives the first match in list order; a command still waiting to be added is not found.
std::shared_ptr<ScriptableCommand> EventManager::GetCommandByName(std::string_view commandName) const {
    if (!commands) return nullptr;
    for (const auto& command : *commands) {
        if (command && command->commandName() == commandName) return command;
    }
    return nullptr;
}

// Builds a new list instead of erasing from the old one, which a raise may be walking. Null
// entries are dropped on the way.
void EventManager::RemoveImportedCommands() {
    if (!commands) return;
    auto kept = std::make_shared<CommandList>();
    for (const auto& command : *commands) {
        if (command && !command->importedFromXML) kept->push_back(command);
    }
    commands = std::move(kept);
}

// Replaces the list for the same reason, keeping only commands marked for duplication.
void EventManager::CleanBeforeSplit() {
    if (!commands) return;
    auto kept = std::make_shared<CommandList>();
    for (const auto& command : *commands) {
        if (command && command->DuplicateInClonesAndSplits()) kept->push_back(command);
    }
    commands = std::move(kept);
}

void EventManager::OnValidate() {
    if (!commands) return;
    for (const auto& command : *commands) {
        if (command) command->OnValidate();
    }
}

// --- reading from level files ---

namespace {

std::string AssetName(const eng::SharedAsset& asset) {
    return asset.assetId().empty() ? eng::TypeNameOf(asset) : "'" + asset.assetId() + "'";
}

// The command object's checker against its `eventConditionType` (None when left out).
void CheckCondition(CommandTrigger& trigger, eng::ReadContext& ctx) {
    using ConditionType = CommandTrigger::EventConditionType;
    // A checker that is given decides the kind: it fills in a kind left as None and must agree
    // with one that is set. A ResizeEventConditionChecker with None sets the kind to 3; with kind
    // 1 it fails the load.
    if (trigger.conditionChecker) {
        const std::string className = eng::TypeNameOf(*trigger.conditionChecker);
        const auto kind = CommandKinds::ConditionTypeOf(className);
        if (!kind) {
            ctx.Fail("command object " + AssetName(trigger) + ": conditionChecker is a " + className +
                     ", which is no condition checker kind");
        }
        if (trigger.eventConditionType == ConditionType::None) {
            trigger.eventConditionType = *kind;
        } else if (trigger.eventConditionType != *kind) {
            ctx.Fail("command object " + AssetName(trigger) + ": eventConditionType is " +
                     CommandKinds::NameOf(trigger.eventConditionType) + " but its conditionChecker is a " +
                     className);
        }
    } else if (trigger.eventConditionType != ConditionType::None) {
        trigger.conditionChecker = CommandKinds::Create(trigger.eventConditionType);
        if (!trigger.conditionChecker) {
            ctx.Fail("command object " + AssetName(trigger) + ": eventConditionType " +
                     CommandKinds::NameOf(trigger.eventConditionType) + " is not built in this version");
        }
    }
    // Checked at load so that a misspelt component name is reported there, not met as a condition
    // that quietly fails in play. An empty name is allowed, since it asks for no component.
    if (auto* collision = dynamic_cast<CollisionEventConditionChecker*>(trigger.conditionChecker.get())) {
        const std::string& name = collision->executeIfOtherGOHasComponent;
        const eng::TypeInfo* info = name.empty() ? nullptr : eng::TypeRegistry::Find(std::string_view(name));
        if (!name.empty() && (!info || info->kind != eng::TypeKind::Component)) {
            ctx.Fail("command object " + AssetName(trigger) + ": conditionChecker " + AssetName(*collision) +
                     ": executeIfOtherGOHasComponent '" + eng::ClipText(name) +
                     "' names no registered component type");
        }
    }
}

}  // namespace

// Fills `def` from one JSON object and makes its kind and command object agree. A shared command
// object decides the kind; without one, a default object is built from the written kind, and with
// neither the load fails. Later lines read the kind and the trigger without testing them again, so
// they rely on ctx.Fail not returning.
void ReadCommandDef(const nlohmann::json& value, ScriptableCommandDef& def, eng::ReadContext& ctx) {
    // Looked up once, on the first call, and used without a null test, so the registration of
    // ScriptableCommandDef below must have run by then.
    static const eng::TypeInfo* info = eng::TypeRegistry::Find<ScriptableCommandDef>();
    if (!value.is_object())
        ctx.Fail(std::string("expected an object (a command definition), got ") + eng::JsonKindName(value));
    eng::TypeRegistry::ReadFields(*info, &def, value, ctx);

    // The enum field holds a value even when the file leaves it out, so only the JSON can tell
    // whether it was written.
    const bool kindWritten = value.contains("globalCommandType");
    if (def.trigger) {
        eng::PathScope at(ctx, "trigger");
        const std::string className = eng::TypeNameOf(*def.trigger);
        const auto kind = CommandKinds::CommandTypeOf(className);
        if (!kind)
            ctx.Fail("shared asset " + AssetName(*def.trigger) + " is a " + className + ", no command kind");
        if (kindWritten && *kind != def.globalCommandType) {
            ctx.Fail("globalCommandType is " + std::string(CommandKinds::NameOf(def.globalCommandType)) +
                     " but shared asset " + AssetName(*def.trigger) + " is a " + className);
        }
        def.globalCommandType = *kind;
    } else if (!kindWritten) {
        eng::PathScope at(ctx, "trigger");
        ctx.Fail("missing: give the id of the command object in \"assets\" (or a globalCommandType)");
    } else {
        def.trigger = CommandKinds::Create(def.globalCommandType);
        if (!def.trigger) {
            eng::PathScope at(ctx, "globalCommandType");
            ctx.Fail(std::string("command kind ") + CommandKinds::NameOf(def.globalCommandType) +
                     " is not built in this version");
        }
    }
    eng::PathScope at(ctx, "trigger");
    // The checker is settled before OnLoaded, so a kind's own load step sees the final one. The
    // child type is asked for last, because OnLoaded may still change what it depends on, and it
    // replaces whatever the file gave for childCommandType.
    CheckCondition(*def.trigger, ctx);
    def.trigger->OnLoaded(ctx);
    def.childCommandType = def.trigger->ChildCommandType();
}

ICEFALL_REFLECT(ScriptableCommandDef, void) {
    type.Field("childCommandType", &ScriptableCommandDef::childCommandType)
        .Field("commandName", &ScriptableCommandDef::commandName)
        .Field("globalCommandType", &ScriptableCommandDef::globalCommandType)
        .Field("trigger", &ScriptableCommandDef::trigger)
        .Field("triggerOnce", &ScriptableCommandDef::triggerOnce)
        .Field("duplicateInClonesAndSplits", &ScriptableCommandDef::duplicateInClonesAndSplits)
        .Field("delay", &ScriptableCommandDef::delay)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Field("frequency", &ScriptableCommandDef::frequency)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Field("flag", &ScriptableCommandDef::flag)
        .Field("nflag", &ScriptableCommandDef::nflag);
}

}  // namespace game

namespace eng {

// The result is emptied first and set only after the whole list has been read, so a failed read
// leaves it null and not half filled. A null in the file gives no manager, while an empty list
// gives a manager without commands.
void FieldTraits<std::shared_ptr<game::EventManager>>::Read(const nlohmann::json& value,
                                                            std::shared_ptr<game::EventManager>& out,
                                                            ReadContext& ctx) {
    out.reset();
    if (value.is_null()) return;
    if (!value.is_array())
        ctx.Fail(std::string("expected a list of command definitions, got ") + JsonKindName(value));
    auto manager = std::make_shared<game::EventManager>();
    for (std::size_t i = 0; i < value.size(); ++i) {
        PathScope at(ctx, i);
        game::ScriptableCommandDef def;
        game::ReadCommandDef(value[i], def, ctx);
        manager->AddCommand(std::make_shared<game::ScriptableCommand>(std::move(def)));
    }
    out = std::move(manager);
}

void FieldTraits<std::shared_ptr<game::EventManager>>::Copy(std::shared_ptr<game::EventManager>& dst,
                                                            const std::shared_ptr<game::EventManager>& src,
                                                            CloneContext&) {
    dst.reset();
    if (!src) return;
    dst = std::make_shared<game::EventManager>();
    const game::EventManager::CommandList* list = src->commandList();
    if (!list) return;
    // Each command is made anew from a copy of its definition, so removing one from the clone
    // leaves the source's list alone. Commands not marked for duplication are copied too;
    // CleanBeforeSplit is what filters those.
    for (const auto& command : *list) {
        if (!command) continue;
        auto copy = std::make_shared<game::ScriptableCommand>(command->def);
        // The import flag is not part of the definition, so it is carried over by hand for
        // RemoveImportedCommands to treat the copy like its source.
        copy->importedFromXML = command->importedFromXML;
        dst->AddCommand(std::move(copy));
    }
}

}  // namespace eng
