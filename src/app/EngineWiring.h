#pragma once

#include <string>

namespace eng {
class Runtime;
}

// Puts the physics world, the input system and the UI on the runtime before a scene loads
// (so scene files may hold bodies, colliders, joints and canvases) and, when `replayPath`
// is not empty, plays that replay from the next frame. Prints the reason and returns false when the
// replay cannot be read.
bool InstallPhysicsAndInput(eng::Runtime& runtime, const std::string& replayPath);
