#include "game/scripting/AsyncCommandsManager.h"

#include <cmath>
#include <utility>
#include <vector>

#include "game/scripting/MainBehaviour.h"

namespace game {

namespace {

// A frequency this close to 0 means "run once".
constexpr float kNoFrequency = 0.001f;

bool Matches(const std::string& name, const std::string& commandName, bool isPrefix) {
    if (!isPrefix) return name == commandName;
    return name.size() >= commandName.size() && name.compare(0, commandName.size(), commandName) == 0;
}

}  // namespace

std::size_t AsyncCommandsManager::FinishedKeyHash::operator()(const FinishedKey& k) const {
    return std::hash<std::string>()(k.name) ^ (std::hash<const void*>()(k.trigger) * 31u);
}

AsyncCommandsManager::AsyncCommandsManager(MainBehaviour& mainBehaviour) : mainBehaviour_(mainBehaviour) {}

AsyncCommandsManager::~AsyncCommandsManager() = default;

eng::Routine AsyncCommandsManager::Run(AsyncCommandsManager* manager, std::weak_ptr<void> managerAlive,
                                       std::uint64_t runId, Callback callback,
                                       eng::Ref<CommandTrigger> trigger, float delay, float frequency,
                                       EventParameters parameters, TriggerEvent triggerEvent) {
    co_await eng::WaitForSeconds{delay};
    // The command object may have been unloaded while the run waited: nothing left to call
    // or to stop, so the run is forgotten.
    if (!trigger) {
        manager->Forget(runId);
        co_return;
    }
    callback(parameters, triggerEvent);
    if (std::fabs(frequency) < kNoFrequency) {
        if (!managerAlive.expired()) manager->OnRunFinished(runId);
        co_return;
    }
    while (true) {
        co_await eng::WaitForSeconds{frequency};
        if (!trigger) {
            manager->Forget(runId);
            co_return;
        }
        callback(parameters, triggerEvent);
    }
}

void AsyncCommandsManager::AddCommand(Callback callback, CommandTrigger& trigger, float delay,
                                      float frequency, EventParameters parameters, TriggerEvent triggerEvent,
                                      const std::string& commandName) {
    const std::uint64_t runId = nextRunId_++;
    AsyncCommand command;
    command.name = commandName;
    command.trigger = eng::Ref<CommandTrigger>(&trigger);
    command.triggerKey = &trigger;
    command.runId = runId;
    // Listed before the routine starts: it runs at once up to its first wait.
    commands_.push_back(std::move(command));
    auto entry = std::prev(commands_.end());
    byRun_.emplace(runId, entry);
    entry->coroutineEnum = mainBehaviour_.StartRoutine(
        Run(this, std::weak_ptr<void>(alive_), runId, std::move(callback), eng::Ref<CommandTrigger>(&trigger),
            delay, frequency, std::move(parameters), std::move(triggerEvent)));
    // Not started (the main component is inactive): the run will never call anything, but a
    // stop by name still reaches its command object, as for a finished run.
    if (!entry->coroutineEnum) OnRunFinished(runId);
}

void AsyncCommandsManager::OnRunFinished(std::uint64_t runId) {
    auto found = byRun_.find(runId);
    if (found == byRun_.end()) return;  // stopped from inside its own call
    Entries::iterator entry = found->second;
    entry->finished = true;
    FinishedKey key{entry->name, entry->triggerKey};
    auto previous = finished_.find(key);
    if (previous != finished_.end()) {
        // The older finished twin goes; this one takes its place as the one kept.
        auto older = byRun_.find(previous->second);
        if (older != byRun_.end()) {
            commands_.erase(older->second);
            byRun_.erase(older);
        }
        previous->second = runId;
    } else {
        finished_.emplace(std::move(key), runId);
    }
}

void AsyncCommandsManager::Forget(std::uint64_t runId) {
    auto found = byRun_.find(runId);
    if (found != byRun_.end()) Remove(found->second);
}

void AsyncCommandsManager::Remove(Entries::iterator entry) {
    if (entry->finished) finished_.erase(FinishedKey{entry->name, entry->triggerKey});
    byRun_.erase(entry->runId);
    commands_.erase(entry);
}

void AsyncCommandsManager::StopCommand(const std::string& commandName, bool isPrefix) {
    // Matches are gathered first: a command object's Stop() may schedule or stop runs.
    std::vector<std::uint64_t> matched;
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        if (Matches(it->name, commandName, isPrefix)) matched.push_back(it->runId);
    }
    for (std::uint64_t runId : matched) {
        auto found = byRun_.find(runId);
        if (found == byRun_.end()) continue;  // removed by an earlier Stop()
        const eng::Ref<CommandTrigger> trigger = found->second->trigger;
        const eng::RoutineHandle routine = found->second->coroutineEnum;
        Remove(found->second);
        if (CommandTrigger* object = trigger.get()) object->Stop();
        mainBehaviour_.StopRoutine(routine);
    }
}

void AsyncCommandsManager::StopAllCommands() {
    while (!commands_.empty()) {
        const eng::RoutineHandle routine = commands_.back().coroutineEnum;
        Remove(std::prev(commands_.end()));
        mainBehaviour_.StopRoutine(routine);
    }
}

}  // namespace game
