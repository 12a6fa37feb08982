#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "game/scripting/IEventManager.h"
#include "game/scripting/ScriptableCommand.h"

namespace game {

// One named event: its commands in authoring order, run in order when it is raised. The
// list may change while a raise runs (a command adds or removes commands, clears the event,
// raises it again or destroys the event's own object): such changes wait until the
// outermost raise ends, and the walk always goes over the list it started with.
// Made with std::make_shared (EventManagerHelpers::EnsureEventManager, level files) so a
// raise can keep the manager alive while its own object is destroyed.
class EventManager : public IEventManager, public std::enable_shared_from_this<EventManager> {
  public:
    using CommandList = std::vector<std::shared_ptr<ScriptableCommand>>;

    void AddCommand(std::shared_ptr<ScriptableCommand> command) override;
    void RemoveCommand(const std::shared_ptr<ScriptableCommand>& command) override;
    bool HasListeners() const override { return commands && !commands->empty(); }
    // Runs each command whose conditions the parameters meet; drops the "once" commands
    // without a frequency that ran. A command that throws ends the raise: the error goes
    // on to the caller, the manager accepts raises again at once and that raise's "once"
    // removals are not applied (deferred changes wait for the next raise that completes).
    void Trigger(const EventParameters& parameters) override;
    // Both drop the commands without stopping them.
    void Clear() override { commands.reset(); }
    void Dispose() override { commands.reset(); }
    std::shared_ptr<ScriptableCommand> GetCommandByName(std::string_view commandName) const override;

    void RemoveImportedCommands();
    // Keeps only the commands marked to be duplicated in clones and splits.
    void CleanBeforeSplit();
    void OnValidate();

    // The commands, or null while the event has none at all.
    const CommandList* commandList() const { return commands.get(); }
    bool locked() const { return raiseDepth > 0; }

  private:
    void ApplyDeferredChanges();

    // Shared with each running raise: the walk holds its own reference, so replacing or
    // dropping the list mid-raise never frees what is being walked.
    std::shared_ptr<CommandList> commands;
    // Raises running on this manager (nested when a command raises it again).
    int raiseDepth = 0;
    CommandList commandsWaitingToBeAdded;
    CommandList commandsWaitingToBeRemoved;
    // "Once" removals of nested raises that completed while an outer raise still ran.
    CommandList onceRemovalsWaiting;
};

}  // namespace game

namespace eng {

// An event in a level file: a list of command definitions. Each definition is checked as it
// is read; see ReadCommandDef.
template <>
struct FieldTraits<std::shared_ptr<game::EventManager>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<game::EventManager>& out, ReadContext& ctx);
    // Clones and pieces get their own list of their own commands, on the same command objects.
    static void Copy(std::shared_ptr<game::EventManager>& dst, const std::shared_ptr<game::EventManager>& src,
                     CloneContext& ctx);
};

}  // namespace eng

namespace game {

// Reads one definition and checks it against its command object: the command kind and the
// checker kind may be left out (taken from the objects) and must agree with them when
// written; a kind written without its object gets a default object of that kind. Then the
// command object checks its own fields (CommandTrigger::OnLoaded: an object-command
// holder's kind and finder).
void ReadCommandDef(const nlohmann::json& value, ScriptableCommandDef& def, eng::ReadContext& ctx);

}  // namespace game
