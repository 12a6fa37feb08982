/*
 * Checks tolerant, direction-sensitive equality of lines, zero default ends, and the closest point
 * on a segment.
 */
#include "game/common/SerializableLine.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using eng::Vector2;

TEST(SerializableLineTest, EqualsAndTheClosestPointOfTheSegment) {
    const SerializableLine line({0, 2}, {0, -2});
    EXPECT_TRUE(SerializableLine::Equals(line, SerializableLine({0, 2}, {0, -2.000001f})));
    EXPECT_FALSE(SerializableLine::Equals(line, SerializableLine({0, -2}, {0, 2})));
    EXPECT_FALSE(SerializableLine::Equals(line, SerializableLine({0, 2}, {0, -2.001f})));
    EXPECT_EQ(SerializableLine().start, Vector2(0, 0));
    EXPECT_EQ(SerializableLine().end, Vector2(0, 0));
    EXPECT_EQ(line.GetClosestPointToSegment({1, 1}), Vector2(0, 1));
    // The point projects to y = 5, beyond the end at y = 2, so the result is clamped to that end.
    EXPECT_EQ(line.GetClosestPointToSegment({1, 5}), Vector2(0, 2));
}

}  // namespace
}  // namespace game
