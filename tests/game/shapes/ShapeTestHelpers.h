/*
 * Shared helpers for comparing point lists in the shape tests. The comparison returns a gtest
 * result that carries both lists as text, so a failed expectation shows the actual coordinates.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace eng {
// Lives in the vector's own namespace because gtest looks it up by argument type.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace eng

namespace shapes_test {

using eng::Vector2;

// The same square of area 16 in both windings, each starting at (-2, -2).
inline const std::vector<Vector2> kSquareCcw = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
inline const std::vector<Vector2> kSquareCw = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};

inline std::string Text(const std::vector<Vector2>& points) {
    std::ostringstream os;
    for (const Vector2& p : points)
        os << "(" << p.x << ", " << p.y << ") ";
    return os.str();
}

// Same points in the same order, each coordinate within `eps`.
inline ::testing::AssertionResult SamePoints(const std::vector<Vector2>& actual,
                                             const std::vector<Vector2>& expected, float eps = 1e-4f) {
    // A length mismatch ends the comparison before the loop indexes the shorter list.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        // A NaN coordinate fails the <= test, so it counts as a difference.
        same = std::abs(actual[i].x - expected[i].x) <= eps && std::abs(actual[i].y - expected[i].y) <= eps;
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Text(actual) << "expected " << Text(expected);
}

// Wraps single points as lists to get the same failure text.
inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float eps = 1e-4f) {
    return SamePoints({actual}, {expected}, eps);
}

}  // namespace shapes_test
