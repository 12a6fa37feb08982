/*
 * Checks the easing curves as plain functions from time to progress: exact ends, the symmetry
 * between in, out and in-out variants, overshoot, and lookup by name. The curves come from
 * Ease::All or from small tables, so most checks loop over many types and use the curve's name to
 * label a failure. Only the name test touches shared state, as it switches the log's echo off and
 * on again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/EaseType.h"

namespace {

using eng::Ease;
using eng::EaseType;

TEST(EaseTypeTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    std::size_t count = 0;
    const EaseType* all = Ease::All(count);
    // Pins the size of the list, so adding or removing a curve means changing this number too.
    ASSERT_EQ(count, 33u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(Ease::NameOf(all[i]));
        EXPECT_EQ(Ease::Evaluate(all[i], 0.0f), 0.0f);
        EXPECT_EQ(Ease::Evaluate(all[i], 1.0f), 1.0f);
        // Just inside the ends the curve is close to them: no jump at either end (circ is steepest: 0.014).
        EXPECT_NEAR(Ease::Evaluate(all[i], 1e-4f), 0.0f, 0.02f);
        // For circ, 1 - sqrt(1 - t * t) at t = 0.9999 is about 0.986, which is 0.014 short of the
        // end and within the 0.02 allowed.
        EXPECT_NEAR(Ease::Evaluate(all[i], 1.0f - 1e-4f), 1.0f, 0.02f);
        // Outside [0, 1] the ends hold.
        EXPECT_EQ(Ease::Evaluate(all[i], -0.5f), 0.0f);
        EXPECT_EQ(Ease::Evaluate(all[i], 1.5f), 1.0f);
    }
}

TEST(EaseTypeTest, LinearIsTheIdentity) {
    // Rounding that builds up in t does no harm, since each result is compared with the same t.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f)
        EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::Linear, t), t);
}

TEST(EaseTypeTest, OutIsInMirroredAndInOutMeetsAtTheMiddle) {
    const struct {
        EaseType in, out, inOut;
    } families[] = {
        {EaseType::EaseInQuad, EaseType::EaseOutQuad, EaseType::EaseInOutQuad},
        {EaseType::EaseInCubic, EaseType::EaseOutCubic, EaseType::EaseInOutCubic},
        {EaseType::EaseInQuart, EaseType::EaseOutQuart, EaseType::EaseInOutQuart},
        {EaseType::EaseInQuint, EaseType::EaseOutQuint, EaseType::EaseInOutQuint},
        {EaseType::EaseInSine, EaseType::EaseOutSine, EaseType::EaseInOutSine},
        {EaseType::EaseInExpo, EaseType::EaseOutExpo, EaseType::EaseInOutExpo},
        {EaseType::EaseInCirc, EaseType::EaseOutCirc, EaseType::EaseInOutCirc},
        {EaseType::EaseInBack, EaseType::EaseOutBack, EaseType::EaseInOutBack},
        {EaseType::EaseInBounce, EaseType::EaseOutBounce, EaseType::EaseInOutBounce},
        {EaseType::EaseInElastic, EaseType::EaseOutElastic, EaseType::EaseInOutElastic},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(Ease::NameOf(f.in));
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // With quad at t = 0.25, in(0.75) is 0.5625, so out(0.25) must be 0.4375.
            EXPECT_NEAR(Ease::Evaluate(f.out, t), 1.0f - Ease::Evaluate(f.in, 1.0f - t), 1e-4f);
            // In-out is the in curve squeezed into the first half, the out curve into the second.
            const float inOut = t < 0.5f ? Ease::Evaluate(f.in, 2.0f * t) / 2.0f
                                         : 0.5f + Ease::Evaluate(f.out, 2.0f * t - 1.0f) / 2.0f;
            // Back and Elastic are not held to the squeezed shape, only to the midpoint check
            // after the loop. For quad at t = 0.25 the expected value is in(0.5) / 2 = 0.125.
            if (f.in != EaseType::EaseInBack && f.in != EaseType::EaseInElastic) {
                EXPECT_NEAR(Ease::Evaluate(f.inOut, t), inOut, 1e-4f) << "t = " << t;
            }
        }
        EXPECT_NEAR(Ease::Evaluate(f.inOut, 0.5f), 0.5f, 1e-4f);
    }
    // Ins start slowly, outs fast.
    EXPECT_LT(Ease::Evaluate(EaseType::EaseInCubic, 0.25f), 0.25f);
    EXPECT_GT(Ease::Evaluate(EaseType::EaseOutCubic, 0.25f), 0.25f);
}

TEST(EaseTypeTest, SpringPunchAndBackOvershootTheEnd) {
    float peak[3] = {0.0f, 0.0f, 0.0f};
    const EaseType types[3] = {EaseType::Spring, EaseType::Punch, EaseType::EaseOutBack};
    for (int i = 0; i < 3; ++i) {
        // Samples 0.01 apart may miss the true top, so the peak found can be slightly low. The
        // bounds below ask for a visible overshoot that stays limited.
        for (float t = 0.0f; t <= 1.0f; t += 0.01f)
            peak[i] = std::max(peak[i], Ease::Evaluate(types[i], t));
        EXPECT_GT(peak[i], 1.05f) << Ease::NameOf(types[i]);
        EXPECT_LT(peak[i], 1.6f) << Ease::NameOf(types[i]);
    }
}

TEST(EaseTypeTest, NamesRoundTripAndUnknownNamesWarnAndRunLinear) {
    std::size_t count = 0;
    const EaseType* all = Ease::All(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Starts as Linear so that a lookup which reports success without writing its result fails
        // for the other types.
        EaseType back = EaseType::Linear;
        ASSERT_TRUE(Ease::TryFromName(Ease::NameOf(all[i]), back));
        EXPECT_EQ(back, all[i]);
    }
    EXPECT_EQ(Ease::FromName("easeInCubic"), EaseType::EaseInCubic);
    EXPECT_EQ(Ease::FromName("easeInOutQuad"), EaseType::EaseInOutQuad);

    // The echo setting is global: it is off while a warning is provoked and must be turned on
    // again at the end.
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    EXPECT_EQ(Ease::FromName(""), EaseType::Linear);
    // Checked before the unknown name is looked up, since that lookup adds a warning to the same
    // capture.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Ease::FromName("easeWobbly"), EaseType::Linear);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "\"easeWobbly\""), 1);
    eng::Log::SetEcho(true);
}

}  // namespace
