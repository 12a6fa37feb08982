// What the game's sounds and scene utilities cost: the first play of a sound (each piece of
// a cut block reads its definitions again) and the deep child search the display uses.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/services/SoundFX.h"
#include "game/services/TransformExtensions.h"

namespace {

void BM_SoundFXFirstPlay(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto* speaker = eng::GameObject::Create("speaker")->AddComponent<eng::AudioSource>();
    for (auto _ : state) {
        game::SoundFX fx;
        fx.soundFXPrefab.path = "sounds/SliceEnd";
        fx.audioSource = speaker;
        fx.Play();
        benchmark::DoNotOptimize(fx.currentAudioClip);
    }
}
BENCHMARK(BM_SoundFXFirstPlay);

// A tree `depth` levels deep with `width` children at each level; the name searched for
// is missing, so every object is visited.
void BM_FindDeepChildMiss(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    const auto width = static_cast<int>(state.range(0));
    const auto depth = static_cast<int>(state.range(1));
    eng::GameObject* root = eng::GameObject::Create("root");
    int objects = 1;
    auto grow = [&](auto& self, eng::GameObject* parent, int level) -> void {
        if (level == depth) return;
        for (int i = 0; i < width; ++i) {
            eng::GameObject* child = eng::GameObject::Create("slot" + std::to_string(i));
            child->transform().SetParent(&parent->transform(), false);
            ++objects;
            self(self, child, level + 1);
        }
    };
    grow(grow, root, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::TransformExtensions::FindDeepChild(&root->transform(), "missing"));
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FindDeepChildMiss)->Args({8, 2})->Args({4, 4});

}  // namespace
