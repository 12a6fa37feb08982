#pragma once

#include <memory>

#include "game/progress/GameState.h"
#include "game/progress/IGameState.h"

namespace game {

// What the last load found in the store.
enum class SavedGameFound {
    None,          // no save at all: the store was empty (a fresh install, or after a reset)
    Valid,         // a save of this format, read back
    Unreadable,    // a save that could not be read (broken text, or the store could not be read)
    OtherVersion,  // a save of another format version (from a newer build, say)
};

// Turns the game state into one saved text and back.
class IGameStateIO {
  public:
    virtual ~IGameStateIO() = default;
    // Writes the whole state. Throws ContentIOError when it could not be written; the state
    // in memory is not touched, so the next save writes everything again.
    virtual void SaveGameState(const IGameState& gameState) = 0;
    // The saved game, or a new game (FirstLaunch true) when there is none to be read.
    virtual std::unique_ptr<GameState> LoadGameState() = 0;
    // A new game; nothing is read or written.
    virtual std::unique_ptr<GameState> LoadDefaultGameState() = 0;
    // Empties the store and commits it; throws ContentIOError like SaveGameState.
    virtual void ResetUserData() = 0;
    // What the last LoadGameState found (None before any).
    virtual SavedGameFound LastLoadFound() const = 0;
};

}  // namespace game
