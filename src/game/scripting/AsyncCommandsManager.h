#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/scripting/CommandTrigger.h"
#include "game/scripting/EventParameter.h"
#include "game/scripting/IEventManager.h"

namespace game {

class MainBehaviour;

// One scheduled run of a command: its routine, the definition's `commandName` and the
// command object whose Trigger the routine calls (a handle: the object may go first).
struct AsyncCommand {
    eng::RoutineHandle coroutineEnum;
    std::string name;
    eng::Ref<CommandTrigger> trigger;
    // Identity of the command object for keeping one finished entry per (name, object);
    // compared, never followed.
    const CommandTrigger* triggerKey = nullptr;
    std::uint64_t runId = 0;
    bool finished = false;
};

// The level's scheduler of delayed and repeating commands. Each run is a routine on the
// level's main component, waiting in game time (stretched by the time scale, frozen at 0).
// Runs are remembered by command name so a stop-command can end them by exact name or by
// name prefix. A run that has finished stays listed, so a later stop by name still calls
// its command object's Stop(), but only one finished entry is kept per (name, command
// object): a command scheduled on every collision does not grow the list for ever, and a
// stop calls that object's Stop() once.
class AsyncCommandsManager {
  public:
    using Callback = std::function<void(const EventParameters&, const TriggerEvent&)>;

    explicit AsyncCommandsManager(MainBehaviour& mainBehaviour);
    ~AsyncCommandsManager();
    AsyncCommandsManager(const AsyncCommandsManager&) = delete;
    AsyncCommandsManager& operator=(const AsyncCommandsManager&) = delete;

    // `callback` is the command object's Trigger; `delay` and `frequency` are seconds of game
    // time (a frequency within 0.001 of 0 runs once). The run is skipped, and ends, once
    // the command object is gone.
    void AddCommand(Callback callback, CommandTrigger& trigger, float delay, float frequency,
                    EventParameters parameters, TriggerEvent triggerEvent, const std::string& commandName);
    // From the last-added run to the first: every run named `commandName` (or starting with
    // it when `isPrefix`; an empty prefix matches all) has its object's Stop() called, its
    // routine stopped and its entry removed.
    void StopCommand(const std::string& commandName, bool isPrefix);
    // Ends and forgets every run without calling Stop() (the level is ending).
    void StopAllCommands();

    // Listed runs, waiting, repeating or finished, in the order they were added.
    const std::list<AsyncCommand>& commandsList() const { return commands_; }

  private:
    struct FinishedKey {
        std::string name;
        const CommandTrigger* trigger;
        bool operator==(const FinishedKey&) const = default;
    };
    struct FinishedKeyHash {
        std::size_t operator()(const FinishedKey& k) const;
    };
    using Entries = std::list<AsyncCommand>;

    static eng::Routine Run(AsyncCommandsManager* manager, std::weak_ptr<void> managerAlive,
                            std::uint64_t runId, Callback callback, eng::Ref<CommandTrigger> trigger,
                            float delay, float frequency, EventParameters parameters,
                            TriggerEvent triggerEvent);
    // The run's routine ended on its own after its single call.
    void OnRunFinished(std::uint64_t runId);
    // The run's command object is gone: its entry goes (only resumed while this lives).
    void Forget(std::uint64_t runId);
    void Remove(Entries::iterator entry);

    MainBehaviour& mainBehaviour_;
    Entries commands_;
    std::unordered_map<std::uint64_t, Entries::iterator> byRun_;
    std::unordered_map<FinishedKey, std::uint64_t, FinishedKeyHash> finished_;
    std::uint64_t nextRunId_ = 1;
    // Routines check it after each call: a command may end the level (and this manager)
    // from inside its own run.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
