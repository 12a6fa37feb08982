#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace game {

// One library shape: its polygon in the game's y-up frame, sorted clockwise. Owned by the
// shape library; blocks copy the vertices into their own shape.
class ShapeDef {
  public:
    ShapeDef() = default;
    explicit ShapeDef(std::vector<eng::Vector2> vertices_) : vertices(std::move(vertices_)) {}

    std::vector<eng::Vector2> vertices;
};

}  // namespace game
