// What a block costs when its fraction changes: the polygon resize (mesh, UVs, collider path
// and outline objects rebuilt) and the fraction display's rebuild (digits laid out, fitted
// inside the shape), and a frame of a shelf of resting blocks, ice or addition blocks (whose
// textures breathe every frame). Build the release preset to measure.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Instantiate.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/FractionRender.h"
#include "game/input/MouseInputManager.h"
#include "game/shapes/PolygonRendererBehaviour.h"

namespace {

struct BlockRun {
    BlockRun(bool jagged) {
        runtime.UseVirtualClock();
        // A block asks the scene's input manager for the pointer every frame, as in a level.
        eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
        block = eng::InstantiateTemplate("blocks/IceBlock");
        poly = block->GetComponentInChildren<game::PolygonRendererBehaviour>(true);
        poly->jaggedEdges = jagged;
        render = block->GetComponentInChildren<game::FractionRender>(true);
        runtime.RunFrames(2);
    }
    eng::Runtime runtime;
    eng::GameObject* block = nullptr;
    game::PolygonRendererBehaviour* poly = nullptr;
    game::FractionRender* render = nullptr;
};

void BM_ResizeBlock(benchmark::State& state) {
    BlockRun run(state.range(0) != 0);
    bool small = false;
    for (auto _ : state) {
        run.poly->Resize(small ? 0.25 : 0.5);
        small = !small;
        // Destroyed outline objects are reclaimed at the end of a frame, as in the game.
        state.PauseTiming();
        run.runtime.RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResizeBlock)->Arg(0)->Arg(1)->ArgNames({"jagged"});

void BM_FractionDisplayInit(benchmark::State& state) {
    BlockRun run(false);
    for (auto _ : state)
        run.render->Init();
}
BENCHMARK(BM_FractionDisplayInit);

// 30 blocks of 1/4 resting side by side on a floor, settled: the frame's logic and physics.
void BM_RestingBlocksFrame(benchmark::State& state) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    eng::GameObject* floor = eng::GameObject::Create("Floor");
    floor->transform().localPosition = {0.0f, -0.5f, 0.0f};
    floor->AddComponent<eng::BoxCollider2D>()->SetSize({200.0f, 1.0f});
    const char* kind = state.range(0) != 0 ? "blocks/AdditionBlock" : "blocks/IceBlock";
    for (int i = 0; i < 30; ++i) {
        eng::GameObject* block = eng::InstantiateTemplate(kind);
        block->transform().localPosition = {-75.0f + 5.0f * static_cast<float>(i), 1.0f, 0.0f};
        auto* fraction = block->GetComponent<game::FractionBehaviours>();
        game::FractionHolderDef def = fraction->MasterFractionHolderDef;
        def.num = 1;
        def.den = 4;
        fraction->InitFraction(def);
    }
    runtime.RunFrames(180);
    for (auto _ : state)
        runtime.RunFrame();
}
BENCHMARK(BM_RestingBlocksFrame)->Arg(0)->Arg(1)->ArgNames({"addition"})->Unit(benchmark::kMicrosecond);

}  // namespace
