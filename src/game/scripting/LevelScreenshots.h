#pragma once

#include <functional>
#include <string>

#include "engine/platform/LocalDateTime.h"

namespace game {

// The level's debug screenshot key: K takes a screenshot in a development build, at twice
// the screen size while left Shift is held. Each part below may be replaced (tests do); an
// unset one is the engine's own: Application::isDevelopmentBuild, K went down this frame
// and left Shift held (eng::Input), and ScreenCapture.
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
