// Shared main of the benchmark programs: the engine's built-in types are registered first,
// as every program does, so a benchmark's Runtime loads any scene or template the game can.
// A program with a main of its own (shapes_bench) does not pull this one in.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

int main(int argc, char** argv) {
    eng::Engine::RegisterBuiltInTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
