// What tweens, the preference store and the clip reader cost a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Resources.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame's tween pass with N running move tweens (a busy level has a few dozen; the
// level-select wobble of every button, a few hundred).
void BM_TweenFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::GameObject* go = eng::GameObject::Create("block");
        eng::Tweens::MoveTo(*go, {10.0f, 5.0f, 0.0f},
                            eng::TweenArgs{}.Time(1.0f).Ease("easeInOutQuad").Loop(eng::LoopType::PingPong));
    }
    eng::TweenSystem& system = eng::TweenSystem::Of(runtime);
    for (auto _ : state)
        system.Animate();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_EaseEvaluate(benchmark::State& state) {
    float t = 0.0f;
    float sum = 0.0f;
    for (auto _ : state) {
        sum += eng::Ease::Evaluate(eng::EaseType::EaseOutElastic, t);
        t = t > 1.0f ? 0.0f : t + 0.001f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EaseEvaluate);

// A save of the saved game (a 20 KB JSON text) with the flush to disk: the cost the level
// navigation pays at each level change.
void BM_PreferenceSave(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("icefall-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    eng::PreferenceStore store(folder / "prefs.json");
    store.SetString("fractionsGame_GameState", std::string(20000, 'x'));
    for (auto _ : state) {
        if (!store.Save().ok()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreferenceSave)->Unit(benchmark::kMicrosecond);

void BM_PreferenceLoad(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("icefall-bench-prefs-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        eng::PreferenceStore store(folder / "prefs.json");
        store.SetString("fractionsGame_GameState", std::string(20000, 'x'));
        (void)store.Save();
    }
    for (auto _ : state) {
        eng::PreferenceStore store(folder / "prefs.json");
        benchmark::DoNotOptimize(store.GetString("fractionsGame_GameState").size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreferenceLoad)->Unit(benchmark::kMicrosecond);

// Reading a clip's length from its file (no device): the main theme, the largest sound.
void BM_ClipLength(benchmark::State& state) {
    const auto file = eng::Resources::Find("sounds/main_theme.wav");
    if (!file) {
        state.SkipWithError("no assets/sounds/main_theme.wav");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::AudioClip::FromFile(*file)->length());
}
BENCHMARK(BM_ClipLength)->Unit(benchmark::kMicrosecond);

}  // namespace
