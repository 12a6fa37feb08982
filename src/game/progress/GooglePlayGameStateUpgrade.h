#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/progress/IGameState.h"
#include "game/progress/LegacyFiles.h"

namespace game {

// Carries the progress of the earlier Android game (Adobe AIR, legacy save versions 1-6) into a
// fresh game state. Run once by the game-state manager on first launch, before it saves.
// Every problem with the legacy file ends without an upgrade: the fresh game stays.
class GooglePlayGameStateUpgrade {
  public:
    // The legacy record as read on Android: the version and four texts.
    using GameStateVersionJSON = legacy::LegacyRecord;

    static void UpgradeFromAdobeAirIfNeeded(
        IGameState& gameStateToUpgrade,
        const std::filesystem::path& legacyFolder = LegacyFiles::GetRootFolder());

    // The steps, public so they can be tested one by one.
    static bool TryToExtractAdobeAirSavegame(
        GameStateVersionJSON& gameStateJSON,
        const std::filesystem::path& legacyFolder = LegacyFiles::GetRootFolder());
    static void PortSavegameContent(const GameStateVersionJSON& gameStateJSON,
                                    IGameState& gameStateToUpgrade);
    static void UnlockAllLevels(IGameState& state);
    static void UnlockAllHats(IGameState& state);
    static std::string RemapCurrentHat(const GameStateVersionJSON& gameStateJSON);
    static std::string RemapCurrentLevelV4ToV5(const GameStateVersionJSON& gameStateJSON);
    static void ConvertUnlockedAndCompletedLevels(const GameStateVersionJSON& gameStateJSON,
                                                  IGameState& gameState);
};

}  // namespace game
