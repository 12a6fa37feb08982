// The cost of drawing a busy level: 200 polygon meshes (blocks), 100 sprites and 20 lines.
// BuildDrawList is the CPU side alone (collect, project, sort, batch); FullFrame adds SDL's
// software renderer filling a 1280 x 720 target, as headless runs do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// An octagon of radius r, clockwise, with uv = local position (world-anchored look).
std::shared_ptr<eng::Mesh> Octagon(float r) {
    std::vector<eng::Vector3> v;
    std::vector<eng::Vector2> uv;
    for (int i = 0; i < 8; ++i) {
        const float a = -static_cast<float>(i) * 3.14159265f / 4.0f;
        v.push_back({r * std::cos(a), r * std::sin(a), 0.0f});
        uv.push_back({v.back().x, v.back().y});
    }
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->SetVertices(v);
    std::vector<int> tris;
    for (int i = 1; i + 1 < 8; ++i)
        tris.insert(tris.end(), {0, i, i + 1});
    mesh->SetTriangles(tris);
    mesh->SetUV(uv);
    return mesh;
}

// The scene: blocks share the ice and lava materials (two orders), sprites come in three
// kinds with an order each, and the lines share the dashed material.
struct BusyLevel {
    BusyLevel() {
        runtime.UseVirtualClock();
        renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(kWidth, kHeight));
        eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform().localPosition = {0, 0, -10};
        camera = camGo->AddComponent<eng::Camera>();
        camera->fieldOfView = 80.9f;  // the game's framing: about 30 units across at 16:9

        auto ice = eng::Material::Load("materials/demo/Ice");
        auto lava = std::make_shared<eng::Material>("Lava");
        lava->color = {1.0f, 0.48f, 0.18f, 1.0f};
        auto dash = eng::Material::Load("materials/demo/DashedLine");
        for (int i = 0; i < 200; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Block");
            go->transform().localPosition = {-14.0f + static_cast<float>(i % 20) * 1.45f,
                                             -7.5f + static_cast<float>(i / 20) * 1.6f, 0.0f};
            go->transform().localRotation = static_cast<float>(i * 17 % 90);
            go->AddComponent<eng::MeshFilter>()->SetMesh(Octagon(0.6f));
            auto* r = go->AddComponent<eng::MeshRenderer>();
            const bool isLava = i % 4 == 0;
            r->SetSharedMaterial(isLava ? lava : ice);
            r->sortingOrder = isLava ? 1 : 0;
        }
        const char* kinds[] = {"sprites/demo/ball", "sprites/demo/pine", "sprites/demo/spark"};
        for (int i = 0; i < 100; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Prop");
            go->transform().localPosition = {-14.0f + static_cast<float>(i % 25) * 1.15f,
                                             -7.0f + static_cast<float>(i / 25) * 4.0f, 0.0f};
            auto* s = go->AddComponent<eng::SpriteRenderer>();
            s->sprite = eng::Sprite::Load(kinds[i % 3]);
            s->sortingOrder = 2 + i % 3;
        }
        for (int i = 0; i < 20; ++i) {
            auto* line = eng::GameObject::Create("SliceLine")->AddComponent<eng::LineRenderer>();
            const float y = -8.0f + static_cast<float>(i) * 0.8f;
            line->SetPositions({{-14, y, 0}, {0, y + 1.5f, 0}, {14, y, 0}});
            line->SetSharedMaterial(dash);
            line->textureMode = eng::LineTextureMode::Tile;
            line->SetSortingLayerName("Foreground");
        }
        runtime.RunFrame();  // rasterise the sprites once, upload the textures
    }
    eng::Runtime runtime;
    eng::RenderSystem* renderer = nullptr;
    eng::Camera* camera = nullptr;
};

void BM_BuildDrawList(benchmark::State& state) {
    BusyLevel level;
    eng::DrawList list;
    for (auto _ : state) {
        eng::RenderSystem::BuildDrawList(*level.camera, kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["items"] = static_cast<double>(list.itemCount());
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_FullFrameSoftware1280x720(benchmark::State& state) {
    BusyLevel level;
    for (auto _ : state)
        level.renderer->DrawFrame();
    state.counters["RenderGeometry calls"] = level.renderer->geometryCalls();
    state.counters["triangles"] = static_cast<double>(level.renderer->trianglesDrawn());
}
BENCHMARK(BM_FullFrameSoftware1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same level with the camera turned away to empty sky: every renderer lies outside the
// view, so this is the cost of deciding that (culled by bounds before any vertex work).
void BM_BuildDrawListAllOutOfView(benchmark::State& state) {
    BusyLevel level;
    level.camera->transform().localPosition = {200.0f, 200.0f, -10.0f};
    eng::DrawList list;
    for (auto _ : state) {
        eng::RenderSystem::BuildDrawList(*level.camera, kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["items"] = static_cast<double>(list.itemCount());
}
BENCHMARK(BM_BuildDrawListAllOutOfView)->Unit(benchmark::kMicrosecond);

}  // namespace
