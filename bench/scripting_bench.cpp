// The level's scheduler of delayed and repeating commands, headless: the cost of a frame
// while N runs wait and none is due, of a frame in which 1,000 runs are due at once, and of
// a prefix stop of 100 runs among 10,000. "per_run" is the time per listed or due run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/MainBehaviour.h"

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
