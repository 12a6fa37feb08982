// Level scripts, headless. Raising an event: N commands whose checker refuses, commands
// that run at once (a stop command naming no run), commands handed to the scheduler;
// "per_command" is the time per command of the raise. The level's scheduler of delayed and
// repeating commands: the cost of a frame while N runs wait and none is due, of a frame in
// which 1,000 runs are due at once, and of a prefix stop of 100 runs among 10,000.
// "per_run" is the time per listed or due run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/EventManager.h"
#include "game/scripting/MainBehaviour.h"
#include "game/scripting/ResizeEventConditionChecker.h"
#include "game/scripting/ScriptableCommand.h"
#include "game/scripting/StopCommandCommand.h"

namespace {

// A command object doing nothing: only the scheduler is timed.
class IdleTrigger : public game::CommandTrigger {
  public:
    void PreTrigger(const game::EventParameters&, const game::TriggerEvent&) override {}
    void Trigger(const game::EventParameters&, const game::TriggerEvent&) override { ++calls; }
    bool ForceAsync() const override { return false; }
    bool AvoidFrequency() const override { return false; }
    void Stop() override {}
    long calls = 0;
};

struct Level {
    Level() {
        eng::Log::SetEcho(false);
        runtime.UseVirtualClock(1.0 / 60.0);
        main = eng::GameObject::Create("Level")->AddComponent<game::MainBehaviour>();
    }
    ~Level() { eng::Log::SetEcho(true); }

    void Schedule(float delay, float frequency, const std::string& name) {
        main->CallCommandAsync(
            [this](const game::EventParameters& p, const game::TriggerEvent& e) { trigger.Trigger(p, e); },
            trigger, delay, frequency, nullptr, {}, name);
    }

    eng::Runtime runtime;
    game::MainBehaviour* main = nullptr;
    IdleTrigger trigger;
};

constexpr float kFarAway = 1.0e6f;  // seconds: never due while timed

// An event of `count` definitions of `trigger` that stay on it (not "once").
std::shared_ptr<game::EventManager> EventOf(const std::shared_ptr<game::CommandTrigger>& trigger, int count,
                                            float delay = 0.0f) {
    auto event = std::make_shared<game::EventManager>();
    for (int i = 0; i < count; ++i) {
        game::ScriptableCommandDef def;
        def.trigger = trigger;
        def.triggerOnce = false;
        def.delay = delay;
        def.commandName = "command_" + std::to_string(i);
        event->AddCommand(std::make_shared<game::ScriptableCommand>(std::move(def)));
    }
    return event;
}

benchmark::Counter PerCommand(const benchmark::State& state, int commands) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * commands,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A resize event whose factor no command accepts: each command's checker compares and says no.
void BM_RaiseRefusedCommands(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Level level;
    auto checker = std::make_shared<game::ResizeEventConditionChecker>();
    checker->executeIfEqual = {0.5f};
    auto trigger = std::make_shared<IdleTrigger>();
    trigger->conditionChecker = checker;
    auto event = EventOf(trigger, count);
    const game::EventParameters parameters = std::make_shared<const game::EventParameterMap>(
        game::EventParameterMap{{"factor", game::EventParameter(0.25f)}});
    for (auto _ : state)
        event->Trigger(parameters);
    if (trigger->calls != 0) state.SkipWithError("a command ran");
    state.counters["per_command"] = PerCommand(state, count);
}
BENCHMARK(BM_RaiseRefusedCommands)->Arg(1)->Arg(10)->Arg(100);

// Commands that run during the raise: stop commands naming no run, with ten runs waiting.
void BM_RaiseImmediateStopCommands(benchmark::State& state) {
    const int count = 100;
    Level level;
    for (int i = 0; i < 10; ++i)
        level.Schedule(kFarAway, 1.0f, "blink_" + std::to_string(i));
    auto stop = std::make_shared<game::StopCommandCommand>();
    stop->nameOfCommandToStop = "nothing";
    auto event = EventOf(stop, count);
    for (auto _ : state)
        event->Trigger(nullptr);
    if (level.main->asyncCommands()->commandsList().size() != 10) state.SkipWithError("a run was stopped");
    state.counters["per_command"] = PerCommand(state, count);
}
BENCHMARK(BM_RaiseImmediateStopCommands)->Unit(benchmark::kMicrosecond);

// Commands with a delay: each is handed to the level's scheduler (its run listed and its
// routine started). The runs are cleared between raises, untimed.
void BM_RaiseScheduledCommands(benchmark::State& state) {
    const int count = 100;
    Level level;
    auto trigger = std::make_shared<IdleTrigger>();
    auto event = EventOf(trigger, count, kFarAway);
    for (auto _ : state) {
        event->Trigger(nullptr);
        state.PauseTiming();
        level.main->asyncCommands()->StopAllCommands();
        state.ResumeTiming();
    }
    state.counters["per_command"] = PerCommand(state, count);
}
BENCHMARK(BM_RaiseScheduledCommands)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNoRunDue(benchmark::State& state) {
    const auto runs = static_cast<int>(state.range(0));
    Level level;
    for (int i = 0; i < runs; ++i)
        level.Schedule(kFarAway, 1.0f, "wait_" + std::to_string(i));
    level.runtime.RunFrame();
    for (auto _ : state)
        level.runtime.RunFrame();
    if (level.trigger.calls != 0) state.SkipWithError("a run was due");
    state.counters["per_run"] = benchmark::Counter(static_cast<double>(state.iterations()) * runs,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithNoRunDue)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAllRunsDue(benchmark::State& state) {
    const int runs = 1000;
    Level level;
    std::vector<std::string> names;
    for (int i = 0; i < runs; ++i)
        names.push_back("due_" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        level.main->asyncCommands()->StopAllCommands();
        for (const std::string& name : names)
            level.Schedule(0.0f, 0.0f, name);
        state.ResumeTiming();
        level.runtime.RunFrame();
    }
    if (level.trigger.calls != static_cast<long>(state.iterations()) * runs)
        state.SkipWithError("runs missed");
    state.counters["per_run"] = benchmark::Counter(static_cast<double>(state.iterations()) * runs,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithAllRunsDue)->Unit(benchmark::kMicrosecond);

void BM_PrefixStopOf100Among10000(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 9900; ++i)
        level.Schedule(kFarAway, 1.0f, "other_" + std::to_string(i));
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back("blink_" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& name : names)
            level.Schedule(kFarAway, 1.0f, name);
        state.ResumeTiming();
        level.main->StopCommand("blink", true);
    }
    if (level.main->asyncCommands()->commandsList().size() != 9900) state.SkipWithError("wrong runs stopped");
}
BENCHMARK(BM_PrefixStopOf100Among10000)->Unit(benchmark::kMicrosecond);

}  // namespace
