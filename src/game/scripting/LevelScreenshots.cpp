/*
 * Answers the screenshot key by capturing the screen into a folder under a time-stamped name. Poll
 * asks the replacement function where one is set and the engine otherwise, and returns at the
 * first "no", before a name is made.
 */
#include "game/scripting/LevelScreenshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenCapture.h"

namespace game {

namespace {
constexpr const char* kFolder = "Screenshots";
}  // namespace

std::string LevelScreenshots::FileName(const eng::LocalDateTime& when) {
    char text[64];
    // Month 3, day 7, 14:05:09 and 678 ms give "screenshot_0307_14050967.png": 678 / 10 drops the
    // last digit. Two shots within the same hundredth share a name.
    std::snprintf(text, sizeof text, "screenshot_%02d%02d_%02d%02d%02d%02d.png", when.month, when.day,
                  when.hour, when.minute, when.second, when.millisecond / 10);
    return text;
}

bool LevelScreenshots::Poll() {
    const bool pressed = keyPressed ? keyPressed() : eng::Input::GetKeyDown(eng::KeyCode::K);
    if (!pressed) return false;
    const bool development =
        isDevelopmentBuild ? isDevelopmentBuild() : eng::Application::isDevelopmentBuild();
    if (!development) return false;
    const std::string name = FileName(eng::LocalDateTime::Now());
    eng::Log::Debug("Taking Screenshot: " + name);
    const bool doubleSize = doubleSizeHeld ? doubleSizeHeld() : eng::Input::GetKey(eng::KeyCode::LeftShift);
    const int scale = doubleSize ? 2 : 1;
    const std::string file = std::string(kFolder) + "/" + name;
    if (capture) {
        capture(file, scale);
    } else {
        // The folder is made on the first screenshot; a failure shows up as the capture's
        // own error naming the file.
        std::error_code ignored;
        // An existing folder is no error here, and the error_code form reports failure without
        // throwing. A replaced capture skips this step.
        std::filesystem::create_directories(kFolder, ignored);
        eng::ScreenCapture::Capture(file, scale);
    }
    return true;
}

}  // namespace game
