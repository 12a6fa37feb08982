#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/common/LevelObject.h"

namespace game {

// One concept (a learning unit; a page of level selection) of a package.
struct ConceptObject {
    std::string ID;
    // 0-based position among the Concept elements of its package.
    int idx = 0;
    // The levels of all its World elements, in document order.
    std::vector<std::shared_ptr<const LevelObject>> levels;
};

}  // namespace game
