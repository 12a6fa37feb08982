#pragma once

#include <string>

namespace eng {

class Runtime;

// The engine's bootstrap, and the one file that knows every engine folder: what a program
// (the game, a test program, a benchmark) calls to have the whole engine under a Runtime.
// Below it each engine folder includes only the folders it builds on, core at the bottom:
// core runs the frame without knowing which subsystems fill it.
class Engine {
  public:
    Engine() = delete;

    // Registers the components and assets of every engine folder (scene, render, audio,
    // physics, animation, UI) with the type registry, so any scene file can name them
    // whichever subsystems run. Once per process; calling it again is harmless.
    static void RegisterBuiltInTypes();

    // The built-in types, then on `runtime`, in this order (the frame runs its subsystems in
    // the order installed, and the sound device opens at start-up, not in the middle of
    // play): physics, input, audio, tweens, UI and the scene manager, which finishes scene
    // loads at the frame's end. Pointer positions are mapped onto the game's z = 0 plane
    // through the main camera of the moment. When `replayPath` is not empty that replay plays
    // from the next frame; when it cannot be read the reason is printed and the result is
    // false.
    static bool InstallSystems(Runtime& runtime, const std::string& replayPath);
};

}  // namespace eng
