#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/progress/IGameState.h"

namespace game {

// Where the earlier, Adobe AIR generation of the game kept its save file. Both upgrade
// variants read the same location; the file there is only ever read.
class LegacyFiles {
  public:
    // The legacy application's storage directory on Android.
    static std::string Get_AdobeAir_ApplicationStorageDirectory();
    // The storage directory combined with the legacy persistence folder "PMPersist1".
    static std::filesystem::path GetRootFolder();
    // folder = GetRootFolder(), filename = "fractionsGame_GameState"; always true.
    static bool Get_fractionsGame_GameState_FilePath(std::string& folder, std::string& filename);
};

}  // namespace game

// Shared by both legacy upgrade variants: the tables of the earlier game and the rules that
// carry its progress into a fresh game state.
namespace game::legacy {

// The last level of the earlier game and the first level of the sixth package.
inline constexpr std::string_view ADOBE_AIR_LAST_LEVEL = "FunWorld04End";
inline constexpr std::string_view FIRST_PACKAGE_6_LEVEL = "BabyMammothExit";

// The legacy save's file name inside the legacy folder.
inline constexpr std::string_view GAME_STATE_FILE_NAME = "fractionsGame_GameState";

// A legacy save larger than this is not read (bytes). A real one holds two maps of at most
// about 112 level names each: a few KB.
inline constexpr std::uintmax_t MAX_LEGACY_FILE_BYTES = 1024u * 1024u;

inline constexpr std::size_t LEGACY_HAT_COUNT = 15;
inline constexpr std::size_t ALL_LEVELS_COUNT = 112;
inline constexpr std::size_t RENAMED_LEVEL_COUNT = 111;

// The hats of the earlier game, in the order they are unlocked.
const std::array<std::string_view, LEGACY_HAT_COUNT>& LegacyHats();
// The levels of the new catalogue an upgrade unlocks at once, in the order they are set.
const std::array<std::string_view, ALL_LEVELS_COUNT>& AllLevels();

struct RenamedLevel {
    std::string_view legacyLevel;
    std::string_view newLevel;
};
// Every legacy level and the new level it maps to, in the earlier game's order.
const std::array<RenamedLevel, RENAMED_LEVEL_COUNT>& RenamingTable();

// The new level for a legacy level; empty when the legacy level is not in the table.
std::string_view RenamedLevelFor(std::string_view legacyLevel);
bool IsAmongAllLevels(std::string_view levelID);

// Every field a legacy save may hold; an absent or null text is std::nullopt.
struct LegacyRecord {
    int version = 0;
    std::optional<std::string> currentLevel;
    std::optional<std::string> currentHatID;
    std::optional<std::string> allUnblockedLevels;
    std::optional<std::string> allCompletedLevels;
};

// How reading the legacy file ended.
enum class LegacyReadOutcome {
    NoFolder,    // the folder is missing
    NoFile,      // the file is missing (or is not a file)
    Unreadable,  // an I/O or permission error, too large, or not JSON of the record's shape
    NoRecord,    // empty text or the literal null
    Record,      // `record` holds what was read
};

struct LegacyReadResult {
    LegacyReadOutcome outcome = LegacyReadOutcome::NoFolder;
    LegacyRecord record;
    // The folder and file looked at, as the log lines name them.
    std::string folder;
    std::string path;
    // For Unreadable: why, naming the file (and the field where one is at fault).
    std::string error;
};

// Looks for, reads and parses <legacyFolder>/fractionsGame_GameState. Opens the file for
// reading only and never changes it. Never throws; logs nothing (each variant has its own
// lines).
LegacyReadResult ReadLegacyFile(const std::filesystem::path& legacyFolder);

// Parses the text of a legacy file. Returns the error (empty on success; `fileName` names the
// file in it); `isNull` is set for an empty text or the literal null.
std::string ParseLegacyRecord(std::string_view text, const std::string& fileName,
                              LegacyRecord& record, bool& isNull);

// Parses the JSON text of a legacy level map (level identifier -> flag), keeping the text's
// order. Returns the error (empty on success).
std::string ParseLevelMap(std::string_view text, std::vector<std::pair<std::string, bool>>& map);

void UnlockAllLevels(IGameState& state);
void UnlockAllHats(IGameState& state);
// The legacy worn hat when it is one of the 15 legacy hats, else the empty string (no hat).
std::string RemapCurrentHat(const std::optional<std::string>& legacyHatID);
// A player who reached the end of the earlier game (its unlocked-levels text names
// FunWorld04End) starts the sixth package; otherwise the renaming table's level for the legacy
// current level, or the sixth package when the table has none.
std::string RemapCurrentLevel(const std::optional<std::string>& legacyCurrentLevel,
                              const std::optional<std::string>& allUnblockedLevels);
// For legacy versions 5 and 6, which already name levels of the new catalogue: the legacy
// current level when it is one of the 112, else RemapCurrentLevel's result, so a level the
// catalogue does not hold never sends the player back to the first level.
std::string KeepOrRemapCurrentLevel(const std::optional<std::string>& legacyCurrentLevel,
                                    const std::optional<std::string>& allUnblockedLevels);

}  // namespace game::legacy
