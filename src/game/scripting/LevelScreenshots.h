#pragma once

#include <functional>
#include <string>

#include "engine/platform/LocalDateTime.h"

namespace game {

// What the level's debug screenshot key needs from the platform, set by the program at
// start-up: whether this is a development build, the key states of this frame and the
// capture itself. While any is unset the key does nothing (a release build, or tests).
struct LevelScreenshots {
    static inline std::function<bool()> isDevelopmentBuild;
    // The K key went down this frame.
    static inline std::function<bool()> keyPressed;
    // Left Shift is held: capture at twice the screen size.
    static inline std::function<bool()> doubleSizeHeld;
    // Writes the screen to `file` (relative to the working folder) at `scale` 1 or 2 times
    // the screen size.
    static inline std::function<void(const std::string& file, int scale)> capture;

    // "screenshot_MMDD_HHMMSSCC.png": month, day, then hour (24 h), minute, second and
    // hundredths, two digits each.
    static std::string FileName(const eng::LocalDateTime& when);
    // Takes the screenshot when the key went down in a development build; true if taken.
    static bool Poll();
};

}  // namespace game
