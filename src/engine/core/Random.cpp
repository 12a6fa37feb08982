#include "engine/core/Random.h"

#include <random>

namespace eng {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

float Random::value() {
    // 24 bits: every value is exact in a float, and 1 can come out.
    constexpr std::uint32_t STEPS = (1u << 24) - 1u;
    const std::uint32_t bits = static_cast<std::uint32_t>(Generator()()) >> 8;
    return static_cast<float>(bits) / static_cast<float>(STEPS);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias below 2^-32 for any span an int can have.
    const std::uint64_t pick = (static_cast<std::uint64_t>(Generator()()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(pick));
}

}  // namespace eng
