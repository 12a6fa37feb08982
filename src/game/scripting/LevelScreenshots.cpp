#include "game/scripting/LevelScreenshots.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace game {

std::string LevelScreenshots::FileName(const eng::LocalDateTime& when) {
    char text[64];
    std::snprintf(text, sizeof text, "screenshot_%02d%02d_%02d%02d%02d%02d.png", when.month, when.day,
                  when.hour, when.minute, when.second, when.millisecond / 10);
    return text;
}

bool LevelScreenshots::Poll() {
    if (!isDevelopmentBuild || !keyPressed || !capture) return false;
    if (!keyPressed() || !isDevelopmentBuild()) return false;
    const std::string name = FileName(eng::LocalDateTime::Now());
    eng::Log::Debug("Taking Screenshot: " + name);
    const int scale = doubleSizeHeld && doubleSizeHeld() ? 2 : 1;
    capture("Screenshots/" + name, scale);
    return true;
}

}  // namespace game
