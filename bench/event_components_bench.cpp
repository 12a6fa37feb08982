// The event components, headless: what N objects carrying events cost as they are made and
// as their scene goes (each listens for its scene's unloading, so a level's teardown is
// timed too), and the raise of a collision's list through the component. "per_object" is
// the time per object made and torn down.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/GameObjectEventBehaviour.h"
#include "game/scripting/MainBehaviour.h"
#include "game/scripting/ScriptableCommand.h"

namespace {

class IdleTrigger : public game::CommandTrigger {
  public:
    void PreTrigger(const game::EventParameters&, const game::TriggerEvent&) override {}
    void Trigger(const game::EventParameters&, const game::TriggerEvent&) override { ++calls; }
    bool ForceAsync() const override { return false; }
    bool AvoidFrequency() const override { return false; }
    void Stop() override {}
    long calls = 0;
};

std::shared_ptr<game::ScriptableCommand> Command(std::shared_ptr<IdleTrigger> trigger) {
    game::ScriptableCommandDef def;
    def.trigger = std::move(trigger);
    def.triggerOnce = false;
    return std::make_shared<game::ScriptableCommand>(std::move(def));
}

// N objects with a destroy command each, started, then all destroyed at once as a scene's
// teardown does: the command must not run.
void BM_ObjectsWithEventsMadeAndTornDown(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto trigger = std::make_shared<IdleTrigger>();
    for (auto _ : state) {
        std::vector<eng::GameObject*> made;
        made.reserve(static_cast<std::size_t>(objects));
        for (int i = 0; i < objects; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Rock");
            go->AddComponent<game::GameObjectEventBehaviour>()->events.OnDestroy().AddCommand(
                Command(trigger));
            made.push_back(go);
        }
        runtime.RunFrame();
        for (eng::GameObject* go : made)
            go->GetComponent<game::GameObjectEventBehaviour>()->OnApplicationQuit();
        for (eng::GameObject* go : made)
            eng::Object::DestroyImmediate(go);
    }
    if (trigger->calls != 0) state.SkipWithError("a destroy command ran in teardown");
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(objects) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::Log::SetEcho(true);
}
BENCHMARK(BM_ObjectsWithEventsMadeAndTornDown)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One contact raising an object's collision list of one command.
void BM_CollisionRaise(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    game::PMMainServices::mainBehaviour =
        eng::GameObject::Create("Level")->AddComponent<game::MainBehaviour>();
    auto trigger = std::make_shared<IdleTrigger>();
    auto* events = eng::GameObject::Create("Crate")->AddComponent<game::GameObjectEventBehaviour>();
    events->events.OnCollision().AddCommand(Command(trigger));
    runtime.RunFrame();
    const eng::Collision2D contact;
    for (auto _ : state)
        events->OnCollisionEnter2D(contact);
    benchmark::DoNotOptimize(trigger->calls);
    game::PMMainServices::mainBehaviour = nullptr;
    eng::Log::SetEcho(true);
}
BENCHMARK(BM_CollisionRaise);

}  // namespace
