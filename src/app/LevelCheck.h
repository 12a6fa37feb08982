#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `icefall --check-levels [ID...]`: plays each level of the catalogue headless the way a
// player reaches it (booted, with the shipped services and a save of its own) and says, per
// level, whether its scene is there, whether it loads with no error on the three screens
// children hold (16:9, 4:3, 19.5:9), whether its completing replay
// (<replays>/<package ID in lower case>/<level ID>.json) completes it with the
// level-completed notification once and no error logged, the frames and cuts that took,
// and the slowest frame of the level while it played (drawn at 1280 x 720, unless
// `drawReplays` is off).
struct LevelCheckOptions {
    // The levels to check, in catalogue order whatever order they are named in; empty: all.
    std::vector<std::string> levels;
    // Only the levels of this package (with no levels named).
    std::optional<std::string> package;
    std::filesystem::path replays = "tests/levels";
    // Contact sheets: "<package>-start.png" (every built level as it opens, at 16:9) and
    // "<package>-complete.png" (the frame the replay completes it) in this folder.
    std::optional<std::filesystem::path> sheets;
    // The replays drawn every frame at 1280 x 720 (their slowest frame includes the drawing);
    // off, only logic and physics run, which is all a replay's outcome depends on. The contact
    // sheets need the drawing, so they keep it whatever this says.
    bool drawReplays = true;
};

// Longest a completing replay may play, boot included: a level is meant to take under a
// minute when played well.
inline constexpr int MAX_REPLAY_FRAMES = 90 * 60;

// Prints the table to standard output. 0 when every built level passed; 2 for a level or
// package not in the catalogue; 1 when the catalogue cannot be read; 6 when a built level
// failed (or a contact sheet could not be written).
int RunLevelCheck(const LevelCheckOptions& options);

}  // namespace app
