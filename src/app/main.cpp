// Icefall's command line. With no flags the game opens its window; headless runs load a
// scene and run frames on the virtual clock (1/60 s a frame), drawing into memory.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/RenderApp.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/SaveInfo.h"

namespace {

void PrintHelp() {
    std::printf("Icefall " ICEFALL_VERSION
                " - slice blocks, share fractions, get the mammoth home.\n"
                "\n"
                "Usage: icefall [options]\n"
                "  --help            show this help\n"
                "  --version         print the version\n"
                "  --save-info       describe the saved game on this device (changes nothing)\n"
                "  --headless        run with no window on the virtual clock (1/60 s a frame)\n"
                "  --scene NAME      the scene to load (assets/scenes/NAME.json)\n"
                "  --frames N        frames to run in headless mode (default 1)\n"
                "  --replay FILE     feed the input recorded in FILE (JSON) into the run\n"
                "  --assets DIR      the asset folder (default: ICEFALL_ASSETS, or next to the program)\n"
                "%s"
                "\n"
                "Exit status: 0 when the run finished without errors, 1 when the scene or the replay\n"
                "could not be loaded, 2 for a bad command line, 3 when errors or exceptions were logged\n"
                "(or the screenshot was not written), 4 when no window could be opened.\n",
                app::RenderOptionsHelp());
}

struct Options {
    bool headless = false;
    std::string scene;
    int frames = 1;
    std::optional<std::string> assets;
    app::RenderOptions render;
    std::string replay;
};

bool ParseCount(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

int RunHeadless(const Options& options) {
    if (options.scene.empty()) {
        std::fprintf(stderr, "icefall: --headless needs --scene NAME\n");
        return 2;
    }
    if (options.assets) eng::Resources::SetAssetRoot(*options.assets);
    int problems = 0;
    const int subscription = eng::Log::Subscribe([&problems](const eng::LogLine& line) {
        if (line.severity == eng::LogSeverity::Error || line.severity == eng::LogSeverity::Exception)
            ++problems;
    });
    int status = 0;
    {
        eng::Runtime runtime;
        runtime.UseVirtualClock();
        const int frames = app::FramesNeeded(options.frames, options.render);
        if (!eng::Engine::InstallSystems(runtime, options.replay)) status = 1;
        try {
            app::AttachHeadlessRenderer(runtime, options.render, frames);
            if (status == 0) eng::SceneManager::LoadScene(options.scene);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "icefall: %s\n", e.what());
            status = 1;
        }
        if (status == 0) {
            runtime.RunFrames(frames);
            if (!app::CheckScreenshot(runtime, options.render)) ++problems;
            std::size_t objects = 0;
            for (const auto* go : runtime.objects())
                objects += go ? 1 : 0;
            std::printf("icefall: ran %d frames of scene %s (%zu objects, %.3f s of game time)\n", frames,
                        options.scene.c_str(), objects, eng::Runtime::Current().clock().time);
        }
    }
    eng::Log::Unsubscribe(subscription);
    if (status == 0 && problems > 0) {
        std::fprintf(stderr, "icefall: %d error(s) logged during the run\n", problems);
        status = 3;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    app::FirstFrame::MarkMainStarted();
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](const char* name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "icefall: %s needs a value (try --help)\n", name);
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version") {
            std::puts("icefall " ICEFALL_VERSION);
            return 0;
        }
        if (arg == "--save-info") return game::SaveInfo::PrintForThisDevice(std::cout);
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scene") {
            auto v = value("--scene");
            if (!v) return 2;
            options.scene = std::string(*v);
        } else if (arg == "--frames") {
            auto v = value("--frames");
            if (!v) return 2;
            if (!ParseCount(*v, options.frames)) {
                std::fprintf(stderr, "icefall: --frames needs a whole number of frames, got '%.*s'\n",
                             static_cast<int>(v->size()), v->data());
                return 2;
            }
        } else if (arg == "--replay") {
            auto v = value("--replay");
            if (!v) return 2;
            options.replay = std::string(*v);
        } else if (arg == "--assets") {
            auto v = value("--assets");
            if (!v) return 2;
            options.assets = std::string(*v);
        } else if (const int taken = app::ParseRenderOption(argc, argv, i, options.render); taken != 0) {
            if (taken < 0) return 2;
        } else {
            std::fprintf(stderr, "icefall: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    int status = 0;
    if (options.headless) {
        status = RunHeadless(options);
    } else {
        if (options.assets) eng::Resources::SetAssetRoot(*options.assets);
        status = app::RunWindow(options.scene.empty() ? app::FirstScene() : options.scene, options.render,
                                options.replay);
    }
    if (options.render.reportFirstFrame) app::FirstFrame::Report();
    return status;
}
