// A headless frame of the first level while the mammoth walks home: logic and physics, nothing
// drawn (no RenderSystem attached). Each run loads FunMammothIntro, lets the mammoth reach the
// lava, swipes the right cut (the swipe of the level's complete replay), waits until the way is
// clear, and then times every frame, one by one, until the mammoth stands on its final node.
// Counters: the median and the 99th percentile of a frame in microseconds (the target is a P99
// of 1 ms), and how many frames the walk took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelNode.h"

namespace {

// Frames before the swipe (the mammoth walks to the lava and waits) and the most a run waits
// for anything: a level that stops working ends the run instead of hanging it.
constexpr int SETTLE_FRAMES = 110;
constexpr int MAX_FRAMES = 60 * 60;

// The cut of the level's completing replay (tests/levels/package1/FunMammothIntro.json),
// counted from the frame after it is handed over: straight down through the middle of the
// ice block.
constexpr const char* RIGHT_CUT = R"({ "units": "world", "events": [
  { "frame": 1, "type": "down", "x": -4.6, "y": 5.5 },
  { "frame": 3, "type": "move", "x": -4.6, "y": 4.4 },
  { "frame": 5, "type": "move", "x": -4.6, "y": 3.3 },
  { "frame": 7, "type": "move", "x": -4.6, "y": 2.2 },
  { "frame": 9, "type": "move", "x": -4.6, "y": 1.1 },
  { "frame": 11, "type": "move", "x": -4.6, "y": 0.1 },
  { "frame": 12, "type": "up", "x": -4.6, "y": 0.1 } ] })";

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

bool AtFinalNode() {
    const game::MammothBehaviour* mammoth = eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    if (!mammoth) return false;
    for (const game::TravelNode* node : eng::GameObject::FindObjectsOfType<game::TravelNode>()) {
        if (node->isFinalNode) return mammoth->transform().position().x == node->transform().position().x;
    }
    return false;
}

void BM_FunMammothIntroWalk(benchmark::State& state) {
    eng::Log::SetEcho(false);
    for (auto _ : state) {
        std::vector<double> micros;
        micros.reserve(MAX_FRAMES);
        {
            eng::Runtime runtime;
            runtime.UseVirtualClock();
            eng::Engine::InstallSystems(runtime, "");
            eng::SceneManager::LoadScene("FunMammothIntro");
            runtime.RunFrames(SETTLE_FRAMES);
            eng::InputSystem::Of(runtime).Play(eng::Replay::Parse(RIGHT_CUT, "level_bench right cut"));
            for (int i = 0;
                 i < MAX_FRAMES && !eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>().empty();
                 ++i)
                runtime.RunFrame();
            for (int i = 0; i < MAX_FRAMES && !AtFinalNode(); ++i) {
                const auto start = std::chrono::steady_clock::now();
                runtime.RunFrame();
                const auto end = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
            if (!AtFinalNode()) state.SkipWithError("the mammoth never reached its final node");
        }
        double total = 0.0;
        for (double m : micros)
            total += m;
        state.SetIterationTime(total / 1e6 / static_cast<double>(std::max<std::size_t>(micros.size(), 1)));
        state.counters["median_us"] = Percentile(micros, 0.5);
        state.counters["p99_us"] = Percentile(micros, 0.99);
        state.counters["walk_frames"] = static_cast<double>(micros.size());
    }
}

// No sound card on a benchmark machine; SDL's dummy driver keeps audio quiet and fast.
const bool registered = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("BM_FunMammothIntroWalk", BM_FunMammothIntroWalk)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
