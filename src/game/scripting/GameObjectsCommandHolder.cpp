/*
 * Runs one object command on each object its finder yields, and settles at load which kind of
 * command that is. PreTrigger and Trigger share one walk that looks the targets up anew, so the
 * two may reach different objects. During a read the commandType setter marks the kind as written;
 * OnLoaded then reconciles it with the command and checks the command's fields and the finder.
 */
#include "game/scripting/GameObjectsCommandHolder.h"

#include <vector>

#include "engine/core/Reflect.h"
#include "game/scripting/CommandKinds.h"

namespace game {

template <class Call>
void GameObjectsCommandHolder::ForEachTarget(const EventParameters& parameters, Call call) {
    // Looked up before the command is checked, so a finder that names no target throws even when
    // there is no command to run.
    const std::vector<eng::Ref<eng::GameObject>> targets = goFinder.GetGameObjectsForCommand(parameters);
    // Held for the whole walk: a target's command may clear the level data that refers to it.
    const std::shared_ptr<GameObjectCommand> held = command;
    if (!held) return;
    for (const eng::Ref<eng::GameObject>& target : targets) {
        // An earlier target's command may have destroyed a later target.
        if (eng::GameObject* go = target.get()) call(*held, go);
    }
}

void GameObjectsCommandHolder::PreTrigger(const EventParameters& parameters,
                                          const TriggerEvent& triggerEvent) {
    ForEachTarget(parameters, [&](GameObjectCommand& c, eng::GameObject* go) {
        c.PreTrigger(go, parameters, triggerEvent);
    });
}

void GameObjectsCommandHolder::Trigger(const EventParameters& parameters, const TriggerEvent& triggerEvent) {
    ForEachTarget(parameters, [&](GameObjectCommand& c, eng::GameObject* go) {
        c.Trigger(go, parameters, triggerEvent);
    });
}

// The flag lets OnLoaded tell a kind the file gave from the member's default,
// AddHideBehaviourCommand. Assigning commandType directly does not raise it.
void GameObjectsCommandHolder::SetCommandTypeFromFile(GameObjectCommandType type) {
    commandType = type;
    commandTypeWritten = true;
}

void GameObjectsCommandHolder::OnValidate() {
    CommandTrigger::OnValidate();
    // Here commandType wins: a command of another kind is replaced by a default one and its
    // settings are dropped. OnLoaded instead takes the kind from the command. Create may return
    // null, and the walk then calls nothing.
    if (!command || eng::TypeNameOf(*command) != CommandKinds::NameOf(commandType))
        command = CommandKinds::Create(commandType);
}

std::string GameObjectsCommandHolder::ChildCommandType() const {
    return command ? eng::TypeNameOf(*command) : std::string();
}

namespace {

// A field of a holder defined in place is named by its path; one from the "assets" table
// by the asset's id (the definition being read only refers to it).
[[noreturn]] void FailAtField(eng::ReadContext& ctx, const eng::SharedAsset& holder, const char* field,
                              const std::string& reason) {
    // The path scope must still be open when Fail runs, so that the field is part of the reported
    // path. OnLoaded relies on this function not returning: it uses the kind and the command right
    // after its checks.
    if (holder.assetId().empty()) {
        eng::PathScope at(ctx, field);
        ctx.Fail(reason);
    }
    ctx.Fail("command object '" + holder.assetId() + "': " + reason);
}

}  // namespace

void GameObjectsCommandHolder::OnLoaded(eng::ReadContext& ctx) {
    // Example: a ScaleCommand without a commandType sets commandType to ScaleCommand; with
    // MoveToCommand written beside it the load fails; a written ScaleCommand with no command gets
    // a default one.
    if (command) {
        const std::string className = eng::TypeNameOf(*command);
        const auto kind = CommandKinds::ObjectCommandTypeOf(className);
        if (!kind)
            FailAtField(ctx, *this, "command",
                        "command is a " + className + ", which is no object command kind");
        if (commandTypeWritten && *kind != commandType) {
            FailAtField(ctx, *this, "commandType",
                        std::string("commandType is ") + CommandKinds::NameOf(commandType) +
                            " but its command is a " + className);
        }
        commandType = *kind;
    } else if (commandTypeWritten) {
        command = CommandKinds::Create(commandType);
        if (!command) {
            FailAtField(ctx, *this, "commandType",
                        std::string("commandType: object command kind ") + CommandKinds::NameOf(commandType) +
                            " is not built in this version");
        }
    } else {
        FailAtField(ctx, *this, "command", "command missing: give the object command (or a commandType)");
    }
    // Checked again by every definition that uses this holder: the kind is settled now.
    commandTypeWritten = true;
    // The command is non-null here: each branch above had one, created one or failed.
    if (const auto problem = command->CheckLoadedFields())
        FailAtField(ctx, *this, ("command." + problem->field).c_str(), problem->reason);
    if (!goFinder.NamesATarget())
        FailAtField(ctx, *this, "goFinder",
                    "goFinder missing: give the objects to act on (\"go\" or \"goName\")");
}

ICEFALL_REFLECT(GameObjectsCommandHolder, CommandTrigger) {
    // Goes through the setter so that a read marks the kind as written. The comparison with the
    // command waits for OnLoaded, so the order of the keys in the file doesn't matter.
    type.Property<GameObjectsCommandHolder::GameObjectCommandType>(
            "commandType", &GameObjectsCommandHolder::GetCommandType,
            &GameObjectsCommandHolder::SetCommandTypeFromFile)
        .Field("command", &GameObjectsCommandHolder::command)
        .Field("goFinder", &GameObjectsCommandHolder::goFinder);
}

}  // namespace game
