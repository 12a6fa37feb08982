// A whole frame of logic and physics for each shipped scene, headless and drawing nothing
// (no RenderSystem attached), and for the block gallery copied N times side by side, which
// shows whether the cost grows with the work or faster. Each run loads the scene and times
// 600 frames one by one: the counters are the median and the 99th percentile of a frame in
// microseconds, and the number of live objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int FRAMES = 600;
// The gallery is 28 units wide (its ground); copies stand 30 units apart.
constexpr double COPY_SPACING = 30.0;

// A copy of the shipped assets with the generated gallery scenes added, for the life of
// the program; the shipped folder itself is never written.
class GeneratedAssets {
  public:
    GeneratedAssets() {
        namespace fs = std::filesystem;
        shipped_ = eng::Resources::AssetRoot();
        root_ = fs::temp_directory_path() / ("icefall_level_frame_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(shipped_, root_, fs::copy_options::recursive);
    }
    ~GeneratedAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    GeneratedAssets(const GeneratedAssets&) = delete;
    GeneratedAssets& operator=(const GeneratedAssets&) = delete;

    static GeneratedAssets& Get() {
        static GeneratedAssets assets;
        return assets;
    }

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& shipped() const { return shipped_; }

    // "BlockGallery_xN": everything of the gallery but its camera and its managers, N times
    // along x, with one camera and one set of managers.
    std::string GalleryCopies(int copies) {
        const std::string name = "BlockGallery_x" + std::to_string(copies);
        const auto path = root_ / "scenes" / (name + ".json");
        if (std::filesystem::exists(path)) return name;
        std::ifstream in(shipped_ / "scenes" / "BlockGallery.json");
        const nlohmann::json gallery = nlohmann::json::parse(in);
        nlohmann::json out = gallery;
        out["objects"] = nlohmann::json::array();
        for (const auto& object : gallery["objects"]) {
            const std::string objectName = object.value("name", "");
            if (objectName == "Main Camera" || objectName == "Managers") out["objects"].push_back(object);
        }
        for (int k = 0; k < copies; ++k) {
            for (const auto& object : gallery["objects"]) {
                const std::string objectName = object.value("name", "");
                if (objectName == "Main Camera" || objectName == "Managers") continue;
                nlohmann::json copy = object;
                nlohmann::json& position = copy["transform"]["position"];
                if (!position.is_array()) position = nlohmann::json::array({0.0, 0.0, 0.0});
                position[0] = position[0].get<double>() + COPY_SPACING * k;
                out["objects"].push_back(std::move(copy));
            }
        }
        std::ofstream(path) << out.dump();
        return name;
    }

  private:
    std::filesystem::path shipped_;
    std::filesystem::path root_;
};

double Percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

void RunScene(benchmark::State& state, const std::string& scene) {
    eng::Log::SetEcho(false);
    eng::Resources::SetAssetRoot(GeneratedAssets::Get().root());
    for (auto _ : state) {
        std::vector<double> micros;
        micros.reserve(FRAMES);
        std::size_t objects = 0;
        std::size_t updateList = 0;
        std::size_t bodies = 0;
        std::size_t awake = 0;
        {
            eng::Runtime runtime;
            runtime.UseVirtualClock();
            eng::Engine::InstallSystems(runtime, "");
            eng::SceneManager::LoadScene(scene);
            for (int i = 0; i < FRAMES; ++i) {
                const auto start = std::chrono::steady_clock::now();
                runtime.RunFrame();
                const auto end = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
            for (const auto* go : runtime.objects())
                objects += go ? 1 : 0;
            updateList = runtime.updateListSize();
            for (const eng::Rigidbody2D* body : eng::Physics2D::Of(runtime).bodies()) {
                ++bodies;
                awake += body->IsAwake() ? 1 : 0;
            }
        }
        double total = 0.0;
        for (double m : micros)
            total += m;
        state.SetIterationTime(total / 1e6 / FRAMES);
        state.counters["median_us"] = Percentile(micros, 0.5);
        state.counters["p99_us"] = Percentile(micros, 0.99);
        state.counters["objects"] = static_cast<double>(objects);
        state.counters["update_list"] = static_cast<double>(updateList);
        state.counters["bodies"] = static_cast<double>(bodies);
        state.counters["awake"] = static_cast<double>(awake);
    }
}

void BM_ShippedScene(benchmark::State& state, std::string scene) {
    RunScene(state, scene);
}

void BM_GalleryCopies(benchmark::State& state) {
    RunScene(state, GeneratedAssets::Get().GalleryCopies(static_cast<int>(state.range(0))));
}

// Registered at start-up from the scenes folder, so a new shipped scene is measured too.
const bool registered = [] {
    // No sound card on a benchmark machine; SDL's dummy driver keeps audio quiet and fast.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(eng::Resources::AssetRoot() / "scenes")) {
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    }
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& scene : scenes) {
        benchmark::RegisterBenchmark(("BM_ShippedScene/" + scene).c_str(), BM_ShippedScene, scene)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_GalleryCopies", BM_GalleryCopies)
        ->Arg(1)
        ->Arg(10)
        ->Arg(30)
        ->Arg(100)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
