// Slice-line resolution, which runs every frame while a finger is down on a block, the
// rebuild of a block's snap points and pre-slicing lines after a resize, and a whole cut from
// the finger's release to the two pieces. Blocks of 4 and 16 vertices, area 16 (one unit).
// Build the release preset to measure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

// Under callgrind (--collect-atstart=no) only the timed part of a cut is counted; elsewhere
// the markers are a few no-op instructions.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ICEFALL_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define ICEFALL_CALLGRIND_TOGGLE() ((void)0)
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Instantiate.h"
#include "game/common/SerializableLine.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/MouseInputManager.h"
#include "game/shapes/PolygonRendererBehaviour.h"
#include "game/shapes/VertShape.h"
#include "game/shapes/VerticeHelper.h"
#include "game/slicing/ConverterToSnapPoints.h"
#include "game/slicing/SliceableBehaviour.h"
#include "game/slicing/SliceableBehaviourStrategies.h"

namespace {

using eng::Vector2;
using game::ConverterToSnapPoints;
using game::SerializableLine;
using game::SliceableBehaviourStrategies;
using game::VertShape;

// Regular polygon of n sides and area 16, clockwise as blocks store them.
std::vector<Vector2> RegularPolygon(int n) {
    const double pi = 3.14159265358979323846;
    const double radius = std::sqrt(2.0 * 16.0 / (n * std::sin(2.0 * pi / n)));
    std::vector<Vector2> points;
    for (int i = 0; i < n; ++i) {
        const double a = pi / n - i * (2.0 * pi / n);
        points.emplace_back(static_cast<float>(radius * std::cos(a)),
                            static_cast<float>(radius * std::sin(a)));
    }
    game::VerticeHelper::SortClockwise(points);
    return points;
}

const std::vector<SerializableLine> kDesignedLines = {SerializableLine({-3, -3}, {3, 3}),
                                                      SerializableLine({-3, 3}, {3, -3})};

// Refuses to time a case that does not produce the line it is named after.
bool Expect(benchmark::State& state, Vector2 swipeStart, Vector2 finger, const VertShape& shape,
            bool unsliceable, const ConverterToSnapPoints& store, game::SlicingLineType type) {
    SliceableBehaviourStrategies::SliceLineInfo info;
    if (SliceableBehaviourStrategies::GetSliceLineInfo(swipeStart, finger, shape, unsliceable, store, info) &&
        info.lineType == type)
        return true;
    state.SkipWithError("the swipe does not give the expected slice line");
    return false;
}

ConverterToSnapPoints FreeStore(const VertShape& shape) {
    ConverterToSnapPoints store;
    store.Init(shape);
    store.GenerateSnapPoints(1, 0.1f);
    store.DoneAddingSnapPoints();
    return store;
}

// One frame of a swipe that entered from the left and has crossed the block: snapped start,
// exit crossing, Full.
void BM_SliceLineFreeBlockFull(benchmark::State& state) {
    const VertShape shape(RegularPolygon(static_cast<int>(state.range(0))));
    const ConverterToSnapPoints store = FreeStore(shape);
    if (!Expect(state, {-5, 0.3f}, {5, 0.35f}, shape, false, store, game::SlicingLineType::Full)) return;
    for (auto _ : state) {
        SliceableBehaviourStrategies::SliceLineInfo info;
        benchmark::DoNotOptimize(SliceableBehaviourStrategies::GetSliceLineInfo({-5, 0.3f}, {5, 0.35f}, shape,
                                                                                false, store, info));
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_SliceLineFreeBlockFull)->Arg(4)->Arg(16);

// One frame of a swipe that began inside and still ends inside: nearest snap point, Partial.
void BM_SliceLineFreeBlockPartialFromInside(benchmark::State& state) {
    const VertShape shape(RegularPolygon(static_cast<int>(state.range(0))));
    const ConverterToSnapPoints store = FreeStore(shape);
    if (!Expect(state, {1.2f, 0.2f}, {-0.5f, 0.1f}, shape, false, store, game::SlicingLineType::Partial))
        return;
    for (auto _ : state) {
        SliceableBehaviourStrategies::SliceLineInfo info;
        benchmark::DoNotOptimize(SliceableBehaviourStrategies::GetSliceLineInfo({1.2f, 0.2f}, {-0.5f, 0.1f},
                                                                                shape, false, store, info));
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_SliceLineFreeBlockPartialFromInside)->Arg(4)->Arg(16);

// A line-bound block with two crossing pre-slicing lines, the swipe entering along one.
void BM_SliceLineLineBoundBlock(benchmark::State& state) {
    const VertShape shape(RegularPolygon(static_cast<int>(state.range(0))));
    ConverterToSnapPoints store;
    store.Init(shape);
    store.AddPreSlicingLines(
        SliceableBehaviourStrategies::AdjustPreSliceLinesToShape(shape, kDesignedLines, 1.0));
    store.DoneAddingSnapPoints();
    if (store.PreSlicingLines().size() != 2) {
        state.SkipWithError("the designer's lines were not both fitted");
        return;
    }
    if (!Expect(state, {-4, -3}, {3, 2.5f}, shape, true, store, game::SlicingLineType::Full)) return;
    for (auto _ : state) {
        SliceableBehaviourStrategies::SliceLineInfo info;
        benchmark::DoNotOptimize(
            SliceableBehaviourStrategies::GetSliceLineInfo({-4, -3}, {3, 2.5f}, shape, true, store, info));
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_SliceLineLineBoundBlock)->Arg(4)->Arg(16);

// What a block redoes after each resize: fit its designer's lines, rebuild its store.
void BM_RebuildAfterResize(benchmark::State& state) {
    VertShape shape(RegularPolygon(static_cast<int>(state.range(0))));
    shape.Resize(0.5, VertShape::eResizeType::RESIZE_TYPE_NORMAL,
                 VertShape::eResizeCenter::RESIZE_FROM_CENTER);
    for (auto _ : state) {
        ConverterToSnapPoints store;
        store.Init(shape);
        store.AddPreSlicingLines(
            SliceableBehaviourStrategies::AdjustPreSliceLinesToShape(shape, kDesignedLines, 0.5));
        store.DoneAddingSnapPoints();
        benchmark::DoNotOptimize(store);
    }
}
BENCHMARK(BM_RebuildAfterResize)->Arg(4)->Arg(16);

void BM_FreeStoreBuild(benchmark::State& state) {
    const VertShape shape(RegularPolygon(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(FreeStore(shape));
}
BENCHMARK(BM_FreeStoreBuild)->Arg(4)->Arg(16);

}  // namespace

// The game's frame loop with physics and input, a camera seeing 10 units from bottom to top
// and the scene's input manager; swipes are given in world units.
class CutRig {
  public:
    CutRig() {
        eng::Log::SetEcho(false);
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
        input = &eng::InputSystem::Of(runtime);
        eng::Physics2D::Of(runtime);
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera = cam->AddComponent<eng::Camera>();
        camera->fieldOfView = 2.0f * std::atan(0.5f) * 180.0f / 3.14159265358979f;
        eng::Input::SetScreenMapping(
            [this](Vector2 p) { return camera->ScreenToWorldPoint(p.x, p.y, 10.0f).xy(); },
            [this](Vector2 w) { return camera->WorldToScreenPoint(eng::Vector3(w)).xy(); });
        eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    }
    ~CutRig() { eng::Log::SetEcho(true); }

    // A resting 1/1 ice block of the given library shape at the origin, started.
    void MakeBlock(const std::string& shapeId) {
        for (auto* f : eng::GameObject::FindObjectsOfType<game::FractionBehaviours>())
            eng::Object::DestroyImmediate(&f->gameObject());
        eng::GameObject* block = eng::InstantiateTemplate("blocks/IceBlock");
        block->GetComponentInChildren<game::PolygonRendererBehaviour>(true)->shapeID = shapeId;
        auto* fraction = block->GetComponent<game::FractionBehaviours>();
        game::FractionHolderDef def = fraction->MasterFractionHolderDef;
        def.num = 1;
        def.den = 1;
        fraction->InitFraction(def);
        block->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
        runtime.RunFrame();
    }
    void Pointer(eng::InputEvent::Type type, Vector2 world) {
        eng::InputEvent e;
        e.type = type;
        e.position = camera->WorldToScreenPoint(eng::Vector3(world)).xy();
        input->Queue(e);
        runtime.RunFrame();
    }
    static std::size_t Pieces() {
        return eng::GameObject::FindObjectsOfType<game::FractionBehaviours>().size();
    }

    eng::Runtime runtime;
    eng::InputSystem* input = nullptr;
    eng::Camera* camera = nullptr;
};

// A horizontal swipe across the middle of the block, lifted outside it. Timed: the frame of
// the release and the frames until both pieces exist (the cut itself: clone, split polygon,
// mesh, collider, outline and fraction, destroy). Counter `frames_after_release`: frames run
// after the release frame until the pieces existed. For an instruction count of the timed part
// alone: valgrind --tool=callgrind --collect-atstart=no slicing_bench --benchmark_filter=Cut.
void BM_CutFromReleaseToPieces(benchmark::State& state) {
    CutRig rig;
    const std::string shape = state.range(0) == 16 ? "Circle" : "Square";
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.MakeBlock(shape);
        rig.Pointer(eng::InputEvent::Type::PointerDown, {-3.5f, 0.3f});
        rig.Pointer(eng::InputEvent::Type::PointerMove, {0.0f, 0.3f});
        rig.Pointer(eng::InputEvent::Type::PointerMove, {3.5f, 0.3f});
        state.ResumeTiming();
        ICEFALL_CALLGRIND_TOGGLE();
        rig.Pointer(eng::InputEvent::Type::PointerUp, {3.5f, 0.3f});
        int after = 0;
        while (rig.Pieces() != 2 && after < 10) {
            rig.runtime.RunFrame();
            ++after;
        }
        ICEFALL_CALLGRIND_TOGGLE();
        state.PauseTiming();
        if (rig.Pieces() != 2) {
            state.SkipWithError("the swipe did not cut the block");
            break;
        }
        frames += after;
        state.ResumeTiming();
    }
    state.counters["frames_after_release"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CutFromReleaseToPieces)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
