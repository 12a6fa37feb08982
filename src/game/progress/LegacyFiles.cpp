/*
 * Reads the earlier game's save and works out which level and hat its player gets in the new one.
 * ReadLegacyFile checks the folder, the file and its size, then passes the text to
 * ParseLegacyRecord; problems come back as an outcome with an error text. The record keeps the
 * unlocked and completed levels as raw text, and ParseLevelMap reads a level map from such text.
 * The remapping functions only search the constant tables and return a name, so the caller has to
 * apply the result to a game state. No mutable state is shared between calls.
 */
#include "game/progress/LegacyFiles.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"
#include "engine/platform/Files.h"

namespace game {

std::string LegacyFiles::Get_AdobeAir_ApplicationStorageDirectory() {
    return "/data/data/air.com.brelwyn.Pomerell/com.brelwyn.Pomerell/Local Store";
}

std::filesystem::path LegacyFiles::GetRootFolder() {
    return std::filesystem::path(Get_AdobeAir_ApplicationStorageDirectory()) / "PMPersist1";
}

// Gives the folder and the file name separately and does not look at the disk, so true does not
// mean that the file exists.
bool LegacyFiles::Get_fractionsGame_GameState_FilePath(std::string& folder,
                                                       std::string& filename) {
    folder = GetRootFolder().string();
    filename = std::string(legacy::GAME_STATE_FILE_NAME);
    return true;
}

namespace legacy {
namespace {

namespace fs = std::filesystem;

// Serves both as the list of hats to unlock and as the test for a known worn hat, so a name
// removed here also stops being kept by RemapCurrentHat.
constexpr std::array<std::string_view, LEGACY_HAT_COUNT> kLegacyHats = {
    "WinterHat", "MexicanHat",  "ReindeerHat", "OctopusHat", "PlungerHat",
    "VikingHat", "TopHat",      "BeaverHat",   "IndieHat",   "MinerHat",
    "IceCreamHat", "AviatorHat", "BowlerHat",  "GirlCapHat", "CowboyHat",
};

// The number of names must equal ALL_LEVELS_COUNT. Too many do not compile, but too few do: the
// remaining entries would be empty names, which UnlockAllLevels would pass to the game state and
// IsAmongAllLevels would accept as a level.
constexpr std::array<std::string_view, ALL_LEVELS_COUNT> kAllLevels = {
    "FunMammothIntro", "FunBridge", "FunVolcanoEruption", "FunBubblesTutorial", "SplitGroups1",
    "FunRopesTutorial", "SplitGroups2", "SplitGroups3", "SplitGroups4", "RewardSplitGroups",
    "EqualShares1", "EqualShares2", "EqualShares3", "EqualShares4", "FunChainReaction",
    "EqualShares5", "EqualShares6", "EqualShares7", "EqualShares8", "RewardEqualShares",
    "FunChainedLavaBlocks", "OutlinesIntro1", "OutlinesIntro2", "SymbolicNot1", "SymbolicNot2",
    "RewardSymbRepA", "SymbolicNot3", "SymbolicNot4", "SymbolicNot5", "FunMammothLaunch",
    "SymbolicNot6", "RewardSymbRepB", "World2FunIntro", "SymbToNumNot1", "SymbToNumNot2",
    "SymbToNumNot3", "SymbToNumNot4", "RewardNumRepA", "FunWhaleReveal", "DenominatorRole1",
    "DenominatorRole2", "DenominatorRole3", "DenominatorRole4", "RewardNumRepB",
    "NumeratorRole1", "NumeratorRole2", "NumeratorRole3", "FunWhaleDivesUnderwater",
    "NumeratorRole4", "NumeratorRole5", "NumeratorRole6", "NumeratorRole7", "NumeratorRole8",
    "RewardNumRepC", "World02FunEnd", "Ordering1", "Ordering2", "Ordering3", "RewardCmpFract",
    "EquivalentFract1", "EquivalentFract2", "EquivalentFract3", "RewardEquivFractA",
    "EquivalentFract4", "FunDiagonalSlice", "EquivalentFract5", "EquivalentFract6",
    "EquivalentFract7", "RewardEquivFractB", "FunLinkedShapes", "FunFreeSliceColumn",
    "FractionSub1", "FractionSub2", "FractionSub3", "FractionSub4", "FractionSub5",
    "RewardFractSub", "FunWorld3Outro", "FunMysteriousEyes", "FractionSize1", "FractionSize2",
    "FractionSize3", "FractionSize4", "FractionSize5", "FunFall", "FractionSize6",
    "FractionSize7", "RewardFractionSize", "EquivalentFract8", "EquivalentFract9",
    "EquivalentFract10", "FunMushroomJingleIntro", "EquivalentFract11", "EquivalentFract12",
    "EquivalentFract13", "RewardEquivalentFractC", "FunJenga", "FractionsOnUA1",
    "FractionsOnUA2", "FunRockstarMushroom", "FractionsOnUA3", "FractionsOnUA4",
    "RewardFractionsOnUA", "FunRockRamp", "Circle1", "Circle2", "Circle3", "Circle4", "Circle5",
    "RewardCircle", "World04FunEnd", "BabyMammothExit",
};

// Each level of the earlier game and the level of this catalogue its player continues at.
constexpr std::array<RenamedLevel, RENAMED_LEVEL_COUNT> kRenamingTable = {{
    {"FunMammothIntro", "FunMammothIntro"},
    {"FunBridge", "FunBridge"},
    {"FunVolcanoEruption", "FunVolcanoEruption"},
    {"FunBubblesTutorial", "FunBubblesTutorial"},
    {"SplitGroups1", "FunRopesTutorial"},
    {"FunRopesTutorial", "FunRopesTutorial"},
    {"SplitGroups2", "SplitGroups2"},
    {"SplitGroups3", "SplitGroups3"},
    {"SplitGroups4", "SplitGroups4"},
    {"RewardSplitGroups", "RewardSplitGroups"},
    {"EqualShares1", "EqualShares1"},
    {"EqualShares2", "EqualShares2"},
    {"EqualShares3", "EqualShares3"},
    {"EqualShares4", "EqualShares4"},
    {"FunChainReaction", "FunChainReaction"},
    {"EqualShares5", "EqualShares5"},
    {"EqualShares6", "EqualShares6"},
    {"EqualShares7", "EqualShares8"},
    {"EqualShares8", "EqualShares8"},
    {"RewardEqualShares", "RewardEqualShares"},
    {"FunChainedLavaBlocks", "FunMammothLaunch"},
    {"OutlinesIntro1", "OutlinesIntro1"},
    {"OutlinesIntro2", "OutlinesIntro2"},
    {"SymbolicNot1", "SymbolicNot1"},
    {"SymbolicNot2", "SymbolicNot2"},
    {"RewardSymbRepA", "RewardSymbRepA"},
    {"SymbolicNot3", "SymbolicNot3"},
    {"SymbolicNot4", "SymbolicNot6"},
    {"SymbolicNot5", "SymbolicNot6"},
    {"FunMammothLaunch", "SymbolicNot6"},
    {"SymbolicNot6", "RewardSymbRepB"},
    {"RewardSymbRepB", "RewardSymbRepB"},
    {"FunWorld2Intro", "SymbToNumNot1"},
    {"SymbToNumNot1", "SymbToNumNot1"},
    {"SymbToNumNot2", "SymbToNumNot2"},
    {"SymbToNumNot3", "SymbToNumNot4"},
    {"SymbToNumNot4", "SymbToNumNot4"},
    {"RewardNumRepA", "RewardNumRepA"},
    {"FunWhaleReveal", "DenominatorRole1"},
    {"DenominatorRole1", "DenominatorRole1"},
    {"DenominatorRole2", "DenominatorRole2"},
    {"DenominatorRole3", "DenominatorRole4"},
    {"DenominatorRole4", "DenominatorRole4"},
    {"RewardNumRepB", "RewardNumRepB"},
    {"NumeratorRole1", "NumeratorRole1"},
    {"NumeratorRole2", "NumeratorRole2"},
    {"NumeratorRole3", "NumeratorRole3"},
    {"FunWhaleDivesUnderwater", "NumeratorRole4"},
    {"NumeratorRole4", "NumeratorRole4"},
    {"NumeratorRole5", "NumeratorRole5"},
    {"NumeratorRole6", "NumeratorRole6"},
    {"NumeratorRole7", "NumeratorRole7"},
    {"NumeratorRole8", "NumeratorRole8"},
    {"RewardNumRepC", "RewardNumRepC"},
    {"FunWorld02End", "FunRockRamp"},
    {"Ordering1", "FunRockRamp"},
    {"Ordering2", "FunRockRamp"},
    {"Ordering3", "FunRockRamp"},
    {"RewardCmpFract", "FunRockRamp"},
    {"EquivalentFract1", "FunRockRamp"},
    {"EquivalentFract2", "FunRockRamp"},
    {"EquivalentFract3", "FunRockRamp"},
    {"RewardEquivFractA", "FunRockRamp"},
    {"EquivalentFract4", "FunRockRamp"},
    {"FunDiagonalSlice", "FunRockRamp"},
    {"EquivalentFract5", "FunRockRamp"},
    {"EquivalentFract6", "FunRockRamp"},
    {"EquivalentFract7", "FunRockRamp"},
    {"RewardEquivFractB", "FunRockRamp"},
    {"FunLinkedShapes", "FunRockRamp"},
    {"FunFreeSliceColumn", "FunRockRamp"},
    {"FractionSub1", "FunRockRamp"},
    {"FractionSub2", "FunRockRamp"},
    {"FractionSub3", "FunRockRamp"},
    {"FractionSub4", "FunRockRamp"},
    {"FractionSub5", "FunRockRamp"},
    {"RewardFractSub", "FunRockRamp"},
    {"FunWorld3Outro", "FunRockRamp"},
    {"FunMysteriousEyes", "FunMysteriousEyes"},
    {"FractionSize1", "FractionSize1"},
    {"FractionSize2", "FractionSize2"},
    {"FractionSize3", "FractionSize3"},
    {"FractionSize4", "FractionSize4"},
    {"FractionSize5", "FractionSize5"},
    {"FunFall", "RewardFractionSize"},
    {"FractionSize6", "FractionSize6"},
    {"FractionSize7", "FractionSize7"},
    {"RewardFractionSize", "EquivalentFract8"},
    {"EquivalentFract8", "EquivalentFract8"},
    {"EquivalentFract9", "EquivalentFract9"},
    {"EquivalentFract10", "EquivalentFract10"},
    {"FunMushroomJingleIntro", "EquivalentFract11"},
    {"EquivalentFract11", "EquivalentFract11"},
    {"EquivalentFract12", "EquivalentFract12"},
    {"EquivalentFract13", "EquivalentFract13"},
    {"RewardEquivalentFractC", "EquivalentFract13"},
    {"FunJenga", "FractionsOnUA1"},
    {"FractionsOnUA1", "FractionsOnUA1"},
    {"FractionsOnUA2", "FractionsOnUA2"},
    {"FunRockstarMushroom", "FractionsOnUA3"},
    {"FractionsOnUA3", "FractionsOnUA3"},
    {"FractionsOnUA4", "FractionsOnUA4"},
    {"RewardFractionsOnUA", "FunLinkedShapes"},
    {"FunRockRamp", "FractionSub1"},
    {"Circle1", "FractionSub1"},
    {"Circle2", "FractionSub1"},
    {"Circle3", "FractionSub1"},
    {"Circle4", "FractionSub1"},
    {"Circle5", "FractionSub1"},
    {"RewardCircle", "RewardFractSub"},
    {"FunWorld04End", "World04FunEnd"},
}};

// An optional text field of the record: a string, null or absent. The earlier game wrote
// nothing else there; any other value makes the file unreadable as a whole.
std::string ReadText(const nlohmann::json& object, const char* key, std::optional<std::string>& out,
                     const std::string& fileName) {
    // An empty return value means success. `out` is left untouched for an absent or null field, so
    // it has to be none beforehand; ParseLegacyRecord sees to that by resetting the record first.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return {};
    if (!found->is_string())
        return fileName + ": field \"" + key + "\" is not a text (" + eng::QuoteJson(*found) + ")";
    out = found->get<std::string>();
    return {};
}

}  // namespace

// These accessors return references to constants that live as long as the program, so callers may
// keep the references and the string views inside them.
const std::array<std::string_view, LEGACY_HAT_COUNT>& LegacyHats() { return kLegacyHats; }
const std::array<std::string_view, ALL_LEVELS_COUNT>& AllLevels() { return kAllLevels; }
const std::array<RenamedLevel, RENAMED_LEVEL_COUNT>& RenamingTable() { return kRenamingTable; }

// Matches the exact legacy name, including case, and only against the left column.
// "FunWorld2Intro" gives "SymbToNumNot1", while the new catalogue's "World2FunIntro" is not a
// legacy name and gives an empty view. No row has an empty new level, so an empty result can only
// mean that the name was not found.
std::string_view RenamedLevelFor(std::string_view legacyLevel) {
    for (const RenamedLevel& entry : kRenamingTable) {
        if (entry.legacyLevel == legacyLevel) return entry.newLevel;
    }
    return {};
}

bool IsAmongAllLevels(std::string_view levelID) {
    return std::find(kAllLevels.begin(), kAllLevels.end(), levelID) != kAllLevels.end();
}

// After an error the record may be partly filled: a valid version followed by a numeric
// currentLevel leaves the version set. Callers must check the returned text before using the
// record.
std::string ParseLegacyRecord(std::string_view text, const std::string& fileName,
                              LegacyRecord& record, bool& isNull) {
    record = LegacyRecord{};
    isNull = false;
    // An empty text (or only white space) holds no record, as does the literal null.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        // Handled before the parser runs, because an empty text is not valid JSON and would
        // otherwise be reported as an error.
        isNull = true;
        return {};
    }
    const eng::JsonParseResult parsed = eng::ParseJsonDocument(text);
    if (!parsed.ok()) return fileName + ": " + parsed.error;
    const nlohmann::json& doc = parsed.value;
    if (doc.is_null()) {
        isNull = true;
        return {};
    }
    if (!doc.is_object())
        return fileName + ": not a JSON object (" + eng::QuoteJson(doc) + ")";

    const auto version = doc.find("version");
    // A missing or null version is accepted and leaves record.version at 0.
    if (version != doc.end() && !version->is_null()) {
        // A signed 32-bit whole number; anything else is not a version the earlier game wrote.
        bool ok = false;
        if (version->is_number_integer()) {
            // The JSON library stores non-negative whole numbers as unsigned and negative ones as
            // signed, so each kind is range-checked in its own 64-bit type before narrowing.
            // 3000000000 fails against the limit of 2147483647, -1 passes in the signed branch,
            // and 5.0 is a floating-point value that reaches neither branch and is refused.
            if (version->is_number_unsigned()) {
                const auto v = version->get<std::uint64_t>();
                ok = v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
                if (ok) record.version = static_cast<int>(v);
            } else {
                const auto v = version->get<std::int64_t>();
                ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
                if (ok) record.version = static_cast<int>(v);
            }
        }
        if (!ok)
            return fileName + ": field \"version\" is not a 32-bit whole number (" +
                   eng::QuoteJson(*version) + ")";
    }
    // The first field that is not a text ends the parse, so the error names one field even when
    // several are wrong.
    for (const auto& [key, field] :
         {std::pair{"currentLevel", &record.currentLevel},
          std::pair{"currentHatID", &record.currentHatID},
          std::pair{"allUnblockedLevels", &record.allUnblockedLevels},
          std::pair{"allCompletedLevels", &record.allCompletedLevels}}) {
        std::string error = ReadText(doc, key, *field, fileName);
        if (!error.empty()) return error;
    }
    return {};
}

// The output is cleared first and filled only at the end, so it is empty after any error. An empty
// object is a success with no entries, which only the returned text tells apart from a failure.
std::string ParseLevelMap(std::string_view text,
                          std::vector<std::pair<std::string, bool>>& map) {
    map.clear();
    // The shared parse bounds size and nesting and reports every parser failure as text; the
    // second parse keeps the map's own order, which the engine's document does not.
    const eng::JsonParseResult parsed = eng::ParseJsonDocument(text);
    if (!parsed.ok()) return parsed.error;
    if (!parsed.value.is_object())
        return "not a map of level to flag (" + eng::QuoteJson(parsed.value) + ")";
    nlohmann::ordered_json ordered;
    // This parse throws on failure, unlike the engine's, so the exception is turned into the same
    // kind of error text.
    try {
        ordered = nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        return std::string("invalid JSON: ") + e.what();
    }
    // Entries are collected apart from `map`, so a bad flag halfway through does not leave the
    // caller with the levels before it. Only true and false count as flags; 1 or "true" is an
    // error.
    std::vector<std::pair<std::string, bool>> entries;
    entries.reserve(ordered.size());
    for (auto it = ordered.begin(); it != ordered.end(); ++it) {
        if (!it.value().is_boolean())
            return "level \"" + eng::ClipText(it.key()) + "\" has no true/false flag (" +
                   eng::ClipText(it.value().dump()) + ")";
        entries.emplace_back(it.key(), it.value().get<bool>());
    }
    map = std::move(entries);
    return {};
}

// Each check returns its own outcome before the next one runs, so a missing save can be told apart
// from one that exists but cannot be used. The folder and path are filled in first and are
// therefore present in every result.
LegacyReadResult ReadLegacyFile(const std::filesystem::path& legacyFolder) {
    LegacyReadResult result;
    result.folder = legacyFolder.string();
    const fs::path file = legacyFolder / GAME_STATE_FILE_NAME;
    result.path = file.string();

    std::error_code ec;
    const fs::file_status folderStatus = fs::status(legacyFolder, ec);
    // A missing path may also set the error code, so those two codes are let through here and end
    // as NoFolder below. not_a_directory arises when a parent in the path is a plain file.
    // Anything else, such as denied permission, is Unreadable, since the save may well be there.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        result.outcome = LegacyReadOutcome::Unreadable;
        result.error = result.folder + ": cannot look at the folder: " + ec.message();
        return result;
    }
    // Also true when something other than a folder has this name.
    if (!fs::is_directory(folderStatus)) {
        result.outcome = LegacyReadOutcome::NoFolder;
        return result;
    }
    const fs::file_status fileStatus = fs::status(file, ec);
    // The folder may have vanished since the check above; that too counts as a missing file and
    // not as an error.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        result.outcome = LegacyReadOutcome::Unreadable;
        result.error = result.path + ": cannot look at the file: " + ec.message();
        return result;
    }
    // A folder bearing the save's name is treated as no file at all, while other special files go
    // on to the next check and are reported as Unreadable.
    if (!fs::exists(fileStatus) || fs::is_directory(fileStatus)) {
        result.outcome = LegacyReadOutcome::NoFile;
        return result;
    }
    // A pipe or a device would block or never end: only a plain file is read.
    if (!fs::is_regular_file(fileStatus)) {
        result.outcome = LegacyReadOutcome::Unreadable;
        result.error = result.path + ": not a regular file";
        return result;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        result.outcome = LegacyReadOutcome::Unreadable;
        result.error = result.path + ": cannot read the size: " + ec.message();
        return result;
    }
    // The size is checked before reading so that a huge file is not loaded into memory. The limit
    // itself is allowed: 1048576 bytes pass and 1048577 do not.
    if (size > MAX_LEGACY_FILE_BYTES) {
        result.outcome = LegacyReadOutcome::Unreadable;
        result.error = result.path + ": larger than " + std::to_string(MAX_LEGACY_FILE_BYTES) +
                       " bytes (" + std::to_string(size) + ")";
        return result;
    }
    std::string text;
    // A failed read, for example when the file disappears after the checks, becomes an Unreadable
    // result carrying the exception's text.
    try {
        text = eng::Files::ReadAllText(file);
    } catch (const std::exception& e) {
        result.outcome = LegacyReadOutcome::Unreadable;
        result.error = e.what();
        return result;
    }
    // The file may have grown between the size check and the read.
    if (text.size() > MAX_LEGACY_FILE_BYTES) {
        result.outcome = LegacyReadOutcome::Unreadable;
        result.error = result.path + ": larger than " + std::to_string(MAX_LEGACY_FILE_BYTES) +
                       " bytes";
        return result;
    }
    bool isNull = false;
    // The error text decides first, and isNull matters only when it is empty. A file of blanks
    // ends as NoRecord, while "{}" ends as Record with version 0 and no texts.
    result.error = ParseLegacyRecord(text, result.path, result.record, isNull);
    if (!result.error.empty())
        result.outcome = LegacyReadOutcome::Unreadable;
    else
        result.outcome = isNull ? LegacyReadOutcome::NoRecord : LegacyReadOutcome::Record;
    return result;
}

// Includes every level that RemapCurrentLevel can return, so a state given both results has its
// current level unlocked. A new target in the renaming table must therefore be in kAllLevels as
// well. Nothing is saved here.
void UnlockAllLevels(IGameState& state) {
    for (std::string_view id : kAllLevels)
        state.SetLevelUnblocked(std::string(id), true);
}

// Covers every hat that RemapCurrentHat can return, so a hat carried over is also an unlocked one.
void UnlockAllHats(IGameState& state) {
    for (std::string_view id : kLegacyHats)
        state.SetHatUnblocked(std::string(id), true);
}

// No worn hat and an unknown hat both give the empty string, so the caller cannot tell them apart.
std::string RemapCurrentHat(const std::optional<std::string>& legacyHatID) {
    if (!legacyHatID) return {};
    const bool known =
        std::find(kLegacyHats.begin(), kLegacyHats.end(), *legacyHatID) != kLegacyHats.end();
    return known ? *legacyHatID : std::string();
}

// The end-of-game test comes before the table and overrides the current level: a player who
// unlocked FunWorld04End but was last at "SplitGroups2" gets "BabyMammothExit", not
// "SplitGroups2".
std::string RemapCurrentLevel(const std::optional<std::string>& legacyCurrentLevel,
                              const std::optional<std::string>& allUnblockedLevels) {
    // A plain substring test on the stored text, whatever flag follows the name: the earlier
    // game only ever wrote true there.
    if (allUnblockedLevels && allUnblockedLevels->find(ADOBE_AIR_LAST_LEVEL) != std::string::npos)
        return std::string(FIRST_PACKAGE_6_LEVEL);
    // Reached only when the unlocked levels do not name the last level. A current level of
    // "FunChainedLavaBlocks" then gives "FunMammothLaunch", and "FunWorld04End" gives
    // "World04FunEnd".
    const std::string_view renamed =
        legacyCurrentLevel ? RenamedLevelFor(*legacyCurrentLevel) : std::string_view();
    // An empty view covers both a save without a current level and one whose level is not in the
    // table; both start at the sixth package.
    return std::string(renamed.empty() ? FIRST_PACKAGE_6_LEVEL : renamed);
}

std::string KeepOrRemapCurrentLevel(const std::optional<std::string>& legacyCurrentLevel,
                                    const std::optional<std::string>& allUnblockedLevels) {
    // This test must come before the remapping, because many names exist in both catalogues and
    // the table would move them: "SplitGroups1" is kept here, whereas RemapCurrentLevel turns it
    // into "FunRopesTutorial". It also outranks the end-of-game test, so a known current level is
    // kept even when FunWorld04End is unlocked. "FunWorld2Intro" is not among the new levels and
    // goes on to be remapped.
    if (legacyCurrentLevel && IsAmongAllLevels(*legacyCurrentLevel)) return *legacyCurrentLevel;
    return RemapCurrentLevel(legacyCurrentLevel, allUnblockedLevels);
}

}  // namespace legacy
}  // namespace game
