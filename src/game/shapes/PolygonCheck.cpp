/*
 * Decides whether an outline can become a block and returns the first reason against it, worded to
 * follow the name of the offending field. The order of the tests matters: the corner limit bounds
 * the quadratic search for duplicates, the finite check keeps NaN out of the arithmetic, and the
 * distinct-corner test ensures that the area and diagonal helpers get a non-empty list.
 */
#include "game/shapes/PolygonCheck.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// "The same point": squared distance below 1e-10.
bool SamePoint(eng::Vector2 a, eng::Vector2 b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy < 1e-10;
}

// A corner near any earlier one is not counted, even if that earlier one was itself a duplicate: x
// = 0, 0.000008, 0.000016 on one line y = 0 gives 1.
std::size_t DistinctPoints(const std::vector<eng::Vector2>& vertices) {
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = SamePoint(vertices[i], vertices[j]);
        distinct += seen ? 0 : 1;
    }
    return distinct;
}

// Shoelace area, in double so that large coordinates keep their precision.
double Area(const std::vector<eng::Vector2>& vertices) {
    double twice = 0.0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const eng::Vector2 a = vertices[i];
        const eng::Vector2 b = vertices[(i + 1) % vertices.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // Either winding is accepted, so the sign is dropped.
    return std::fabs(twice) / 2.0;
}

double SquaredDiagonal(const std::vector<eng::Vector2>& vertices) {
    double minX = vertices.front().x, maxX = minX, minY = vertices.front().y, maxY = minY;
    for (const eng::Vector2 v : vertices) {
        minX = std::min(minX, static_cast<double>(v.x));
        maxX = std::max(maxX, static_cast<double>(v.x));
        minY = std::min(minY, static_cast<double>(v.y));
        maxY = std::max(maxY, static_cast<double>(v.y));
    }
    return (maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY);
}

}  // namespace

std::string PolygonCheck::Problem(const std::vector<eng::Vector2>& vertices) {
    if (vertices.size() > MAX_VERTICES) {
        return "has " + std::to_string(vertices.size()) + " corners; a block has at most " +
               std::to_string(MAX_VERTICES);
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const eng::Vector2 v = vertices[i];
        // The finite test is needed beside the range test, since a NaN compares false with the
        // limit and would slip through.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > MAX_COORDINATE ||
            std::fabs(v.y) > MAX_COORDINATE) {
            return "corner " + std::to_string(i + 1) + " is not a finite number within +-1000000";
        }
    }
    const std::size_t distinct = DistinctPoints(vertices);
    if (distinct < 3) {
        return "has " + std::to_string(distinct) + " distinct corner" + (distinct == 1 ? "" : "s") +
               "; a block needs at least 3";
    }
    // Both sides grow with the square of the size, so scaling a shape does not change the verdict.
    // A 2 x 2 square has area 4 against a limit of 0.000008.
    if (Area(vertices) < MIN_RELATIVE_AREA * SquaredDiagonal(vertices))
        return "has no area: its corners lie on one line";
    return {};
}

}  // namespace game
