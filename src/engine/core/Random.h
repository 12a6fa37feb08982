#pragma once

#include <cstdint>

namespace eng {

// The run's uniform random numbers. One generator for the whole run, on the main thread.
// Seeded from the device at first use; a run on the virtual clock (headless, tests) is
// seeded with HEADLESS_SEED so that what it draws is the same on every run and platform.
// The numbers come from our own arithmetic over a 32-bit Mersenne twister, not from the
// standard distributions, whose results differ between standard libraries.
class Random {
  public:
    Random() = delete;

    static constexpr std::uint32_t HEADLESS_SEED = 20260101u;

    static void InitState(std::uint32_t seed);
    // Uniform in [minInclusive, maxInclusive] (both ends can come out).
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1].
    static float value();
};

}  // namespace eng
