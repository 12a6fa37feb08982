/*
 * Draws the game's frames, either in a window or into memory, and records when the first one was
 * presented. The command line's drawing options fill a RenderOptions, which both modes read. In a
 * headless run a renderer is attached to the runtime before the scene loads, and its Render
 * decides frame by frame whether to draw; the window mode owns its loop, its events and its
 * pacing. Both modes mark the first frame in one shared static record, and CheckScreenshot must
 * run while the runtime still holds the renderer it asks.
 */
#include "app/RenderApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/ISubsystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/GameWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"

namespace app {
namespace {

// The whole text must be one number: for "12x" from_chars stops at the x, so ptr differs from end
// and the result is false. Empty text and a value too large for int fail through ec. `out` can
// already be overwritten when this returns false, as with "12x" or "0".
bool ParsePositive(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is not a
// number. The sides are written before the limit is tested, so w and h mean something only when
// this returns true.
bool ParseSize(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    return x != std::string_view::npos && ParsePositive(text.substr(0, x), w) &&
           ParsePositive(text.substr(x + 1), h) && w <= 8192 && h <= 8192;
}

// `frame` holds a real time only once `presented` is true; until then it is the clock's zero
// point.
struct FirstFrameTimes {
    std::chrono::steady_clock::time_point main = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point frame{};
    bool presented = false;
};

// One record for the whole process, made at the first call. MarkMainStarted is meant to be that
// call, and it overwrites the default start time in any case.
FirstFrameTimes& Times() {
    static FirstFrameTimes times;
    return times;
}

long long Nanoseconds(std::chrono::steady_clock::time_point t) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

// The headless renderer: SDL's software renderer on an in-memory target. It draws the frames
// the run asks for (every frame with --draw-every-frame; otherwise only the screenshot's, and
// nothing without a screenshot) and writes the screenshot. Without --draw-every-frame the
// renderer and its target are made when the screenshot's frame comes: until then only the
// screen's size is set.
class HeadlessRenderer : public eng::ISubsystem {
  public:
    // The screen's size is set in both modes, since the game's layout depends on it even if
    // nothing is drawn. With every frame drawn the renderer is made here, so a failure throws out
    // of the constructor to the caller rather than being logged at a later frame.
    HeadlessRenderer(const RenderOptions& options, std::int64_t frame)
        : width_(options.width),
          height_(options.height),
          file_(options.screenshot),
          frame_(frame),
          everyFrame_(options.drawEveryFrame) {
        eng::Screen::SetSize(width_, height_);
        if (everyFrame_) renderer_ = eng::RenderSystem::CreateHeadless(width_, height_);
    }

    void Render() override {
        const std::int64_t now = eng::Time::frameCount();
        // The test is "at or after" the wanted frame, so a frame count that starts beyond it still
        // gives a picture; `taken_` then keeps later frames from taking another.
        const bool shotDue = file_ && !taken_ && now >= frame_;
        if (!everyFrame_ && !shotDue) return;
        // A screenshot that failed is logged (here, or by the renderer) and not tried again.
        if (!renderer_) {
            // Reached only when a screenshot is due, because drawing every frame made the renderer
            // in the constructor. That is why `file_` can be dereferenced in the handler.
            try {
                renderer_ = eng::RenderSystem::CreateHeadless(width_, height_);
            } catch (const std::exception& e) {
                eng::Log::Error(std::string("Cannot draw the screenshot ") + *file_ + ": " + e.what());
                // Clearing the name makes `shotDue` false from here on, which is what stops
                // further tries. `taken_` stays false, so CheckScreenshot still reports the
                // missing picture.
                file_.reset();
                return;
            }
        }
        renderer_->DrawFrame();
        if (!shotDue) {
            FirstFrame::MarkPresented();
            return;
        }
        // The surface belongs to this method once ReadPixels returns it, and has to be freed here.
        SDL_Surface* pixels = nullptr;
        try {
            pixels = renderer_->ReadPixels();
        } catch (const std::exception& e) {
            eng::Log::Error(e.what());
            file_.reset();
            return;
        }
        // The frame is on hand: encoding the PNG is the screenshot's cost, not the frame's.
        FirstFrame::MarkPresented();
        const int rc = IMG_SavePNG(pixels, file_->c_str());
        // Freed before the result is looked at, so the failing path gives the surface back too.
        SDL_FreeSurface(pixels);
        if (rc != 0) {
            eng::Log::Error("Cannot write screenshot " + *file_ + ": " + IMG_GetError());
            file_.reset();
            return;
        }
        // Set only after the PNG has been written, since CheckScreenshot takes it as proof of the
        // file.
        taken_ = true;
        eng::Log::Debug("Screenshot of frame " + std::to_string(now) + " written to " + *file_);
    }

    bool screenshotTaken() const { return taken_; }

  private:
    int width_;
    int height_;
    // Empty when no screenshot was asked for, and also after an attempt that failed.
    std::optional<std::string> file_;
    std::int64_t frame_;
    bool everyFrame_;
    bool taken_ = false;
    std::unique_ptr<eng::RenderSystem> renderer_;
};

}  // namespace

const char* RenderOptionsHelp() {
    return "  --screenshot FILE.png  write a PNG of one frame (the last one headless, frame 1 in a window)\n"
           "  --at-frame N      the frame the screenshot shows (a window then closes)\n"
           "  --size WxH        headless picture size in pixels (default 1280x720)\n"
           "  --draw-every-frame  headless: draw every frame (by default only the screenshot's\n"
           "                    frame is drawn, and nothing without --screenshot)\n"
           "  --report-first-frame  print to standard error when the first frame was presented\n"
           "                    (headless: drawn and read back, before the PNG is written)\n";
}

// When an option has a value, `i` is left on that value, so the caller's own ++i moves on to the
// next option. With "--size" at index 3, `i` comes back as 4.
int ParseRenderOption(int argc, char** argv, int& i, RenderOptions& out) {
    const std::string_view arg = argv[i];
    if (arg == "--draw-every-frame") {
        out.drawEveryFrame = true;
        return 1;
    }
    if (arg == "--report-first-frame") {
        out.reportFirstFrame = true;
        return 1;
    }
    // Foreign options are turned away before the check for a value; otherwise an unknown option at
    // the end of the line would be reported as lacking one.
    if (arg != "--screenshot" && arg != "--at-frame" && arg != "--size") return 0;
    if (i + 1 >= argc) {
        std::fprintf(stderr, "icefall: %s needs a value (try --help)\n", argv[i]);
        return -1;
    }
    // From here argv[i] is the value, which is what the messages below print; `arg` still names
    // the option.
    const std::string_view value = argv[++i];
    if (arg == "--screenshot") {
        out.screenshot = std::string(value);
    } else if (arg == "--at-frame") {
        int n = 0;
        if (!ParsePositive(value, n)) {
            std::fprintf(stderr, "icefall: --at-frame needs a frame number from 1, got '%s'\n", argv[i]);
            return -1;
        }
        out.atFrame = n;
    } else if (!ParseSize(value, out.width, out.height)) {
        std::fprintf(stderr, "icefall: --size needs WIDTHxHEIGHT in pixels (up to 8192), got '%s'\n",
                     argv[i]);
        return -1;
    }
    return 1;
}

// With 1 frame asked for and a screenshot at frame 30 the answer is 30; with 100 frames it stays
// 100. A frame number without a screenshot adds nothing.
int FramesNeeded(int frames, const RenderOptions& options) {
    return options.screenshot && options.atFrame && *options.atFrame > frames ? *options.atFrame : frames;
}

void AttachHeadlessRenderer(eng::Runtime& runtime, const RenderOptions& options, int frames) {
    // Without --at-frame the picture is of the last frame.
    runtime.AddSubsystem(std::make_unique<HeadlessRenderer>(options, options.atFrame.value_or(frames)));
}

// A windowed run holds a RenderSystem and a headless one a HeadlessRenderer, so both are looked up
// and either may be null.
bool CheckScreenshot(const eng::Runtime& runtime, const RenderOptions& options) {
    if (!options.screenshot) return true;
    const auto* renderer = runtime.GetSubsystem<eng::RenderSystem>();
    if (renderer && renderer->screenshotTaken()) return true;
    const auto* headless = runtime.GetSubsystem<HeadlessRenderer>();
    if (headless && headless->screenshotTaken()) return true;
    std::fprintf(stderr, "icefall: the screenshot %s was not written\n", options.screenshot->c_str());
    return false;
}

void FirstFrame::MarkMainStarted() {
    Times().main = std::chrono::steady_clock::now();
}

// Called for every frame drawn, so the early return is what keeps the first time from being
// replaced.
void FirstFrame::MarkPresented() {
    FirstFrameTimes& t = Times();
    if (t.presented) return;
    t.frame = std::chrono::steady_clock::now();
    t.presented = true;
}

void FirstFrame::Report() {
    const FirstFrameTimes& t = Times();
    if (!t.presented) {
        std::fprintf(stderr, "icefall: no frame was presented\n");
        return;
    }
    // The difference is taken on the clock's own type and only then turned into fractional
    // milliseconds: a start at 5,000,000 ns and a frame at 26,503,000 ns print 21.503 ms.
    std::fprintf(stderr,
                 "icefall: first frame presented %.3f ms after main started (steady clock: main %lld ns, "
                 "first frame %lld ns)\n",
                 std::chrono::duration<double, std::milli>(t.frame - t.main).count(), Nanoseconds(t.main),
                 Nanoseconds(t.frame));
}

std::string FirstScene() {
    // Boot starts the game; an asset folder without it (a tool's or a test's) opens the
    // slicing sandbox, else the engine's render demo.
    for (const char* scene : {"Boot", "SliceSandbox"}) {
        if (eng::Resources::HasScene(scene)) return scene;
    }
    // Returned without a check, so a folder lacking this scene as well shows it only when the
    // scene is loaded.
    return "RenderDemo";
}

int RunWindow(const std::string& scene, const RenderOptions& options, const std::string& replayPath) {
    // Declared before the runtime because the RenderSystem draws with the window's renderer: the
    // window must outlive it, on the early returns too. The optional lets the window be closed by
    // hand before SDL_Quit.
    std::optional<eng::GameWindow> window;
    try {
        window.emplace("Icefall");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icefall: %s\n", e.what());
        return 4;
    }
    int status = 0;
    {
        // The block exists to end the runtime, and its subsystems with it, before the window is
        // reset below.
        eng::Runtime runtime;
        runtime.UseRealClock();
        if (!eng::Engine::InstallSystems(runtime, replayPath)) return 1;
        auto& input = eng::InputSystem::Of(runtime);
        auto& ui = eng::UISystem::Of(runtime);
        auto& renderer = runtime.AddSubsystem(std::make_unique<eng::RenderSystem>(window->renderer()));
        const int atFrame = options.atFrame.value_or(1);
        if (options.screenshot) renderer.ScreenshotAtFrame(*options.screenshot, atFrame);
        try {
            eng::SceneManager::LoadScene(scene);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "icefall: %s\n", e.what());
            return 1;
        }
        // Vsync holds the loop to the display's rate; below that (a target frame rate, or no
        // vsync) the rest of each frame is waited out. The rate is read every frame: the
        // game sets its target once booted, and the window may move to another display.
        while (!window->quitRequested()) {
            // Taken before the events are polled, so handling them counts against the frame's time
            // as well.
            const Uint64 started = SDL_GetPerformanceCounter();
            // Counter ticks in one frame: a 10 MHz counter at a rate of 60 gives 166666. The rate
            // is a divisor and must not be zero.
            const Uint64 frameTicks =
                SDL_GetPerformanceFrequency() /
                static_cast<Uint64>(eng::Application::FramePacingRate(window->refreshRate()));
            window->PollEvents();
            // Asked again after polling, so that closing the window does not run one more frame.
            if (window->quitRequested()) break;
            // The window took its own events; the rest are the player's.
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                eng::Application::HandleEvent(event);
                input.HandleSdlEvent(event);
                ui.HandleSdlEvent(event);
            }
            if (eng::Application::isQuitRequested()) break;
            runtime.RunFrame();
            FirstFrame::MarkPresented();
            if (options.screenshot && renderer.screenshotTaken()) break;
            const Uint64 spent = SDL_GetPerformanceCounter() - started;
            // The comparison also guards the unsigned subtraction below, which would wrap to a
            // huge wait after a slow frame.
            if (spent < frameTicks) {
                const Uint64 ms = (frameTicks - spent) * 1000 / SDL_GetPerformanceFrequency();
                // One millisecond is held back because SDL_Delay may sleep longer than asked. With
                // 166666 ticks a frame at 10 MHz and 50000 spent, 11 ms remain and 10 are slept.
                if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
            }
        }
        // Asked while the runtime is alive, since it owns the renderer. A missing picture makes
        // the exit status 3.
        if (!CheckScreenshot(runtime, options)) status = 3;
    }
    window.reset();
    // Everything SDL opened (the display connection, D-Bus) goes before the process ends.
    SDL_Quit();
    return status;
}

}  // namespace app
