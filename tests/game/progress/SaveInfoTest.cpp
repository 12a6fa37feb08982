/*
 * Checks the text that game::SaveInfo::Print writes about a save, by putting saves into a
 * temporary folder and comparing the printed lines. The fixture sets that folder as the persistent
 * data path, so what GameStateManager or PlayerPrefs saves lands in the prefs.json that Print then
 * describes. One test follows a save made through the game state; the other lays down unusable
 * saves and compares the folder's bytes before and after printing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "GameStateTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/SaveInfo.h"
#include "game/progress/UserPrefsIOFactory.h"

namespace {

namespace fs = std::filesystem;
using gamestatetest::ReadBytes;
using gamestatetest::TempFolder;

// Every file in the folder with its bytes: what a read-only look must leave as it was.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
}

class SaveInfoTest : public ::testing::Test {
  protected:
    SaveInfoTest() {
        eng::PersistentData::SetPath(data.path());
        eng::PlayerPrefs::Reset();
        eng::Log::SetEcho(false);
    }
    // The data path, the preference store and the log echo are shared by the whole process, so all
    // three are put back for the tests that follow. The member data is destroyed after this body,
    // so the path is cleared first.
    ~SaveInfoTest() override {
        eng::Log::SetEcho(true);
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
    }
    std::string Info() {
        std::ostringstream out;
        EXPECT_EQ(game::SaveInfo::Print(out, data.path()), 0);
        return out.str();
    }
    // The game's own way of putting a save in the store.
    void SaveAGame(const std::string& text) {
        eng::PlayerPrefs::Reset();
        eng::PlayerPrefs::SetString("fractionsGame_GameState", text);
        ASSERT_TRUE(eng::PlayerPrefs::Save().ok());
        eng::PlayerPrefs::Reset();
    }

    TempFolder data;
};

TEST_F(SaveInfoTest, DescribesASavedGame) {
    // Print returns 0 with no save as well, and still names the file and key where one would be.
    EXPECT_EQ(Info(),
              "Saved game: " + (data.path() / "prefs.json").string() +
                  ", key \"fractionsGame_GameState\"\nStatus: no saved game yet\nCopies kept aside: none\n");
    {
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, data.path() / "no-legacy");
        game::IGameState& state = manager.GameState();
        state.SetCurrentLevel("FunBridge");
        state.SetLevelUnblocked("FunBridge", true);
        state.SetLevelUnblocked("Ordering1", false);
        state.SetLevelCompleted("FunMammothIntro", true);
        state.SetHatUnblocked("TopHat", true);
        state.SetHatUnblocked("VikingHat", true);
        state.SetHatUnblocked("MinerHat", false);
        state.SetCurrentHatID("VikingHat");
        // The counts follow from these calls: FunBridge and the fresh game's FunMammothIntro make
        // 2 unlocked levels, while Ordering1 and MinerHat, set to false, are left out of the
        // printed numbers.
        manager.Save();
    }
    const std::string info = Info();
    EXPECT_NE(info.find("Version: 100\nStatus: ok\nCurrent level: FunBridge\nUnlocked levels: 2\n"
                        "Completed levels: 1\nWorn hat: VikingHat\nUnlocked hats: 2: TopHat, VikingHat\n"
                        "Copies kept aside: none\n"),
              std::string::npos)
        << info;
}

TEST_F(SaveInfoTest, ReportsUnusableSavesAndTheirCopiesAndChangesNothing) {
    SaveAGame(gamestatetest::FIRST_SAVE.substr(0, 50));
    {
        // The game keeps the broken text aside at its next start.
        game::UserPrefsIOFactory factory;
        // Constructing the manager is enough to set the broken text aside; nothing is saved
        // through it.
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, data.path() / "no-legacy");
    }
    // No manager is started on this text, so the count of copies stays at 1 below.
    SaveAGame(R"({"version":101,"whatever":"a newer build"})");
    const auto before = Snapshot(data.path());
    std::string info = Info();
    EXPECT_EQ(Snapshot(data.path()), before);
    EXPECT_NE(info.find("Version: 101\nStatus: not read by this build (it reads version 100)"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Copies kept aside: 1\n  " +
                        (data.path() / "fractionsGame_GameState.unreadable-").string()),
              std::string::npos)
        << info;

    // A preference file that is not JSON is reported; the preference store would move it aside.
    { std::ofstream(data.path() / "prefs.json") << "{\"format\":"; }
    const auto broken = Snapshot(data.path());
    info = Info();
    EXPECT_NE(info.find("Status: the preference file is not JSON"), std::string::npos) << info;
    EXPECT_EQ(Snapshot(data.path()), broken);

    // The text "[]" is valid JSON but an array, and the version is the one this build reads, so
    // the map field is what makes the save unreadable.
    SaveAGame(R"({"version":100,"currentLevel":"X","allUnblockedLevels":"[]"})");
    info = Info();
    EXPECT_NE(info.find("Status: unreadable (\"allUnblockedLevels\" holds no map"), std::string::npos)
        << info;
}

}  // namespace
