// What the mammoth's way costs: the clear-way test along a chain of nodes with informant areas
// among resting blocks (run four times a second while it waits, every frame while it walks),
// and a whole frame (logic and physics, no drawing) while it walks such a chain. Build the
// release preset to measure.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "game/blocks/BlockBehaviour.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelNode.h"
#include "game/traveler/TravelNodeInformantBehaviour.h"

namespace {

// Nodes every 10 units from x = 0, each with a 6-unit informant before it, and `blocks` 1 x 1
// blocks resting on the floor behind the start (they overlap no area) plus one in each
// informant past the last node's reach of the test.
struct Way {
    explicit Way(int nodes, int blocks) {
        runtime.UseVirtualClock();
        eng::Physics2D::Of(runtime);
        eng::TweenSystem::Of(runtime);
        eng::GameObject* floor = eng::GameObject::Create("Floor");
        floor->transform().localPosition = {0.0f, -0.5f, 0.0f};
        floor->AddComponent<eng::BoxCollider2D>()->SetSize({100000.0f, 1.0f});
        for (int i = 0; i < nodes; ++i) {
            const float x = 10.0f * static_cast<float>(i);
            eng::GameObject* area = eng::GameObject::Create("Informant" + std::to_string(i));
            area->transform().localPosition = {x - 3.0f, 1.0f, 0.0f};
            auto* box = area->AddComponent<eng::BoxCollider2D>();
            box->SetSize({6.0f, 2.0f});
            box->SetIsTrigger(true);
            area->AddComponent<game::TravelNodeInformantBehaviour>();
            eng::GameObject* go = eng::GameObject::Create("Node" + std::to_string(i));
            go->transform().localPosition = {x, 1.0f, 0.0f};
            auto* node = go->AddComponent<game::TravelNode>();
            node->nodeId = i;
            node->backInformant = area;
            if (i == 1) first = node;
        }
        for (int i = 0; i < blocks; ++i) {
            eng::GameObject* block = eng::GameObject::Create("IceBlock");
            block->transform().localPosition = {-5.0f - 2.0f * static_cast<float>(i), 0.5f, 0.0f};
            block->AddComponent<eng::Rigidbody2D>();
            block->AddComponent<eng::BoxCollider2D>()->SetSize({1.0f, 1.0f});
            block->AddComponent<game::BlockBehaviour>()->computeMassBasedOnDensity = false;
        }
        traveler = eng::GameObject::Create(game::MammothBehaviour::TRAVELER_OBJECT_NAME);
        traveler->SetActive(false);
        traveler->transform().localPosition = {0.0f, 1.0f, 0.0f};
        traveler->AddComponent<eng::Rigidbody2D>()->SetGravityScale(0.0f);
        traveler->AddComponent<eng::BoxCollider2D>()->SetSize({1.0f, 1.0f});
        // The base states and their triggers, as the mammoth's controller has them.
        traveler->AddComponent<eng::Animator>()->controller = eng::AnimatorController::FromJson(
            nlohmann::json::parse(R"({"parameters": [{"name": "GotoIdleState", "type": "trigger"},
                                                     {"name": "GotoMoveState", "type": "trigger"}],
                                      "states": [{"name": "Idle"}, {"name": "Move"}],
                                      "anyState": [{"to": "Idle", "trigger": "GotoIdleState"},
                                                   {"to": "Move", "trigger": "GotoMoveState"}]})"),
            "animations/bench/Mammoth");
        mammoth = traveler->AddComponent<game::MammothBehaviour>();
        // Slow enough that a long run never reaches the end of the way.
        mammoth->travelerEntityDef.speed = 0.3f;
        traveler->SetActive(true);
        runtime.RunFrames(60);
    }
    eng::Runtime runtime;
    game::TravelNode* first = nullptr;
    eng::GameObject* traveler = nullptr;
    game::MammothBehaviour* mammoth = nullptr;
};

void BM_PathToNextNodeIsClear(benchmark::State& state) {
    Way way(static_cast<int>(state.range(0)), 30);
    const eng::Transform& from = way.traveler->transform();
    for (auto _ : state)
        benchmark::DoNotOptimize(way.first->PathToNextNodeIsClear(from));
}
BENCHMARK(BM_PathToNextNodeIsClear)->Arg(4)->Arg(16)->ArgNames({"nodes"});

void BM_WalkingFrame(benchmark::State& state) {
    Way way(16, 30);
    for (auto _ : state)
        way.runtime.RunFrame();
    state.counters["x"] = way.traveler->transform().position().x;
}
BENCHMARK(BM_WalkingFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
