/*
 * Checks that seeded draws repeat, that the virtual clock fixes the seed, and that draws spread
 * evenly over their range. The generator keeps one state for the whole process, so a test seeds it
 * before drawing, and the order of draws matters. Draws takes the next floats from that state.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

std::vector<float> Draws(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
        out.push_back(eng::Random::Range(4.0f, 16.0f));
    return out;
}

TEST(RandomTest, ASeedGivesTheSameDrawsEveryTimeAndAnotherSeedOthers) {
    eng::Random::InitState(7);
    const std::vector<float> first = Draws(50);
    eng::Random::InitState(7);
    EXPECT_EQ(Draws(50), first);
    eng::Random::InitState(8);
    EXPECT_NE(Draws(50), first);
}

TEST(RandomTest, TheVirtualClockSeedsTheRunSoHeadlessRunsRepeat) {
    std::vector<float> runs[2];
    for (auto& run : runs) {
        eng::Random::InitState(12345);  // whatever came before
        (void)eng::Random::value();
        eng::Runtime runtime;
        runtime.UseVirtualClock();
        run = Draws(20);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The clock used the headless seed: seeding by hand gives the same twenty numbers.
    eng::Random::InitState(eng::Random::HEADLESS_SEED);
    EXPECT_EQ(Draws(20), runs[0]);
}

TEST(RandomTest, DrawsCoverTheRangeUniformlyAndStayInside) {
    eng::Random::InitState(1);
    int buckets[4] = {};
    constexpr int N = 40000;
    for (int i = 0; i < N; ++i) {
        const float v = eng::Random::Range(9.0f, 25.0f);
        ASSERT_GE(v, 9.0f);
        ASSERT_LE(v, 25.0f);
        // Buckets are 4 wide: 18 gives (18 - 9) / 4 = 2.25, so bucket 2. The end 25 may itself be
        // drawn and gives 4, which min folds into the last bucket.
        ++buckets[std::min(3, static_cast<int>((v - 9.0f) / 4.0f))];
    }
    for (int count : buckets)
        EXPECT_NEAR(count, N / 4, N / 40);

    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const int v = eng::Random::Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        ++seen[v + 1];
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
    EXPECT_EQ(eng::Random::Range(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(eng::Random::Range(5, 2), 5);
    EXPECT_EQ(eng::Random::Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
