/*
 * Checks the stopwatch against a clock moved by hand, so elapsed times are exact, and checks that
 * the system clock never runs backwards.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Stopwatch.h"

namespace {

TEST(StopwatchTest, RunningSpansAddUpAndStoppedTimeDoesNot) {
    eng::ManualClock clock;
    clock.Advance(5000);  // the clock's zero is not the stopwatch's
    eng::Stopwatch watch(clock);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
    watch.Start();
    clock.Advance(1500);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1500);
    watch.Start();  // already running: no new span
    watch.Stop();
    clock.Advance(60000);
    // A second Stop adds nothing: the 60000 ms since the first one stay out of the total.
    watch.Stop();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1500);
    watch.Start();
    clock.Advance(250);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1750);
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
}

TEST(StopwatchTest, MillisecondsBeyond32BitsAreKept) {
    eng::ManualClock clock;
    eng::Stopwatch watch = eng::Stopwatch::StartNew(clock);
    // 4,320,000,000 ms against 2^32 = 4,294,967,296; the LL makes the product itself 64 bits wide.
    const std::int64_t fiftyDays = 50LL * 24 * 3600 * 1000;  // above 2^32
    clock.Advance(fiftyDays);
    EXPECT_EQ(watch.ElapsedMilliseconds(), fiftyDays);
}

TEST(StopwatchTest, TheSystemClockNeverGoesBack) {
    const eng::MonotonicClock& clock = eng::MonotonicClock::System();
    std::int64_t last = clock.NowMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = clock.NowMilliseconds();
        // Equal is allowed, as many readings fall within one millisecond.
        EXPECT_GE(now, last);
        last = now;
    }
}

}  // namespace
