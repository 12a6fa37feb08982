#pragma once

#include <optional>
#include <string>

#include "game/progress/IGameState.h"

namespace game {

// Owns the player's one game state for the whole run and writes it on request.
class IGameStateManager {
  public:
    virtual ~IGameStateManager() = default;
    // The one state in memory; the same object for the whole run.
    virtual IGameState& GameState() = 0;
    // Writes the whole state. Throws ContentIOError when it could not be written; the state in
    // memory keeps every change, and the next Save() writes everything.
    virtual void Save() = 0;
    // Starts a new game: the state in memory becomes a new game (the same object) and the saved
    // game is erased. Throws ContentIOError when the erasing could not be written.
    virtual void ResetUserData() = 0;
    // Wears `hatID` (none: no hat) and saves when that changed the worn hat, so the choice
    // survives the app being closed right away. Throws like Save(); the hat stays worn.
    virtual void SetCurrentHatAndSave(std::optional<std::string> hatID) = 0;
};

}  // namespace game
