// The upgrade from the earlier (Adobe AIR) game's save, both variants, against hand-written
// legacy files in this folder: each fixture folder holds one "fractionsGame_GameState".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/GooglePlayGameStateUpgrade.h"
#include "game/progress/IGameState.h"
#include "game/progress/LegacyFiles.h"
#include "game/progress/iOSGameStateUpgrade.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using game::FlagMap;
using game::GooglePlayGameStateUpgrade;
using game::iOSGameStateUpgrade;

// Taken from the path the compiler was given for this source, so the fixtures are read from the
// source tree, which must still be in place when the test runs. A relative path is resolved
// against the working directory.
const fs::path kFixtures = fs::path(__FILE__).parent_path();

// A fresh game as the game state starts one, recording every change in the order it is made.
class RecordingGameState : public game::IGameState {
  public:
    // Sets the map directly and not through SetLevelUnblocked, so calls starts empty and holds
    // just what an upgrade does.
    RecordingGameState() { unlocked.Set("FunMammothIntro", true); }

    bool FirstLaunch() const override { return firstLaunch; }
    // This setter and SetDateFirstLaunchInMS add nothing to calls, so a test that cares about them
    // has to look at the fields.
    void SetFirstLaunch(bool value) override { firstLaunch = value; }
    const std::string& CurrentLevel() const override { return current; }
    void SetCurrentLevel(std::string levelID) override {
        // The entry is built before the move, which leaves levelID without a dependable value.
        calls.push_back("level " + levelID);
        current = std::move(levelID);
    }
    void SetLevelUnblocked(const std::string& id, bool flag) override {
        // A false flag is stored as well as recorded. It therefore counts in the map's size,
        // though IsLevelUnblocked answers false for it just as for a level never set.
        calls.push_back("unlock " + id + (flag ? "" : " false"));
        unlocked.Set(id, flag);
    }
    bool IsLevelUnblocked(const std::string& id) const override { return unlocked.Get(id); }
    void SetLevelCompleted(const std::string& id, bool flag) override {
        calls.push_back("complete " + id + (flag ? "" : " false"));
        completed.Set(id, flag);
    }
    bool IsLevelCompleted(const std::string& id) const override { return completed.Get(id); }
    const std::optional<std::string>& CurrentHatID() const override { return hat; }
    void SetCurrentHatID(std::optional<std::string> hatID) override {
        calls.push_back("wear " + hatID.value_or("<none>"));
        hat = std::move(hatID);
    }
    void SetHatUnblocked(const std::string& id, bool flag) override {
        calls.push_back("hat " + id + (flag ? "" : " false"));
        hats.Set(id, flag);
    }
    bool IsHatUnblocked(const std::string& id) const override { return hats.Get(id); }
    const FlagMap& UnblockedHats() const override { return hats; }
    std::int64_t DateFirstLaunchInMS() const override { return date; }
    void SetDateFirstLaunchInMS(std::int64_t ms) override { date = ms; }

    bool firstLaunch = true;
    std::string current = "FunMammothIntro";
    FlagMap unlocked, completed, hats;
    std::optional<std::string> hat;
    std::int64_t date = 0;
    std::vector<std::string> calls;
};

// Reads in binary so that two results can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Only the parents are made, so a caller can also pass a case's folder path itself and get a
    // file in its place.
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an upgrade reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

using testsupport::TempFolder;

enum class Variant { Android, iOS };

void RunUpgrade(Variant variant, game::IGameState& state, const fs::path& folder) {
    if (variant == Variant::Android)
        GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(state, folder);
    else
        iOSGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(state, folder);
}

// Keeps the message texts in the order they were logged; nothing else about a line is compared.
std::vector<std::string> Messages(const eng::LogCapture& log) {
    std::vector<std::string> out;
    for (const eng::LogLine& line : log.lines())
        out.push_back(line.message);
    return out;
}

// Expected lines: "<folder>" and "<file>" stand for the fixture's folder and file; a line
// ending in '*' matches any line that starts with the rest.
void ExpectLines(const std::vector<std::string>& actual, std::vector<std::string> expected,
                 const fs::path& folder) {
    const std::string file = (folder / "fractionsGame_GameState").string();
    for (std::string& line : expected) {
        // Replaces the first occurrence of each token in a line, so an expected line may hold a
        // token once at most. This works on the by-value copy of expected and leaves the caller's
        // rows alone.
        for (const auto& [token, value] :
             {std::pair<std::string, std::string>{"<folder>", folder.string()}, {"<file>", file}}) {
            const auto at = line.find(token);
            if (at != std::string::npos) line.replace(at, token.size(), value);
        }
    }
    // The sizes have to agree before the loop, because it indexes actual by the length of
    // expected. A failure leaves this helper only, and the calling test goes on to its checks of
    // the state.
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& want = expected[i];
        // For "not a JSON object*" the star is dropped and the same number of characters is taken
        // from the actual line. A shorter actual line yields a shorter piece and fails the
        // comparison without going out of range.
        if (!want.empty() && want.back() == '*')
            EXPECT_EQ(actual[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << "line " << i;
        else
            EXPECT_EQ(actual[i], want) << "line " << i;
    }
}

const std::string kAndroidStart = "Attempting Adobe Air savegame upgrade.";
const std::string kIOSStart = "Attempting savegame upgrade.";
const std::string kReading = "Attempting to upgrade a legacy savegame.";
const std::string kValid = "Valid Adobe Air savegame extracted";
const std::string kV6 = "Pomerell Game on Google Play 1.03.06 detected.";
const std::string kUnreadable = "Exception trying to read the Adobe Air savegame: <file>: *";

// Rows are filled by position, so the order of these fields matters. The two flag lists have
// defaults, which lets a row stop after its hat.
struct Row {
    const char* fixture;
    Variant variant;
    std::vector<std::string> lines;
    // The state afterwards. Unlocked and completed counts include the fresh game's first level.
    std::string currentLevel;
    std::size_t unlocked;
    // The counts are map sizes, so levels stored with false are included. For android-v6,
    // FunMammothIntro, FunBridge and Ordering1 (false) give 3.
    std::size_t completed;
    std::size_t hats;
    // No value means that the upgrade never set a hat, as in Fresh; an empty string means that it
    // set one with an empty name. The comparison keeps the two apart.
    std::optional<std::string> hat;
    // A few flags read back: level -> expected IsLevelUnblocked / IsLevelCompleted.
    std::vector<std::pair<std::string, bool>> unlockedFlags = {};
    std::vector<std::pair<std::string, bool>> completedFlags = {};
};

// A fresh game's state, which every failed or skipped upgrade leaves as it was.
Row Fresh(const char* fixture, Variant variant, std::vector<std::string> lines) {
    // The variant is separate from the fixture's name, so one file can be run through both
    // upgrades: android-null appears once for each, with different expected lines.
    return {fixture, variant, std::move(lines), "FunMammothIntro", 1, 0, 0, std::nullopt};
}

std::vector<Row> Rows() {
    const auto A = Variant::Android;
    const auto I = Variant::iOS;
    const std::vector<std::string> androidOK = {kAndroidStart, kReading, kValid};
    // A successful iOS upgrade logs nothing further, so its lines equal those of android-null and
    // android-v0 run as iOS. Only the state columns tell success from a skipped save.
    const std::vector<std::string> iosOK = {kIOSStart, kReading};
    std::vector<std::string> androidV6 = androidOK;
    androidV6.push_back(kV6);
    // The 112 is the size of the level catalogue; the fresh game's FunMammothIntro is its first
    // entry and so adds nothing. In android-v6-bad-completed the unlocked map has already been
    // applied when the completed one fails, which gives 2 and 0, and the level, the hat and the 15
    // hats still follow.
    return {
        // Versions 1-4: every level and hat, the current level by the renaming table.
        {"android-v1", A, androidOK, "FunRockRamp", 112, 0, 15, "TopHat", {{"BabyMammothExit", true}}},
        {"android-v2", A, androidOK, "FunRockRamp", 112, 0, 15, ""},
        {"android-v3",
         A,
         androidOK,
         "FunRockRamp",
         112,
         0,
         15,
         "VikingHat",
         {{"Circle5", true}},
         {{"FunMammothIntro", false}}},
        {"android-v4", A, androidOK, "FunRockRamp", 112, 0, 15, ""},
        {"android-v3-reached-end", A, androidOK, "BabyMammothExit", 112, 0, 15, "CowboyHat"},
        // Version 5 names levels of this catalogue: kept, unless the catalogue lacks it.
        {"android-v5", A, androidOK, "Circle3", 112, 0, 15, "MinerHat"},
        {"android-v5-legacy-level", A, androidOK, "SymbToNumNot1", 112, 0, 15, "IndieHat"},
        // Version 6: only the legacy maps, with their flags.
        {"android-v6",
         A,
         androidV6,
         "EquivalentFract4",
         5,
         3,
         15,
         "BowlerHat",
         {{"FunBridge", true}, {"FunVolcanoEruption", false}, {"FunRockRamp", false}},
         {{"FunBridge", true}, {"Ordering1", false}, {"EquivalentFract4", false}}},
        {"android-v6-legacy-level",
         A,
         androidV6,
         "FunRockRamp",
         2,
         1,
         15,
         "WinterHat",
         {{"World02FunEnd", true}}},
        {"android-v6-bad-completed",
         A,
         {kAndroidStart, kReading, kValid, kV6,
          "Unable to ConvertUnlockedAndCompletedLevels. JsonSerializationException: "
          "allCompletedLevels: invalid JSON near byte *"},
         "FunBridge",
         2,
         0,
         15,
         "TopHat",
         {{"FunBridge", true}}},
        // Nothing the game can use: the fresh game stays.
        Fresh("android-v0", A, {kAndroidStart, kReading, "Invalid Adobe Air savegame. Version number : 0"}),
        Fresh("android-v7", A, {kAndroidStart, kReading, "Invalid Adobe Air savegame. Version number : 7"}),
        Fresh("android-null", A, {kAndroidStart, kReading, "Invalid Adobe Air savegame"}),
        Fresh("android-empty", A, {kAndroidStart, kReading, "Invalid Adobe Air savegame"}),
        Fresh("android-cut-short", A,
              {kAndroidStart, kReading,
               "Exception trying to read the Adobe Air savegame: <file>: invalid JSON near byte *"}),
        Fresh("android-version-text", A,
              {kAndroidStart, kReading,
               "Exception trying to read the Adobe Air savegame: <file>: field \"version\" is not "
               "a 32-bit whole number (\"3\")"}),
        // iPhone/iPad, versions 1-5: the renaming rule for every version, completed levels ignored.
        {"ios-v1", I, iosOK, "FunRopesTutorial", 112, 0, 15, "OctopusHat"},
        {"ios-v2", I, iosOK, "SymbolicNot6", 112, 0, 15, ""},
        {"ios-v3", I, iosOK, "BabyMammothExit", 112, 0, 15, "ReindeerHat"},
        {"ios-v4", I, iosOK, "BabyMammothExit", 112, 0, 15, ""},
        {"ios-v5", I, iosOK, "FractionSub1", 112, 0, 15, "GirlCapHat", {}, {{"FunMammothIntro", false}}},
        Fresh("ios-v6", I, {kIOSStart, kReading, "Savegame detected: 6"}),
        Fresh("ios-malformed", I, {kIOSStart, kReading, kUnreadable}),
        Fresh("android-null", I, {kIOSStart, kReading}),
        Fresh("android-v0", I, {kIOSStart, kReading}),
        Fresh("android-cut-short", I, {kIOSStart, kReading, kUnreadable}),
    };
}

TEST(LegacyUpgrade, EachFixtureGivesItsLinesAndStateAndStaysUnchanged) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(std::string(row.fixture) + (row.variant == Variant::iOS ? " (iOS)" : " (Android)"));
        const fs::path folder = kFixtures / row.fixture;
        const fs::path file = folder / "fractionsGame_GameState";
        // Without this check a missing fixture would show up as an unexpected "File doesn't
        // exists" line. As an ASSERT it ends the whole test, including the rows still to come.
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string before = ReadBytes(file);
        // The time is compared as well as the bytes, because rewriting the file with the same
        // content would leave the bytes equal.
        const auto stamp = fs::last_write_time(file);

        RecordingGameState state;
        // Built just before the upgrade and anew for each row, so it holds the lines of this run
        // alone.
        eng::LogCapture log;
        ASSERT_NO_THROW(RunUpgrade(row.variant, state, folder));

        ExpectLines(Messages(log), row.lines, folder);
        EXPECT_EQ(state.current, row.currentLevel);
        EXPECT_EQ(state.unlocked.size(), row.unlocked);
        EXPECT_EQ(state.completed.size(), row.completed);
        EXPECT_EQ(state.hats.size(), row.hats);
        EXPECT_EQ(state.hat, row.hat);
        // These two are the first and the last entry of LegacyHats, so together with the count
        // they cover both ends of the list.
        if (row.hats == 15) {
            EXPECT_TRUE(state.IsHatUnblocked("WinterHat"));
            EXPECT_TRUE(state.IsHatUnblocked("CowboyHat"));
        }
        for (const auto& flag : row.unlockedFlags)
            EXPECT_EQ(state.IsLevelUnblocked(flag.first), flag.second) << flag.first;
        for (const auto& flag : row.completedFlags)
            EXPECT_EQ(state.IsLevelCompleted(flag.first), flag.second) << flag.first;
        // Holds for successful upgrades too: neither variant touches the first-launch flag or its
        // date.
        EXPECT_TRUE(state.firstLaunch);
        EXPECT_EQ(state.date, 0);

        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_EQ(fs::last_write_time(file), stamp);
    }
}

// The game state writes its maps in the order they were set, so the order is part of the save.
TEST(LegacyUpgrade, ChangesAreMadeInTheOrderTheSaveWillList) {
    const auto& levels = game::legacy::AllLevels();
    const auto& hats = game::legacy::LegacyHats();
    // The expected calls are built from the tables themselves, so a table in another order would
    // still match. The checks of front and back below pin the ends with literal names.
    std::vector<std::string> allLevels, allHats;
    for (auto id : levels)
        allLevels.push_back("unlock " + std::string(id));
    for (auto id : hats)
        allHats.push_back("hat " + std::string(id));

    {
        SCOPED_TRACE("Android v3");
        RecordingGameState state;
        GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(state, kFixtures / "android-v3");
        // Android sets the current level and the worn hat between the levels and the hats, so
        // VikingHat is worn before it is unlocked. Moving either step changes the recorded order
        // and fails here.
        std::vector<std::string> expected = allLevels;
        expected.push_back("level FunRockRamp");
        expected.push_back("wear VikingHat");
        expected.insert(expected.end(), allHats.begin(), allHats.end());
        EXPECT_EQ(state.calls, expected);
        EXPECT_EQ(levels.front(), "FunMammothIntro");
        EXPECT_EQ(levels.back(), "BabyMammothExit");
        EXPECT_EQ(hats.front(), "WinterHat");
        EXPECT_EQ(hats.back(), "CowboyHat");
    }
    {
        SCOPED_TRACE("iOS v1");
        RecordingGameState state;
        iOSGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(state, kFixtures / "ios-v1");
        // Unlike Android, iOS unlocks the hats straight after the levels and sets the current
        // level and the worn hat last.
        std::vector<std::string> expected = allLevels;
        expected.insert(expected.end(), allHats.begin(), allHats.end());
        expected.push_back("level FunRopesTutorial");
        expected.push_back("wear OctopusHat");
        EXPECT_EQ(state.calls, expected);
    }
    {
        SCOPED_TRACE("Android v6: the legacy maps in their text's order, not sorted");
        RecordingGameState state;
        GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(state, kFixtures / "android-v6");
        // FunMammothIntro is set again although the fresh game has it already, and false flags are
        // passed on, not dropped. The whole unlocked map comes before the completed one, and both
        // before the current level. Sorted by name, EquivalentFract4 would have come first.
        std::vector<std::string> expected = {"unlock FunMammothIntro",
                                             "unlock FunBridge",
                                             "unlock EquivalentFract4",
                                             "unlock Ordering1",
                                             "unlock FunVolcanoEruption false",
                                             "complete FunMammothIntro",
                                             "complete FunBridge",
                                             "complete Ordering1 false",
                                             "level EquivalentFract4",
                                             "wear BowlerHat"};
        expected.insert(expected.end(), allHats.begin(), allHats.end());
        EXPECT_EQ(state.calls, expected);
    }
}

TEST(LegacyUpgrade, TheLegacyLocationIsTheEarlierAndroidGamesStore) {
    EXPECT_EQ(game::LegacyFiles::Get_AdobeAir_ApplicationStorageDirectory(),
              "/data/data/air.com.brelwyn.Pomerell/com.brelwyn.Pomerell/Local Store");
    EXPECT_EQ(game::LegacyFiles::GetRootFolder(),
              fs::path("/data/data/air.com.brelwyn.Pomerell/com.brelwyn.Pomerell/Local Store/PMPersist1"));
    std::string folder, filename;
    // Expected to be true whether or not the folder exists on this machine; existence is looked at
    // only further down.
    EXPECT_TRUE(game::LegacyFiles::Get_fractionsGame_GameState_FilePath(folder, filename));
    EXPECT_EQ(folder, game::LegacyFiles::GetRootFolder().string());
    EXPECT_EQ(filename, "fractionsGame_GameState");

    // With no legacy game installed, the default location reports a missing folder.
    if (!fs::exists(game::LegacyFiles::GetRootFolder())) {
        // Both upgrades run without a folder argument, which selects the default location, and
        // share one state and one log. That is why four lines are expected, Android's pair first.
        // On a machine that has the folder this part is skipped, as the result would depend on its
        // content.
        RecordingGameState state;
        eng::LogCapture log;
        GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(state);
        iOSGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(state);
        ExpectLines(
            Messages(log),
            {kAndroidStart, "Folder doesn't exists: <folder>", kIOSStart, "Folder doesn't exists: <folder>"},
            game::LegacyFiles::GetRootFolder());
        EXPECT_TRUE(state.calls.empty());
    }
}

TEST(LegacyUpgrade, TablesHoldTheCatalogueAndEveryRenamingLandsInIt) {
    using namespace game::legacy;
    // Going through a set makes a repeated name visible: one duplicate among 112 entries would
    // leave 111. The views point into the tables and do not copy the names.
    const std::set<std::string_view> levels(AllLevels().begin(), AllLevels().end());
    EXPECT_EQ(levels.size(), 112u);
    const std::set<std::string_view> hats(LegacyHats().begin(), LegacyHats().end());
    EXPECT_EQ(hats.size(), 15u);

    std::set<std::string_view> legacyLevels;
    // Counts table entries whose old and new names are equal, such as EqualShares6. It counts
    // entries and not distinct names, so repeating such an entry would raise it above 60 while the
    // set stayed at 111.
    int toThemselves = 0;
    for (const RenamedLevel& entry : RenamingTable()) {
        legacyLevels.insert(entry.legacyLevel);
        if (entry.legacyLevel == entry.newLevel) ++toThemselves;
        // Versions 1 to 5 unlock the levels of this catalogue, so a new name outside it would make
        // a level current that the upgrade had left locked.
        EXPECT_TRUE(levels.count(entry.newLevel)) << entry.legacyLevel << " -> " << entry.newLevel;
    }
    EXPECT_EQ(legacyLevels.size(), 111u);
    EXPECT_EQ(toThemselves, 60);

    // The rule, by case. Unlocked text "" stands for none.
    struct Case {
        // A null pointer stands for a save without the field, as distinct from an empty level
        // name; both have to end at BabyMammothExit.
        const char* legacyLevel;
        const char* unlockedText;
        const char* result;
    };
    // FunWorld04End acts in two ways: as the current level it goes through the table to
    // World04FunEnd, while in the unlocked text it overrides whatever the current level is and
    // gives BabyMammothExit.
    const Case cases[] = {
        {"SplitGroups1", "", "FunRopesTutorial"},
        {"EqualShares6", "", "EqualShares6"},
        {"FunWorld2Intro", "", "SymbToNumNot1"},
        {"FunWorld3Outro", "", "FunRockRamp"},
        {"RewardFractionsOnUA", "", "FunLinkedShapes"},
        {"Circle5", "", "FractionSub1"},
        {"RewardCircle", "", "RewardFractSub"},
        {"FunWorld04End", "", "World04FunEnd"},
        {"NoSuchLevel", "", "BabyMammothExit"},
        {"", "", "BabyMammothExit"},
        {nullptr, "", "BabyMammothExit"},
        // A player who reached the earlier game's end, whatever the flag after the name.
        {"FunBridge", "{\"FunWorld04End\":false}", "BabyMammothExit"},
        {"FunBridge", "{\"FunBridge\":true}", "FunBridge"},
    };
    for (const Case& c : cases) {
        // The pointer is tested first because building a std::string from a null pointer is
        // undefined.
        const auto level = c.legacyLevel ? std::optional<std::string>(c.legacyLevel) : std::nullopt;
        const auto unlocked = *c.unlockedText ? std::optional<std::string>(c.unlockedText) : std::nullopt;
        EXPECT_EQ(RemapCurrentLevel(level, unlocked), c.result) << (c.legacyLevel ? c.legacyLevel : "<none>");
    }
    // Versions 5 and 6: a level of the catalogue stays, even past the earlier game's end.
    EXPECT_EQ(KeepOrRemapCurrentLevel("Circle3", std::nullopt), "Circle3");
    // The catalogue is consulted before the unlocked text here, whereas RemapCurrentLevel sends
    // FunBridge to BabyMammothExit on a text naming FunWorld04End.
    EXPECT_EQ(KeepOrRemapCurrentLevel("Circle3", "{\"FunWorld04End\":true}"), "Circle3");
    // The catalogue lacks this name, so it falls through to the renaming rule; "Lost" is in
    // neither and ends at the last level.
    EXPECT_EQ(KeepOrRemapCurrentLevel("FunWorld02End", std::nullopt), "FunRockRamp");
    EXPECT_EQ(KeepOrRemapCurrentLevel("Lost", std::nullopt), "BabyMammothExit");

    EXPECT_EQ(RemapCurrentHat(std::string("MexicanHat")), "MexicanHat");
    // Hat names are matched with their case, and one that is unknown or missing becomes an empty
    // string, not an empty optional.
    EXPECT_EQ(RemapCurrentHat(std::string("mexicanhat")), "");
    EXPECT_EQ(RemapCurrentHat(std::nullopt), "");
}

// Files the earlier game never wrote: whatever goes wrong reading them, both variants log it
// and leave the fresh game, and start-up goes on.
TEST(LegacyUpgrade, AFileThatCannotBeReadLeavesTheFreshGame) {
    TempFolder temp;
    struct Case {
        const char* name;
        // Lays the case out in `folder`; returns the lines after the variant's first line.
        std::vector<std::string> (*layOut)(const fs::path& folder);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
    const Case cases[] = {
        {"no folder",
         [](const fs::path&) -> std::vector<std::string> { return {"Folder doesn't exists: <folder>"}; }},
        {"the folder is a file",
         [](const fs::path& folder) -> std::vector<std::string> {
             WriteBytes(folder, "{}");
             return {"Folder doesn't exists: <folder>"};
         }},
        {"no file",
         [](const fs::path& folder) -> std::vector<std::string> {
             fs::create_directories(folder);
             return {"File doesn't exists: <file>"};
         }},
        {"the file is a folder",
         [](const fs::path& folder) -> std::vector<std::string> {
             // A folder under the save's name counts as a missing file and stops before the
             // reading line, while the pipe further down gets past that step and is refused as not
             // a regular file.
             fs::create_directories(folder / "fractionsGame_GameState");
             return {"File doesn't exists: <file>"};
         }},
        {"larger than the bound",
         [](const fs::path& folder) -> std::vector<std::string> {
             std::string big = "{\"version\":3,\"currentLevel\":\"";
             // The filler alone reaches the bound; the 29 characters before it and the 2 after
             // make the file 31 bytes too large. The text is well-formed JSON, so size is the one
             // reason to refuse it.
             big.append(game::legacy::MAX_LEGACY_FILE_BYTES, 'x');
             big += "\"}";
             WriteBytes(folder / "fractionsGame_GameState", big);
             return {kReading,
                     "Exception trying to read the Adobe Air savegame: <file>: larger "
                     "than 1048576 bytes*"};
         }},
        {"nested too deep",
         [](const fs::path& folder) -> std::vector<std::string> {
             // The 100 arrays are properly closed, so the text is valid JSON and only its depth is
             // refused.
             WriteBytes(folder / "fractionsGame_GameState",
                        "{\"version\":3,\"x\":" + std::string(100, '[') + std::string(100, ']') + "}");
             return {kReading, "Exception trying to read the Adobe Air savegame: <file>: nested deeper*"};
         }},
        {"not an object",
         [](const fs::path& folder) -> std::vector<std::string> {
             WriteBytes(folder / "fractionsGame_GameState", "[3]");
             return {kReading, "Exception trying to read the Adobe Air savegame: <file>: not a JSON object*"};
         }},
        {"a level that is not a text",
         [](const fs::path& folder) -> std::vector<std::string> {
             // The version is a usable 3, so the refusal comes from the level and nothing is
             // applied on the strength of the version alone.
             WriteBytes(folder / "fractionsGame_GameState", "{\"version\":3,\"currentLevel\":12}");
             return {kReading,
                     "Exception trying to read the Adobe Air savegame: <file>: field "
                     "\"currentLevel\" is not a text (12)"};
         }},
        {"a version beyond 32 bits",
         [](const fs::path& folder) -> std::vector<std::string> {
             // 4294967299 is 2^32 + 3, so cutting it to 32 bits would give 3, a version the
             // upgrade accepts. The range has to be checked before narrowing.
             WriteBytes(folder / "fractionsGame_GameState", "{\"version\":4294967299}");
             return {kReading,
                     "Exception trying to read the Adobe Air savegame: <file>: field "
                     "\"version\" is not a 32-bit whole number (4294967299)"};
         }},
        {"a pipe",
         [](const fs::path& folder) -> std::vector<std::string> {
             // mkfifo does not create parent folders. Opening a pipe that has no writer normally
             // blocks, so the reader must look at the file's type first or this case would hang.
             fs::create_directories(folder);
             ::mkfifo((folder / "fractionsGame_GameState").c_str(), 0600);
             return {kReading, "Exception trying to read the Adobe Air savegame: <file>: not a regular file"};
         }},
        {"a link to itself",
         [](const fs::path& folder) -> std::vector<std::string> {
             fs::create_directories(folder);
             // Following the link never reaches a file, so looking at it gives an error and not a
             // plain "not there". The expected lines keep the two apart: the reading line comes
             // first, then the failed look.
             fs::create_symlink(folder / "fractionsGame_GameState", folder / "fractionsGame_GameState");
             return {kReading, "Exception trying to read the Adobe Air savegame: <file>: cannot look at*"};
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const Variant variant : {Variant::Android, Variant::iOS}) {
            SCOPED_TRACE(std::string(c.name) + (variant == Variant::iOS ? " (iOS)" : " (Android)"));
            // The number runs on across variants, so 11 cases use folders 0 to 21. Reusing a
            // folder would make create_symlink throw on the second variant, as the link would
            // already be there.
            const fs::path folder = temp.path() / std::to_string(n++);
            std::vector<std::string> lines = c.layOut(folder);
            // layOut returns the lines both variants share; only the opening line differs, so it
            // is put in front here.
            lines.insert(lines.begin(), variant == Variant::iOS ? kIOSStart : kAndroidStart);
            RecordingGameState state;
            eng::LogCapture log;
            ASSERT_NO_THROW(RunUpgrade(variant, state, folder));
            ExpectLines(Messages(log), lines, folder);
            // An empty list is stricter than comparing values: it also rules out a change that was
            // made and then undone.
            EXPECT_TRUE(state.calls.empty());
        }
    }
}

TEST(LegacyUpgrade, AVersion6MapThatIsNotAMapKeepsWhatCameBefore) {
    struct Case {
        const char* unlockedText;
        const char* completedText;
        std::size_t unlocked;  // including the fresh game's first level
        std::size_t completed;
        const char* line;
    };
    // The first case has a valid completed map that still counts 0, since the failed unlocked map
    // ends the conversion. In the third the order is reversed: FunBridge is already unlocked,
    // giving 2, when the completed map fails. The last shows that a missing unlocked map is no
    // error.
    const Case cases[] = {
        {"{\"FunBridge\":\"yes\"}", "{\"FunBridge\":true}", 1, 0,
         "allUnblockedLevels: level \"FunBridge\" has no true/false flag (\"yes\")"},
        {"[\"FunBridge\"]", "", 1, 0, "allUnblockedLevels: not a map of level to flag*"},
        {"{\"FunBridge\":true}", "{\"FunBridge\":1}", 2, 0,
         "allCompletedLevels: level \"FunBridge\" has no true/false flag (1)"},
        {"", "{\"FunBridge\":true}", 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unlockedText) + " / " + c.completedText);
        GooglePlayGameStateUpgrade::GameStateVersionJSON json;
        json.version = 6;
        json.currentLevel = "FunBridge";
        // An empty text leaves the field as the struct starts it, which stands for a save without
        // that map.
        if (*c.unlockedText) json.allUnblockedLevels = c.unlockedText;
        if (*c.completedText) json.allCompletedLevels = c.completedText;
        RecordingGameState state;
        eng::LogCapture log;
        // Called directly with a filled struct, so no file is read and the first expected line is
        // the version 6 one, without the start and reading lines.
        GooglePlayGameStateUpgrade::PortSavegameContent(json, state);
        EXPECT_EQ(state.unlocked.size(), c.unlocked);
        EXPECT_EQ(state.completed.size(), c.completed);
        // The recording state starts at FunMammothIntro, so this shows that the current level is
        // still carried over after a map has failed, as are the hats.
        EXPECT_EQ(state.current, "FunBridge");
        EXPECT_EQ(state.hats.size(), 15u);
        std::vector<std::string> lines = {kV6};
        if (c.line)
            lines.push_back(std::string("Unable to ConvertUnlockedAndCompletedLevels. "
                                        "JsonSerializationException: ") +
                            c.line);
        // None of these lines holds a token, so an empty folder is enough.
        ExpectLines(Messages(log), lines, fs::path());
    }
}

}  // namespace
