// What the game's sounds, scene utilities and camera cost: the first play of a sound (each
// piece of a cut block reads its definitions again), the deep child search the display uses,
// framing a resized window again, and a frame drawn behind world 1's sky against one behind a
// plain clear colour.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/services/RenderToMainCamera.h"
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

// One resize of the window: the screen's notification, the viewport, the camera's field of
// view and two canvases' scaling, alternating between a 16:9 and a 19.5:9 size.
void BM_ResizeReframes(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Screen::SetSize(1280, 720);
    {
        eng::Runtime runtime;
        runtime.UseVirtualClock();
        eng::InstantiateTemplate("camera/MainCamera");
        for (int i = 0; i < 2; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Canvas");
            go->AddComponent<eng::Canvas>();
            go->AddComponent<eng::CanvasScaler>();
            go->AddComponent<game::RenderToMainCamera>();
        }
        runtime.RunFrame();
        bool wide = false;
        for (auto _ : state) {
            wide = !wide;
            eng::Screen::SetSize(wide ? 1560 : 1280, 720);
            benchmark::DoNotOptimize(eng::Camera::main()->fieldOfView);
        }
    }
    eng::Screen::SetSize(1280, 720);
}
BENCHMARK(BM_ResizeReframes);

// A frame of the shipped main camera and nothing else drawn into a software target: the
// sky's stretched texture (sky 1) against the camera's plain clear colour (sky 0), at 16:9
// and behind bars at 19.5:9.
void BM_FrameBehindTheSky(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const int width = static_cast<int>(state.range(0));
    {
        eng::Runtime runtime;
        runtime.UseVirtualClock();
        auto& renderer = runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(width, 720));
        eng::InstantiateTemplate("camera/MainCamera");
        runtime.RunFrames(2);
        if (state.range(1) == 0) eng::Camera::main()->clearFlags = eng::CameraClearFlags::SolidColor;
        for (auto _ : state)
            renderer.DrawFrame();
    }
    eng::Screen::SetSize(1280, 720);
}
BENCHMARK(BM_FrameBehindTheSky)
    ->Args({1280, 0})
    ->Args({1280, 1})
    ->Args({1560, 0})
    ->Args({1560, 1})
    ->ArgNames({"width", "sky"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
