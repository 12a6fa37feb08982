#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/progress/IContentIO.h"
#include "game/progress/IGameStateIO.h"

namespace game {

// The game state over one content store, as the text GameStateJSON describes.
//
// A save that is there but cannot be used (broken text, another version) is never lost: at
// load its bytes are copied, atomically, to a file of its own in the data folder,
// "fractionsGame_GameState.unreadable-<date>-<time>" or
// "fractionsGame_GameState.version-<version>-<date>-<time>", and the copy's name is logged
// before anything may write over the store. Until the copy is written no save or reset
// touches the store: they throw ContentIOError, and try the copy again next time.
class GameStateIO : public IGameStateIO {
  public:
    static constexpr const char* CONTENTIO_NAME = "fractionsGame_GameState";
    static constexpr const char* VERSION_KEY = "version";
    static constexpr int LATEST_GAME_STATE_VERSION = 100;
    static constexpr const char* LOAD_ERROR_LINE =
        "Error while loading game persisted state. User data is lost!: ";

    // `asideFolder`: where copies of unusable saves go; empty for the game's data folder
    // (PersistentData::Path(), asked when a copy is made).
    GameStateIO(IContentIO& contentIO, std::string defaultLevel, std::filesystem::path asideFolder = {});

    void SaveGameState(const IGameState& gameState) override;
    std::unique_ptr<GameState> LoadGameState() override;
    std::unique_ptr<GameState> LoadDefaultGameState() override;
    void ResetUserData() override;
    SavedGameFound LastLoadFound() const override { return lastLoadFound_; }

    // The copy of the unusable save made at the last load; empty when there was none or it
    // could not be written yet.
    const std::filesystem::path& KeptAside() const { return keptAside_; }

    // The text a state is saved as (compact, keys in order, version 100).
    static std::string Serialize(const GameState& gameState);
    // A state from a saved text of version 100. GameStateFormatError when it is not one.
    static std::unique_ptr<GameState> Parse(const std::string& text);

  private:
    // Remembers the store's text to be copied aside and tries to write the copy.
    void SetAside(const std::string& kind);
    // Writes the pending copy if there is one; "" when there is none left to write.
    std::string WritePendingCopy();
    // Throws ContentIOError unless the store may be written over.
    void RequireCopyKept();
    std::unique_ptr<GameState> NewGame() const;

    IContentIO& contentIO;
    std::string defaultLevel;
    std::filesystem::path asideFolder_;
    SavedGameFound lastLoadFound_ = SavedGameFound::None;
    // The unusable save's bytes while their copy is not yet written, and its name's kind.
    std::optional<std::string> pendingBytes_;
    std::string pendingKind_;
    std::filesystem::path keptAside_;
};

}  // namespace game
