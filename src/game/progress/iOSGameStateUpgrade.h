#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/progress/IGameState.h"
#include "game/progress/LegacyFiles.h"

namespace game {

// Carries the progress of the earlier iPhone/iPad game (Adobe AIR, legacy save versions 1-5)
// into a fresh game state. Run once by the game-state manager on first launch, before it
// saves. A missing, unreadable or malformed legacy file leaves the fresh game as it is.
class iOSGameStateUpgrade {
  public:
    // The legacy record as read on iPhone/iPad: the version and three texts.
    struct GameStateVersionJSON {
        int version = 0;
        std::optional<std::string> currentLevel;
        std::optional<std::string> currentHatID;
        std::optional<std::string> allUnblockedLevels;
    };

    static void UpgradeFromAdobeAirIfNeeded(
        IGameState& gameStateToUpgrade,
        const std::filesystem::path& legacyFolder = LegacyFiles::GetRootFolder());

    // The steps, public so they can be tested one by one.
    static void UnlockAllLevels(IGameState& state);
    static void UnlockAllHats(IGameState& state);
    static std::string RemapCurrentHat(const GameStateVersionJSON& gameStateJSON);
    static std::string RemapCurrentLevel(const GameStateVersionJSON& gameStateJSON);
};

}  // namespace game
