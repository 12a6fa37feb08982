/*
 * Checks the tolerant comparisons of numbers and vectors. Each row holds a pair and the answer
 * expected from all five comparisons, so they are also checked against each other.
 */
#include "game/common/FloatHelper.h"

#include <gtest/gtest.h>

#include "game/common/Vector2Extensions.h"

namespace {

using game::FloatHelper;

TEST(FloatHelperTest, ComparesWithAStrictToleranceOfOneThousandth) {
    struct Case {
        double a, b;
        bool equal, lower, lowerOrEqual, higher, higherOrEqual;
    };
    // A gap of 0.0009 or 0.0005 counts as equal, so neither number is lower or higher, whichever
    // comes first. At 0.0011 or 0.002 the order counts again and equality ends.
    const Case cases[] = {
        {1.0, 1.0009, true, false, true, false, true},
        {1.0, 1.002, false, true, true, false, false},
        {1.0, 1.0005, true, false, true, false, true},
        {1.0005, 1.0, true, false, true, false, true},
        {2.0, 1.0, false, false, false, true, true},
        // Just past the tolerance on either side is no longer equal.
        {0.0, 0.0011, false, true, true, false, false},
        {0.0011, 0.0, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(FloatHelper::AreEqual(c.a, c.b, 1000), c.equal);
        EXPECT_EQ(FloatHelper::Lower(c.a, c.b, 1000), c.lower);
        EXPECT_EQ(FloatHelper::LowerOrEqual(c.a, c.b, 1000), c.lowerOrEqual);
        EXPECT_EQ(FloatHelper::Higher(c.a, c.b, 1000), c.higher);
        EXPECT_EQ(FloatHelper::HigherOrEqual(c.a, c.b, 1000), c.higherOrEqual);
        // The precision argument does not change the tolerance.
        EXPECT_EQ(FloatHelper::AreEqual(c.a, c.b, 1), c.equal);
    }
    // Both coordinates must be within the tolerance: 0.0009 and 0.0005 pass, but 0.002 in x fails
    // although y matches exactly.
    EXPECT_TRUE(game::Vector2Extensions::VecEquals({1, 1}, {1.0009f, 0.9995f}, 1000));
    EXPECT_FALSE(game::Vector2Extensions::VecEquals({1, 1}, {1.002f, 1}, 1000));
}

}  // namespace
