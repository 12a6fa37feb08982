#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/menus/SwipeBehaviour.h"
#include "game/menus/WorldSelectionScrollElementBehaviour.h"
#include "game/progress/LevelManager.h"

namespace game {

// The main menu's swipe list of worlds: one card per package of the catalogue.
class WorldSelectionScrollListBehaviour : public SwipeBehaviour {
  public:
    // Scene data: the cards placed in the scene, at least one per package. Surplus cards are
    // hidden; packages beyond the last card are logged and cannot be chosen.
    std::vector<eng::Ref<WorldSelectionScrollElementBehaviour>> worldSelectElements;

    void Init(const LevelManager::Packages& packages,
              std::function<void(const std::string&)> onClickLevelButton);
};

}  // namespace game
