// What starting the game costs, each in a fresh process so nothing is cached:
//   BM_ColdStart/<scene>  the `icefall` program's cold start to its first frame: a one-frame
//                       headless run with a screenshot, timed from just before posix_spawn to
//                       the moment the frame was presented (drawn into the target and its pixels
//                       read back, before the PNG is encoded). The program stamps that moment on
//                       the steady clock (CLOCK_MONOTONIC, which this process reads too) and
//                       prints it with --report-first-frame; the iteration time is that stamp
//                       minus the spawn time. Counters: main_ms (spawn to main(): exec, the
//                       dynamic loader, static constructors), exit_ms (spawn to the process's
//                       end: the above plus the PNG, teardown and exit). Run in the environment
//                       the benchmark runs in (on a machine without a sound card: no audio
//                       device); BM_ColdStart/<scene>/dummy_audio sets SDL_AUDIODRIVER=dummy
//                       (what the tests run with: a device that opens and plays nothing).
//                       ICEFALL_BENCH_PROGRAM runs another build of `icefall` (a side-by-side
//                       comparison in one run).
//   BM_FirstLoad/<scene>  the first load of a scene in a process, and its first drawn frame
//                       (frame_ms; images are decoded when first drawn, so it includes them;
//                       the sound device is opened before either is timed);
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
#include "engine/audio/AudioSystem.h"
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
    Clock::time_point spawned;
    long peakKilobytes = 0;
    int status = -1;
    std::string output;
};

// Runs `args` (args[0] the program) to its end; its standard output is kept, and its standard
// error too when `keepErrors` (else it goes to /dev/null). `extraEnv` ("NAME=value") is added
// to this process's environment.
ChildResult Run(const std::vector<std::string>& args, bool keepErrors = false,
                const std::vector<std::string>& extraEnv = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (keepErrors) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 1 /* O_WRONLY */, 0);
    }
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings(extraEnv);
    for (char** e = environ; *e; ++e)
        envStrings.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    ChildResult result;
    const auto started = Clock::now();
    result.spawned = started;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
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

std::string Icefall() {
    const char* other = std::getenv("ICEFALL_BENCH_PROGRAM");
    return other && *other ? std::string(other) : (ProgramDir() / "icefall").string();
}

// Milliseconds from `from` to a steady-clock reading in nanoseconds.
double MillisecondsTo(Clock::time_point from, long long nanoseconds) {
    const Clock::time_point at{
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds))};
    return std::chrono::duration<double, std::milli>(at - from).count();
}

void BM_ColdStart(benchmark::State& state, const std::string& scene, bool dummyAudio) {
    const std::string icefall = Icefall();
    const std::string shot = (fs::temp_directory_path() / "icefall-startup-bench.png").string();
    std::vector<std::string> env;
    if (dummyAudio) env.emplace_back("SDL_AUDIODRIVER=dummy");
    double toMain = 0.0, toExit = 0.0;
    for (auto _ : state) {
        const ChildResult r = Run({icefall, "--headless", "--scene", scene, "--frames", "1", "--screenshot",
                                   shot, "--report-first-frame"},
                                  true, env);
        long long mainNs = 0, frameNs = 0;
        const auto at = r.output.find("(steady clock: main ");
        if (r.status != 0 || at == std::string::npos ||
            std::sscanf(r.output.c_str() + at, "(steady clock: main %lld ns, first frame %lld ns)", &mainNs,
                        &frameNs) != 2) {
            state.SkipWithError(
                ("icefall exited with " + std::to_string(r.status) + " or reported no first frame").c_str());
            break;
        }
        state.SetIterationTime(MillisecondsTo(r.spawned, frameNs) / 1000.0);
        toMain += MillisecondsTo(r.spawned, mainNs);
        toExit += r.seconds * 1000.0;
    }
    state.counters["main_ms"] = benchmark::Counter(toMain, benchmark::Counter::kAvgIterations);
    state.counters["exit_ms"] = benchmark::Counter(toExit, benchmark::Counter::kAvgIterations);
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
    const std::string icefall = Icefall();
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
    // The sound device opens at the end of a run's first frame; opened here, before the
    // clock starts, the first frame's figure is the scene's alone.
    eng::AudioSystem::Of(runtime).OpenDevice();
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
    for (const std::string& scene : scenes) {
        benchmark::RegisterBenchmark(("BM_ColdStart/" + scene).c_str(), BM_ColdStart, scene, false)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_ColdStart/SliceSandbox/dummy_audio", BM_ColdStart,
                                 std::string("SliceSandbox"), true)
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
