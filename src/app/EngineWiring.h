#pragma once

#include <string>

namespace eng {
class Runtime;
}

// Puts the physics world, the input system, audio, tweens and the UI on the runtime before a
// scene loads (so the sound device opens at start-up, not in the middle of play, and the frame
// runs its subsystems in a fixed order) and, when `replayPath` is not empty,
// plays that replay from the next frame. Prints the reason and returns false when the
// replay cannot be read.
bool InstallEngineSystems(eng::Runtime& runtime, const std::string& replayPath);
