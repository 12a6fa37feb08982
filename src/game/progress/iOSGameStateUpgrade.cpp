/*
 * Carries a legacy save over into a fresh game state. The upgrade reads the legacy file once,
 * returns early when there is nothing usable, and otherwise unlocks all levels and hats and sets
 * the current level and hat from the record. The remaining methods forward to the shared helpers
 * in `legacy`.
 */
#include "game/progress/iOSGameStateUpgrade.h"

#include "engine/core/Log.h"

namespace game {

void iOSGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(IGameState& gameStateToUpgrade,
                                                      const std::filesystem::path& legacyFolder) {
    eng::Log::Debug("Attempting savegame upgrade.");
    const legacy::LegacyReadResult read = legacy::ReadLegacyFile(legacyFolder);
    switch (read.outcome) {
        case legacy::LegacyReadOutcome::NoFolder:
            eng::Log::Debug("Folder doesn't exists: " + read.folder);
            return;
        case legacy::LegacyReadOutcome::NoFile:
            eng::Log::Debug("File doesn't exists: " + read.path);
            return;
        // Unreadable and Record go on below; the two cases above have no file to work from.
        default:
            break;
    }
    eng::Log::Debug("Attempting to upgrade a legacy savegame.");
    if (read.outcome == legacy::LegacyReadOutcome::Unreadable) {
        // An unreadable or malformed legacy file must not stop start-up: the fresh game stays.
        eng::Log::Warning("Exception trying to read the Adobe Air savegame: " + read.error);
        return;
    }
    // A record with version 0 or less is dropped without a log line, and the state stays
    // untouched.
    if (read.outcome != legacy::LegacyReadOutcome::Record || read.record.version <= 0) return;
    // Together with the test above, this lets versions 1 to 5 through: 5 is upgraded, 6 is only
    // logged.
    if (read.record.version >= 6) {
        eng::Log::Debug("Savegame detected: " + std::to_string(read.record.version));
        return;
    }
    GameStateVersionJSON gameStateJSON;
    gameStateJSON.version = read.record.version;
    gameStateJSON.currentLevel = read.record.currentLevel;
    gameStateJSON.currentHatID = read.record.currentHatID;
    gameStateJSON.allUnblockedLevels = read.record.allUnblockedLevels;

    // Unlocking does not depend on the record: its own list of unlocked levels serves only as
    // input to RemapCurrentLevel.
    UnlockAllLevels(gameStateToUpgrade);
    UnlockAllHats(gameStateToUpgrade);
    gameStateToUpgrade.SetCurrentLevel(RemapCurrentLevel(gameStateJSON));
    gameStateToUpgrade.SetCurrentHatID(RemapCurrentHat(gameStateJSON));
}

void iOSGameStateUpgrade::UnlockAllLevels(IGameState& state) { legacy::UnlockAllLevels(state); }

void iOSGameStateUpgrade::UnlockAllHats(IGameState& state) { legacy::UnlockAllHats(state); }

std::string iOSGameStateUpgrade::RemapCurrentHat(const GameStateVersionJSON& gameStateJSON) {
    return legacy::RemapCurrentHat(gameStateJSON.currentHatID);
}

std::string iOSGameStateUpgrade::RemapCurrentLevel(const GameStateVersionJSON& gameStateJSON) {
    return legacy::RemapCurrentLevel(gameStateJSON.currentLevel, gameStateJSON.allUnblockedLevels);
}

}  // namespace game
