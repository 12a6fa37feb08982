#pragma once

#include <optional>
#include <string>

namespace eng {
class Runtime;
}

namespace app {

// The command line's drawing options.
struct RenderOptions {
    std::optional<std::string> screenshot;
    std::optional<int> atFrame;
    int width = 1280;  // headless target size
    int height = 720;
    // Headless runs draw only the screenshot's frame (nothing without a screenshot) unless
    // this is set: drawing is most of a headless frame's cost.
    bool drawEveryFrame = false;
    // Print to standard error when the first frame was presented (--report-first-frame).
    bool reportFirstFrame = false;
};

// When the run's first frame was presented, on the steady clock (CLOCK_MONOTONIC on Linux,
// the clock another process on the machine reads too). Headless, a frame is presented once
// it is drawn into the target and its pixels are read back for the screenshot (writing the
// PNG comes after); in a window, when the frame that presented it ends.
class FirstFrame {
  public:
    // Called as main() starts.
    static void MarkMainStarted();
    // The first call counts; later frames change nothing.
    static void MarkPresented();
    // With --report-first-frame, one line to standard error:
    //   "icefall: first frame presented 21.503 ms after main started (steady clock: main
    //   123456789 ns, first frame 145000000 ns)"
    // or "icefall: no frame was presented" for a headless run that drew nothing.
    static void Report();
};

// Reads argv[i] (and its value) when it is a drawing option: 1 when taken, 0 when not
// ours, -1 after printing what was wrong with it.
int ParseRenderOption(int argc, char** argv, int& i, RenderOptions& out);
const char* RenderOptionsHelp();

// Headless drawing: the software renderer on an in-memory target, and the screenshot. The
// screen has the target's size from the start whether or not a frame is drawn, so the game
// lays itself out and maps the pointer the same either way.
void AttachHeadlessRenderer(eng::Runtime& runtime, const RenderOptions& options, int frames);
// Frames a headless run needs so the screenshot's frame is reached.
int FramesNeeded(int frames, const RenderOptions& options);
// False (with a message) when a screenshot was asked for and not written.
bool CheckScreenshot(const eng::Runtime& runtime, const RenderOptions& options);

// The scene a plain `icefall` starts with: "Boot", or in an asset folder without it the
// slicing sandbox, else the rendering demo.
std::string FirstScene();

// The window mode: opens the window, loads `scene`, runs frames at the display's rate
// until the window is closed, or until the screenshot is written when one is asked for.
// Physics and input run as in headless mode; `replayPath`, when not empty, feeds a replay.
// Returns the exit status (0 fine, 1 scene or replay not loaded, 4 no window could be opened).
int RunWindow(const std::string& scene, const RenderOptions& options, const std::string& replayPath = {});

}  // namespace app
