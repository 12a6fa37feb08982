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

// The scene a plain `icefall` starts with: "LoadingScreen" once the game has one, else
// the rendering demo.
std::string FirstScene();

// The window mode: opens the window, loads `scene`, runs frames at the display's rate
// until the window is closed, or until the screenshot is written when one is asked for.
// Physics and input run as in headless mode; `replayPath`, when not empty, feeds a replay.
// Returns the exit status (0 fine, 1 scene or replay not loaded, 4 no window could be opened).
int RunWindow(const std::string& scene, const RenderOptions& options, const std::string& replayPath = {});

}  // namespace app
