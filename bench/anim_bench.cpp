// Animators: a frame of many bobbing rigs (the shipped demo controller: a looping clip
// with a position and a rotation curve and an event), and reading a controller with its
// clips from disk. On the virtual clock, with the log kept quiet.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace {

// Receives the idle clip's "Step" event.
class Stepper : public eng::Behaviour {
  public:
    int steps = 0;
    void Step() { ++steps; }
};

void Register() {
    static const bool once = [] {
        eng::TypeRegistry::Register<Stepper, eng::Behaviour>(
            "AnimBenchStepper", [](eng::TypeBuilder<Stepper>& t) { t.Method("Step", &Stepper::Step); });
        eng::Log::SetEcho(false);
        return true;
    }();
    (void)once;
}

void BM_FrameOfAnimators(benchmark::State& state) {
    Register();
    eng::Runtime runtime;
    const auto controller = eng::AnimatorController::Load("animations/demo/BobController");
    for (int i = 0; i < state.range(0); ++i) {
        eng::GameObject* rig = eng::GameObject::Create("Bobber");
        rig->AddComponent<Stepper>();
        eng::GameObject* body = eng::GameObject::Create("Body");
        body->transform().SetParent(&rig->transform(), false);
        eng::GameObject* head = eng::GameObject::Create("Head");
        head->transform().SetParent(&body->transform(), false);
        rig->AddComponent<eng::Animator>()->SetController(controller);
    }
    runtime.RunFrame();
    for (auto _ : state)
        runtime.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfAnimators)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadControllerWithClips(benchmark::State& state) {
    Register();
    for (auto _ : state) {
        eng::AnimatorController::ClearCache();
        eng::AnimationClip::ClearCache();
        benchmark::DoNotOptimize(eng::AnimatorController::Load("animations/demo/BobController"));
    }
}
BENCHMARK(BM_LoadControllerWithClips)->Unit(benchmark::kMicrosecond);

}  // namespace
