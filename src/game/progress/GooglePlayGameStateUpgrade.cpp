/*
 * Turns a save record left by the Adobe AIR game into calls on a game state that already exists.
 * Extraction comes first and ends in a yes or no, with the version range checked there; only on
 * yes does the port run, and it picks its conversion by version. Finding and reading the file,
 * parsing the level maps and choosing replacement levels and hats are left to the legacy helpers.
 * Nothing here saves, so the caller has to write the state afterwards.
 */
#include "game/progress/GooglePlayGameStateUpgrade.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace game {

void GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(
    IGameState& gameStateToUpgrade, const std::filesystem::path& legacyFolder) {
    // Filled only when extraction returns true, so the port never sees a half-read record.
    GameStateVersionJSON gameStateJSON;
    if (TryToExtractAdobeAirSavegame(gameStateJSON, legacyFolder))
        PortSavegameContent(gameStateJSON, gameStateToUpgrade);
}

bool GooglePlayGameStateUpgrade::TryToExtractAdobeAirSavegame(
    GameStateVersionJSON& gameStateJSON, const std::filesystem::path& legacyFolder) {
    eng::Log::Debug("Attempting Adobe Air savegame upgrade.");
    legacy::LegacyReadResult read = legacy::ReadLegacyFile(legacyFolder);
    // A missing folder or file is the normal case on a device that never had the earlier game, so
    // both are logged at debug level. The switch further down handles a file that exists but gives
    // no record, and warns.
    switch (read.outcome) {
        case legacy::LegacyReadOutcome::NoFolder:
            eng::Log::Debug("Folder doesn't exists: " + read.folder);
            return false;
        case legacy::LegacyReadOutcome::NoFile:
            eng::Log::Debug("File doesn't exists: " + read.path);
            return false;
        default:
            break;
    }
    eng::Log::Debug("Attempting to upgrade a legacy savegame.");
    switch (read.outcome) {
        case legacy::LegacyReadOutcome::Unreadable:
            // Any read or parse error (permission, I/O, size, syntax, a field of the wrong
            // kind) ends here: the fresh game stays and start-up goes on.
            eng::Log::Warning("Exception trying to read the Adobe Air savegame: " + read.error);
            return false;
        case legacy::LegacyReadOutcome::NoRecord:
            eng::Log::Warning("Invalid Adobe Air savegame");
            return false;
        default:
            break;
    }
    const int version = read.record.version;
    // Both ends count: 0 and 7 are refused, 1 and 6 pass. The port relies on this range when it
    // picks a branch.
    if (version <= 0 || version > 6) {
        eng::Log::Warning("Invalid Adobe Air savegame. Version number : " +
                          std::to_string(version));
        return false;
    }
    eng::Log::Debug("Valid Adobe Air savegame extracted");
    // The output is assigned only after every check has passed; on each false return the caller's
    // record is as it was.
    gameStateJSON = std::move(read.record);
    return true;
}

void GooglePlayGameStateUpgrade::PortSavegameContent(const GameStateVersionJSON& gameStateJSON,
                                                     IGameState& gameStateToUpgrade) {
    std::string currentLevel;
    // Versions 1 to 4 open all levels and always send the current level through the remapping.
    // Version 5 opens all levels too but goes through the keep-or-remap helper. Version 6 is the
    // only one whose own unlocked and completed maps are carried over.
    if (gameStateJSON.version >= 1 && gameStateJSON.version <= 4) {
        UnlockAllLevels(gameStateToUpgrade);
        currentLevel = RemapCurrentLevelV4ToV5(gameStateJSON);
    } else if (gameStateJSON.version == 5) {
        UnlockAllLevels(gameStateToUpgrade);
        currentLevel = legacy::KeepOrRemapCurrentLevel(gameStateJSON.currentLevel,
                                                       gameStateJSON.allUnblockedLevels);
    } else if (gameStateJSON.version == 6) {
        eng::Log::Debug("Pomerell Game on Google Play 1.03.06 detected.");
        ConvertUnlockedAndCompletedLevels(gameStateJSON, gameStateToUpgrade);
        currentLevel = legacy::KeepOrRemapCurrentLevel(gameStateJSON.currentLevel,
                                                       gameStateJSON.allUnblockedLevels);
    } else {
        return;  // TryToExtractAdobeAirSavegame hands over versions 1-6 only
    }
    // Reached for every version from 1 to 6, even when a level map of version 6 could not be
    // parsed: the current level and the hats are still ported then.
    gameStateToUpgrade.SetCurrentLevel(std::move(currentLevel));
    gameStateToUpgrade.SetCurrentHatID(RemapCurrentHat(gameStateJSON));
    // All hats are opened whatever the version, since no branch above converts a saved list of
    // hats.
    UnlockAllHats(gameStateToUpgrade);
}

void GooglePlayGameStateUpgrade::UnlockAllLevels(IGameState& state) {
    legacy::UnlockAllLevels(state);
}

void GooglePlayGameStateUpgrade::UnlockAllHats(IGameState& state) { legacy::UnlockAllHats(state); }

std::string GooglePlayGameStateUpgrade::RemapCurrentHat(const GameStateVersionJSON& gameStateJSON) {
    return legacy::RemapCurrentHat(gameStateJSON.currentHatID);
}

std::string GooglePlayGameStateUpgrade::RemapCurrentLevelV4ToV5(
    const GameStateVersionJSON& gameStateJSON) {
    return legacy::RemapCurrentLevel(gameStateJSON.currentLevel, gameStateJSON.allUnblockedLevels);
}

void GooglePlayGameStateUpgrade::ConvertUnlockedAndCompletedLevels(
    const GameStateVersionJSON& gameStateJSON, IGameState& gameState) {
    // Each map is parsed whole before any flag is set, so a bad map sets nothing; what the
    // map before it set stays.
    std::vector<std::pair<std::string, bool>> map;
    // An absent or empty unlocked map is not an error: it is skipped and the completed map is
    // still read. A malformed one ends the method, so the completed levels are not ported either.
    if (gameStateJSON.allUnblockedLevels && !gameStateJSON.allUnblockedLevels->empty()) {
        const std::string error = legacy::ParseLevelMap(*gameStateJSON.allUnblockedLevels, map);
        if (!error.empty()) {
            eng::Log::Warning(
                "Unable to ConvertUnlockedAndCompletedLevels. JsonSerializationException: "
                "allUnblockedLevels: " + error);
            return;
        }
        for (const auto& entry : map)
            gameState.SetLevelUnblocked(entry.first, entry.second);
    }
    if (!gameStateJSON.allCompletedLevels || gameStateJSON.allCompletedLevels->empty()) return;
    const std::string error = legacy::ParseLevelMap(*gameStateJSON.allCompletedLevels, map);
    if (!error.empty()) {
        eng::Log::Warning(
            "Unable to ConvertUnlockedAndCompletedLevels. JsonSerializationException: "
            "allCompletedLevels: " + error);
        return;
    }
    // Each entry's own value is passed on, so an entry stored as false sets the flag to false
    // rather than being skipped.
    for (const auto& entry : map)
        gameState.SetLevelCompleted(entry.first, entry.second);
}

}  // namespace game
