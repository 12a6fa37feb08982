// What the crash reporter costs: the time it adds to every log line that is not an error
// (it listens to all of them), and building the report for an error with a full stack.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Endpoints.h"
#include "game/services/CrashHandler.h"

namespace {

// A log line with no handler listening: the baseline for the next one.
void BM_LogLineWithoutCrashHandler(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const std::string message = "Level 3 started with 4 blocks";
    for (auto _ : state)
        eng::Log::Debug(message);
}
BENCHMARK(BM_LogLineWithoutCrashHandler);

// The same line with a started crash handler listening (debug test mode off, as shipped).
void BM_LogLineWithCrashHandler(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::GameObject::Create("Managers")->AddComponent<game::CrashHandler>();
    runtime.RunFrame();  // Start subscribes it
    const std::string message = "Level 3 started with 4 blocks";
    for (auto _ : state)
        eng::Log::Debug(message);
}
BENCHMARK(BM_LogLineWithCrashHandler);

// The handler's own work for such a line, without the log's dispatch.
void BM_HandleMessageReceivedNotAnError(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    auto* handler = eng::GameObject::Create("Managers")->AddComponent<game::CrashHandler>();
    const std::string message = "Level 3 started with 4 blocks";
    const std::string none;
    for (auto _ : state)
        handler->HandleMessageReceived(message, none, eng::LogSeverity::Warning);
}
BENCHMARK(BM_HandleMessageReceivedNotAnError);

std::string FullStack() {
    std::string trace;
    for (int i = 0; i < 48; ++i) {
        trace +=
            "  at /home/player/icefall/build/release/icefall(game::SliceLine::CutPiece(game::VertShape&, "
            "int)+0x" +
            std::to_string(100 + i) + ") [0x55d1c2a3b4c5]\n";
    }
    return trace;
}

// Building, scrubbing and encoding the form for an error with a 48-frame stack.
void BM_BuildReportWith48Frames(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const std::string trace = FullStack();
    const std::string condition =
        "game::CantSliceException: the piece at /home/player/.local/share/Icefall/Icefall/save.xml is too "
        "small";
    game::CrashHandler::Privacy privacy;
    privacy.home = "/home/player";
    privacy.data = "/home/player/.local/share/Icefall/Icefall";
    privacy.user = "player";
    for (auto _ : state) {
        auto form = game::CrashHandler::BuildReportForm(condition, trace, "Level_1_3", privacy);
        benchmark::DoNotOptimize(form->Encode());
    }
}
BENCHMARK(BM_BuildReportWith48Frames);

// The same with the device's folders and login name looked up, as a real report does.
void BM_BuildReportWith48FramesOnThisDevice(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const std::string trace = FullStack();
    const std::string condition = "game::CantSliceException: the piece is too small";
    for (auto _ : state) {
        auto form = game::CrashHandler::BuildReportForm(condition, trace, "Level_1_3",
                                                        game::CrashHandler::Privacy::OfThisDevice());
        benchmark::DoNotOptimize(form->Encode());
    }
}
BENCHMARK(BM_BuildReportWith48FramesOnThisDevice);

}  // namespace
