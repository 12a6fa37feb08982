/*
 * Builds a new game's state with the level it starts at unlocked.
 */
#include "game/progress/GameState.h"

namespace game {

GameState::GameState(std::string currentLevelID) : currentLevel(std::move(currentLevelID)) {
    unblockedLevels.Set(currentLevel, true);
}

}  // namespace game
