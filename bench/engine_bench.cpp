// The engine core's costs: a frame of many objects, a clone of a block-sized hierarchy,
// loading a level-sized scene, and a log line. All on the virtual clock, with the log kept quiet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

class EmptyA : public eng::Behaviour {
  public:
    float speed = 1.0f;
    void Update() override {}
};
class EmptyB : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> other;
    void Update() override {}
};
class EmptyC : public eng::Behaviour {
  public:
    std::vector<int> numbers{1, 2, 3};
    std::string text = "block";
    void Update() override {}
};

void Register() {
    static const bool once = [] {
        eng::TypeRegistry::Register<EmptyA, eng::Behaviour>(
            "EmptyA", [](eng::TypeBuilder<EmptyA>& t) { t.Field("speed", &EmptyA::speed); });
        eng::TypeRegistry::Register<EmptyB, eng::Behaviour>(
            "EmptyB", [](eng::TypeBuilder<EmptyB>& t) { t.Field("other", &EmptyB::other); });
        eng::TypeRegistry::Register<EmptyC, eng::Behaviour>("EmptyC", [](eng::TypeBuilder<EmptyC>& t) {
            t.Field("numbers", &EmptyC::numbers).Field("text", &EmptyC::text);
        });
        eng::Log::SetEcho(false);
        return true;
    }();
    (void)once;
}

void BM_FrameOf1000ObjectsWith3Components(benchmark::State& state) {
    Register();
    eng::Runtime runtime;
    for (int i = 0; i < 1000; ++i) {
        eng::GameObject* go = eng::GameObject::Create("object");
        go->AddComponent<EmptyA>();
        go->AddComponent<EmptyB>();
        go->AddComponent<EmptyC>();
    }
    runtime.RunFrame();  // Start
    for (auto _ : state)
        runtime.RunFrame();
}
BENCHMARK(BM_FrameOf1000ObjectsWith3Components)->Unit(benchmark::kMicrosecond);

// A block-like hierarchy: a root with nine descendants, five components on each (the
// Transform and four behaviours), with references inside the hierarchy to remap.
void BM_Clone10ObjectHierarchyWith5Components(benchmark::State& state) {
    Register();
    eng::Runtime runtime;
    eng::GameObject* root = eng::GameObject::Create("block");
    std::vector<eng::GameObject*> all{root};
    for (int i = 1; i < 10; ++i) {
        eng::GameObject* go = eng::GameObject::Create("part" + std::to_string(i));
        go->transform().SetParent(&all[static_cast<std::size_t>(i / 3)]->transform(), false);
        all.push_back(go);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->AddComponent<EmptyA>();
        all[i]->AddComponent<EmptyB>()->other = all[(i + 1) % all.size()];
        all[i]->AddComponent<EmptyC>();
        all[i]->AddComponent<EmptyA>();
    }
    for (auto _ : state) {
        eng::GameObject* copy = eng::Instantiate(*root);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        eng::Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Clone10ObjectHierarchyWith5Components)->Unit(benchmark::kMicrosecond);

// 200 objects: 50 roots with three children each, two components apiece, references
// between siblings, half of them template instances.
std::string MakeScene() {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < 50; ++i) {
        if (i) s += ",";
        const std::string id = "o" + std::to_string(i);
        s += R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "transform": {"position": [1, 2, 0]},)";
        if (i % 2) s += R"("template": "bench/Block",)";
        s += R"("components": [{"type": "EmptyA", "speed": 2}, {"type": "EmptyB", "other": ")" +
             ("o" + std::to_string((i + 1) % 50)) + R"("}], "children": [)";
        for (int c = 0; c < 3; ++c) {
            if (c) s += ",";
            s +=
                R"({"name": "c)" + std::to_string(c) +
                R"(", "components": [{"type": "EmptyC", "text": "x", "numbers": [4, 5]}, {"type": "EmptyA"}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_Load200ObjectScene(benchmark::State& state) {
    Register();
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("icefall_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates" / "bench");
    std::ofstream(root / "scenes" / "Bench200.json") << MakeScene();
    std::ofstream(root / "templates" / "bench" / "Block.json")
        << R"({"name": "Block", "tag": "Block", "components": [{"type": "EmptyC"}]})";
    eng::Resources::SetAssetRoot(root);
    {
        eng::Runtime runtime;
        eng::SceneManager::LoadScene("Bench200");
        std::size_t objects = 0;
        for (const auto* go : runtime.objects())
            objects += go ? 1 : 0;
        state.counters["objects"] = static_cast<double>(objects);
        for (auto _ : state) {
            eng::SceneManager::LoadScene("Bench200");  // single: the previous copy is unloaded first
        }
    }
    eng::Resources::SetAssetRoot({});
    fs::remove_all(root);
}
BENCHMARK(BM_Load200ObjectScene)->Unit(benchmark::kMillisecond);

// One ordinary log line told to two subscribers (the crash reporter and the screen log in
// the game), echo off: what every line costs before any subscriber does its own work.
void BM_LogLineToTwoSubscribers(benchmark::State& state) {
    eng::Log::SetEcho(false);
    int told = 0;
    const int a = eng::Log::Subscribe([&told](const eng::LogLine&) { ++told; });
    const int b = eng::Log::Subscribe([&told](const eng::LogLine&) { ++told; });
    for (auto _ : state)
        eng::Log::Debug("The mammoth reached the end of its path");
    benchmark::DoNotOptimize(told);
    eng::Log::Unsubscribe(a);
    eng::Log::Unsubscribe(b);
}
BENCHMARK(BM_LogLineToTwoSubscribers)->Unit(benchmark::kNanosecond);

}  // namespace
