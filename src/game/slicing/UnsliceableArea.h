#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace game {

// A named region of a block drawn by the level designer, in the block's local frame. Kept
// with the block's level data; the slicing logic itself does not consult it.
class UnsliceableArea {
  public:
    std::string name;
    std::vector<eng::Vector2> vertices;
};

}  // namespace game
