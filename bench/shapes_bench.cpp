// Chord cuts of block polygons: our VertShape::Split against the Clipper library doing the same
// cut (the polygon clipped by the two half-planes of the chord, both halves produced, converted
// to and from Clipper's integer coordinates). Prints the ratio ours / Clipper per polygon at the
// end. Build the release preset to measure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "engine/core/Vector2.h"
#include "game/shapes/Triangulator.h"
#include "game/shapes/VertShape.h"
#include "game/shapes/VerticeHelper.h"

namespace {

using eng::Vector2;

// Regular polygon of n sides and area 16 (one unit), clockwise as blocks store them.
std::vector<Vector2> RegularPolygon(int n) {
    const double pi = 3.14159265358979323846;
    const double radius = std::sqrt(2.0 * 16.0 / (n * std::sin(2.0 * pi / n)));
    std::vector<Vector2> points;
    for (int i = 0; i < n; ++i) {
        const double a = pi / n - i * (2.0 * pi / n);  // a square comes out axis-aligned
        points.emplace_back(static_cast<float>(radius * std::cos(a)),
                            static_cast<float>(radius * std::sin(a)));
    }
    game::VerticeHelper::SortClockwise(points);
    return points;
}

struct Fixture {
    std::vector<Vector2> polygon;
    Vector2 start, stop;  // chord ends on the boundary
};

// A slanted swipe across the block, resolved to its two boundary crossings as the slicing
// code does before it cuts.
Fixture MakeFixture(int sides) {
    Fixture f;
    f.polygon = RegularPolygon(sides);
    const auto cuts = game::VerticeHelper::GetShapeCrossingPoints(f.polygon, {-5.0f, 0.7f}, {5.0f, -1.3f});
    f.start = cuts.at(0).intersectpt;
    f.stop = cuts.at(1).intersectpt;
    return f;
}

const Fixture& FixtureFor(int sides) {
    static std::map<int, Fixture> fixtures;
    auto it = fixtures.find(sides);
    if (it == fixtures.end()) it = fixtures.emplace(sides, MakeFixture(sides)).first;
    return it->second;
}

const char* PolygonName(int sides) {
    switch (sides) {
        case 4:
            return "square";
        case 8:
            return "octagon";
        default:
            return "16-gon";
    }
}

void BM_VertShapeSplit(benchmark::State& state) {
    const Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    const game::VertShape shape(f.polygon);
    for (auto _ : state) {
        std::vector<game::VertShape> halves;
        const bool ok = shape.Split(f.start, f.stop, halves);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(halves.data());
    }
    state.SetLabel(PolygonName(static_cast<int>(state.range(0))));
}

constexpr double kClipperScale = 1e6;  // world units to Clipper's integer coordinates

ClipperLib::IntPoint ToInt(double x, double y) {
    return {static_cast<ClipperLib::cInt>(std::llround(x * kClipperScale)),
            static_cast<ClipperLib::cInt>(std::llround(y * kClipperScale))};
}

std::vector<Vector2> ToFloat(const ClipperLib::Paths& paths) {
    std::vector<Vector2> points;
    if (paths.empty()) return points;
    points.reserve(paths[0].size());
    for (const auto& p : paths[0]) {
        points.emplace_back(static_cast<float>(p.X / kClipperScale), static_cast<float>(p.Y / kClipperScale));
    }
    return points;
}

// The half-plane left (side +1) or right (side -1) of the directed chord, as a quad far larger
// than any block.
ClipperLib::Path HalfPlane(Vector2 a, Vector2 b, double side) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / len, uy = dy / len;
    const double nx = -uy * side, ny = ux * side;
    const double far = 100.0;
    return {ToInt(a.x - ux * far, a.y - uy * far), ToInt(b.x + ux * far, b.y + uy * far),
            ToInt(b.x + ux * far + nx * far, b.y + uy * far + ny * far),
            ToInt(a.x - ux * far + nx * far, a.y - uy * far + ny * far)};
}

void BM_ClipperSplit(benchmark::State& state) {
    const Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    ClipperLib::Clipper clipper;
    for (auto _ : state) {
        ClipperLib::Path subject;
        subject.reserve(f.polygon.size());
        for (const Vector2& v : f.polygon)
            subject.push_back(ToInt(v.x, v.y));
        std::vector<Vector2> halves[2];
        for (int h = 0; h < 2; ++h) {
            ClipperLib::Paths solution;
            clipper.Clear();
            clipper.AddPath(subject, ClipperLib::ptSubject, true);
            clipper.AddPath(HalfPlane(f.start, f.stop, h == 0 ? 1.0 : -1.0), ClipperLib::ptClip, true);
            clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
            halves[h] = ToFloat(solution);
        }
        benchmark::DoNotOptimize(halves[0].data());
        benchmark::DoNotOptimize(halves[1].data());
    }
    state.SetLabel(PolygonName(static_cast<int>(state.range(0))));
}

void BM_TriangulateConvex(benchmark::State& state) {
    const Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto indices = game::Triangulator::TriangulateConvex(f.polygon);
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetLabel(PolygonName(static_cast<int>(state.range(0))));
}

// The machine is shared: repeat each run and compare medians.
BENCHMARK(BM_VertShapeSplit)->Arg(4)->Arg(8)->Arg(16)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClipperSplit)->Arg(4)->Arg(8)->Arg(16)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TriangulateConvex)->Arg(16)->Repetitions(5)->ReportAggregatesOnly(true);

// Console output as usual, plus the median time per iteration of every benchmark for the table
// (the last single run when a run is not repeated).
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedRealTime();  // in the run's time unit (ns)
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians.count(name)) {
                times[name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nChord cut, ours / Clipper (target: at most 0.25)\n");
    std::printf("%-10s %14s %14s %8s\n", "polygon", "ours ns", "Clipper ns", "ratio");
    for (int sides : {4, 8, 16}) {
        const std::string arg = "/" + std::to_string(sides);
        const auto ours = reporter.times.find("BM_VertShapeSplit" + arg);
        const auto clipper = reporter.times.find("BM_ClipperSplit" + arg);
        if (ours == reporter.times.end() || clipper == reporter.times.end()) continue;
        std::printf("%-10s %14.1f %14.1f %8.3f\n", PolygonName(sides), ours->second, clipper->second,
                    ours->second / clipper->second);
    }
    return 0;
}
