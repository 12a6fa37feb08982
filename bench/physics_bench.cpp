// 200 dynamic boxes on a floor, stepped at 1/60 s through our wrapper (a Runtime with
// Rigidbody2D and BoxCollider2D objects; each step syncs transforms, steps Box2D and
// dispatches contacts) and through a bare Box2D world built the same way: the two
// simulations come out bit-identical, so the difference is the wrapper's own cost.
// Ours / raw is the ratio of the DropAndSettle times; the target is at most 1.15.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PolygonValidator.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kBoxes = 200;
constexpr int kColumns = 20;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettleSteps = 180;

float BoxX(int i) {
    return -10.0f + static_cast<float>(i % kColumns) * 1.05f;
}
float BoxY(int i) {
    return 0.5f + static_cast<float>(i / kColumns) * 1.02f;
}

struct OurWorld {
    eng::Runtime runtime;
    eng::Physics2D* physics = nullptr;
    OurWorld() {
        runtime.UseVirtualClock();
        physics = &eng::Physics2D::Of(runtime);
        eng::GameObject* floor = eng::GameObject::Create("Floor");
        floor->transform().localPosition = {0.0f, -0.5f, 0.0f};
        floor->AddComponent<eng::BoxCollider2D>()->SetSize({60.0f, 1.0f});
        for (int i = 0; i < kBoxes; ++i) {
            eng::GameObject* box = eng::GameObject::Create("Box");
            box->transform().localPosition = {BoxX(i), BoxY(i), 0.0f};
            box->AddComponent<eng::Rigidbody2D>();
            box->AddComponent<eng::BoxCollider2D>();
        }
    }
    void Step() {
        physics->FixedStep(kStep);
        physics->DispatchContacts();
    }
};

struct RawWorld {
    b2World world{b2Vec2(0.0f, eng::Physics2D::GRAVITY)};
    RawWorld() {
        b2BodyDef fd;
        fd.position.Set(0.0f, -0.5f);
        const b2Vec2 floorCorners[4] = {{-30.0f, -0.5f}, {30.0f, -0.5f}, {30.0f, 0.5f}, {-30.0f, 0.5f}};
        b2PolygonShape floorShape;
        floorShape.Set(floorCorners, 4);
        b2FixtureDef floorDef;
        floorDef.shape = &floorShape;
        floorDef.friction = 0.4f;
        world.CreateBody(&fd)->CreateFixture(&floorDef);
        for (int i = 0; i < kBoxes; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(BoxX(i), BoxY(i));
            bd.angularDamping = 0.05f;
            // The outline a BoxCollider2D hands Box2D, in the same order.
            const b2Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            b2PolygonShape shape;
            shape.Set(corners, 4);
            b2FixtureDef def;
            def.shape = &shape;
            def.density = 1.0f;
            def.friction = 0.4f;
            world.CreateBody(&bd)->CreateFixture(&def);
        }
    }
    void Step() {
        world.Step(kStep, eng::Physics2D::VELOCITY_ITERATIONS, eng::Physics2D::POSITION_ITERATIONS);
    }
};

// A fresh world each batch (built untimed); the boxes drop, slump and settle over 180
// steps (3 s), all timed: the solver does the work a level does when blocks fall.
template <class World>
void DropAndSettle(benchmark::State& state) {
    eng::Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>();
        state.ResumeTiming();
        for (int i = 0; i < kSettleSteps; ++i)
            w->Step();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSettleSteps);
}

// The same boxes once all are asleep: what each step costs beyond Box2D's own near-zero
// work (checking every transform for moves by code or tweens).
template <class World>
void Resting(benchmark::State& state) {
    eng::Log::SetEcho(false);
    World w;
    for (int i = 0; i < 2 * kSettleSteps; ++i)
        w.Step();
    for (auto _ : state)
        w.Step();
}

void BM_Physics_Ours_DropAndSettle(benchmark::State& state) {
    DropAndSettle<OurWorld>(state);
}
void BM_Physics_Raw_DropAndSettle(benchmark::State& state) {
    DropAndSettle<RawWorld>(state);
}
void BM_Physics_Ours_RestingStep(benchmark::State& state) {
    Resting<OurWorld>(state);
}
void BM_Physics_Raw_RestingStep(benchmark::State& state) {
    Resting<RawWorld>(state);
}

// A whole frame through the runtime (updates of 201 objects included), for reference.
void BM_Physics_OursFullFrame_200Boxes(benchmark::State& state) {
    eng::Log::SetEcho(false);
    OurWorld w;
    for (int i = 0; i < kSettleSteps; ++i)
        w.runtime.RunFrame();
    for (auto _ : state)
        w.runtime.RunFrame();
}

// The longest path a collider builds (PhysicsLimits::MAX_PATH_POINTS) as a comb: concave
// all along, the worst case of the ear clipping that splits it, so the bound's cost.
void BM_Physics_DecomposeLongestComb(benchmark::State& state) {
    std::vector<eng::Vector2> comb;
    const int teeth = eng::PhysicsLimits::MAX_PATH_POINTS / 2 - 1;
    for (int i = 0; i < teeth; ++i) {
        const float x = static_cast<float>(i);
        comb.push_back({x, 0.0f});
        comb.push_back({x + 0.5f, i % 2 == 0 ? 3.0f : 2.0f});
    }
    comb.push_back({static_cast<float>(teeth), 0.0f});
    comb.push_back({static_cast<float>(teeth), -1.0f});
    comb.push_back({0.0f, -1.0f});
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::PolygonValidator::Decompose(comb));
    state.counters["points"] = static_cast<double>(comb.size());
}

}  // namespace

BENCHMARK(BM_Physics_DecomposeLongestComb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Physics_Ours_DropAndSettle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Physics_Raw_DropAndSettle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Physics_Ours_RestingStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics_Raw_RestingStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics_OursFullFrame_200Boxes)->Unit(benchmark::kMicrosecond);
