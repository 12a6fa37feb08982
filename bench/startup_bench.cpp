// What starting the game costs, each in a fresh process so nothing is cached:
//   BM_ColdStart        the `icefall` program from exec to exit for a one-frame headless run
//                       (process start, SDL and audio probing, the scene's load, the frame drawn
//                       for its screenshot, teardown), in the environment the benchmark runs in;
//   BM_FirstLoad/<scene>  the first load of a scene in a process, and its first drawn frame;
//   BM_WarmLoad/<scene>   the same scene loaded again in that process, and its frame;
//   BM_PeakRss/<scene>    the peak resident memory of a 600-frame headless run, in MB.
// Loads are timed in a child (this program started again with --load-child SCENE), which
// prints its four timings. Build the release preset to measure.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path ProgramDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

struct ChildResult {
    double seconds = 0.0;  // exec to exit
    long peakKilobytes = 0;
    int status = -1;
    std::string output;
};

// Runs `args` (args[0] the program) to its end; its standard output is kept.
ChildResult Run(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 1 /* O_WRONLY */, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildResult result;
    const auto started = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    result.peakKilobytes = usage.ru_maxrss;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(eng::Resources::AssetRoot() / "scenes")) {
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    }
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

void BM_ColdStart(benchmark::State& state, const std::string& scene) {
    const std::string icefall = (ProgramDir() / "icefall").string();
    const std::string shot = (fs::temp_directory_path() / "icefall-startup-bench.png").string();
    for (auto _ : state) {
        const ChildResult r =
            Run({icefall, "--headless", "--scene", scene, "--frames", "1", "--screenshot", shot});
        if (r.status != 0) state.SkipWithError(("icefall exited with " + std::to_string(r.status)).c_str());
        state.SetIterationTime(r.seconds);
    }
}

// The child's four timings in milliseconds: first load, its frame, warm load, its frame.
struct LoadTimes {
    double first = 0, firstFrame = 0, warm = 0, warmFrame = 0;
};

void BM_Load(benchmark::State& state, const std::string& scene, bool warm) {
    const std::string self = (ProgramDir() / "startup_bench").string();
    double frames = 0.0;
    for (auto _ : state) {
        const ChildResult r = Run({self, "--load-child", scene});
        LoadTimes t;
        if (r.status != 0 || std::sscanf(r.output.c_str(), "%lf %lf %lf %lf", &t.first, &t.firstFrame,
                                         &t.warm, &t.warmFrame) != 4) {
            state.SkipWithError("the loading child failed");
            break;
        }
        state.SetIterationTime((warm ? t.warm : t.first) / 1000.0);
        frames += warm ? t.warmFrame : t.firstFrame;
    }
    state.counters["frame_ms"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

void BM_PeakRss(benchmark::State& state, const std::string& scene) {
    const std::string icefall = (ProgramDir() / "icefall").string();
    double megabytes = 0.0;
    for (auto _ : state) {
        const ChildResult r = Run({icefall, "--headless", "--scene", scene, "--frames", "600"});
        if (r.status != 0) state.SkipWithError(("icefall exited with " + std::to_string(r.status)).c_str());
        state.SetIterationTime(r.seconds);
        megabytes = std::max(megabytes, static_cast<double>(r.peakKilobytes) / 1024.0);
    }
    state.counters["peak_MB"] = megabytes;
}

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The child: a runtime wired as the headless game with a renderer drawing every frame, so
// the first frame pays for whatever the load left to first use.
int LoadChild(const std::string& scene) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    if (!eng::Engine::InstallSystems(runtime, "")) return 1;
    runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
    double times[4];
    for (int pass = 0; pass < 2; ++pass) {
        auto started = Clock::now();
        eng::SceneManager::LoadScene(scene);
        times[pass * 2] = Milliseconds(started);
        started = Clock::now();
        runtime.RunFrame();
        times[pass * 2 + 1] = Milliseconds(started);
    }
    std::printf("%.4f %.4f %.4f %.4f\n", times[0], times[1], times[2], times[3]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Engine::RegisterBuiltInTypes();
    if (argc == 3 && std::string(argv[1]) == "--load-child") return LoadChild(argv[2]);
    // Saves and preferences of the runs go to a folder of their own.
    const fs::path data = fs::temp_directory_path() / ("icefall-startup-bench-" + std::to_string(getpid()));
    fs::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("ICEFALL_ASSETS", eng::Resources::AssetRoot().c_str(), 0);
    const std::vector<std::string> scenes = ShippedScenes();
    benchmark::RegisterBenchmark("BM_ColdStart/SliceSandbox", BM_ColdStart, std::string("SliceSandbox"))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const std::string& scene : scenes) {
        benchmark::RegisterBenchmark(("BM_FirstLoad/" + scene).c_str(), BM_Load, scene, false)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_WarmLoad/" + scene).c_str(), BM_Load, scene, true)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string& scene : scenes) {
        benchmark::RegisterBenchmark(("BM_PeakRss/" + scene).c_str(), BM_PeakRss, scene)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
