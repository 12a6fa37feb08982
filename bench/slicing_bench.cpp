// Slice-line resolution, which runs every frame while a finger is down on a block, and the
// rebuild of a block's snap points and pre-slicing lines after a resize. Blocks of 4 and 16
// vertices, area 16 (one unit). Build the release preset to measure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/shapes/VertShape.h"
#include "game/shapes/VerticeHelper.h"
#include "game/slicing/ConverterToSnapPoints.h"
#include "game/slicing/SerializableLine.h"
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

BENCHMARK_MAIN();
