#pragma once

#include <cstdint>

namespace eng {

// The frame clock as the game reads it. Scaled values follow `timeScale`; unscaled and
// real values do not. In headless runs the clock is virtual: every frame lasts exactly
// the same time and nothing depends on the machine's speed. All values in seconds.
class Time {
  public:
    // Scaled frame time; inside FixedUpdate the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    // Scaled time since start-up, at the start of this frame.
    static double time();
    static double unscaledTime();
    // Real time since start-up: wall clock, or the virtual clock in headless runs.
    static double realtimeSinceStartup();
    static float timeScale();
    // Negative values are refused with std::invalid_argument.
    static void SetTimeScale(float scale);
    // Frames begun so far: 1 during the first frame.
    static std::int64_t frameCount();
};

}  // namespace eng
