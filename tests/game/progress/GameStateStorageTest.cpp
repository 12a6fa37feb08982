// The game state over the real preference store, with the file system failing one step at a
// time through the engine's seam (so these run for root too).

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/UserPrefsIOFactory.h"
#include "support/FailingFileSystem.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::DevicePlatform;
using eng::FileStep;
using game::ContentIOError;
using game::GameStateManager;
using testsupport::FailingFileSystem;

// The save test fails each step once with each of these, and the strerror text of the error must
// turn up in the cause of what is thrown.
const int ERRNOS[] = {ENOSPC, EIO, EACCES};
// How the error names the step that failed.
const std::map<FileStep, std::string> STEP_WORDS = {
    {FileStep::CreateTemporary, "Cannot create"},
    {FileStep::Write, "Cannot write"},
    {FileStep::Flush, "Cannot flush"},
    {FileStep::Close, "Cannot close"},
    {FileStep::Rename, "Cannot replace"},
    {FileStep::OpenFolder, "cannot flush its folder"},
    {FileStep::FlushFolder, "cannot flush its folder"},
};
const std::string LOST = "Error while loading game persisted state. User data is lost!: ";

// Built from the source path the compiler recorded, so the tests need the source tree in place
// when they run.
fs::path LegacyFixture() {
    return fs::path(__FILE__).parent_path() / "legacy" / "android-v4";
}

std::vector<std::string> Names(const fs::path& folder) {
    return testsupport::TempFolder::NamesIn(folder);
}

// Each test gets its own data folder and points the engine's process-wide persistent path,
// preference store and log echo at it. The destructor puts these back, so that no test sees
// another's save.
class GameStateStorageTest : public ::testing::Test {
  protected:
    GameStateStorageTest() {
        // Counts the fixtures made in this process. With the process ID it gives each test a
        // folder name of its own, even when several test processes run side by side.
        static int next = 0;
        data_ = fs::temp_directory_path() /
                ("icefall-gamestate-store-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        // Clears what an earlier process with the same ID may have left. The folder is not made
        // again here, so the first save has to create it.
        fs::remove_all(data_);
        eng::PersistentData::SetPath(data_);
        eng::PlayerPrefs::Reset();
        eng::Log::SetEcho(false);
    }
    ~GameStateStorageTest() override {
        // The manager was built on the factory, so it goes first.
        manager_.reset();
        factory_.reset();
        eng::Log::SetEcho(true);
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
        // With an error code the removal reports failure instead of throwing, which would end the
        // process from inside a destructor.
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    // As after a restart of the game: the preference store is read again from its file.
    GameStateManager& Restart(DevicePlatform platform = DevicePlatform::Other) {
        // The old manager is destroyed here, so references from an earlier call dangle. Callers
        // take the returned reference again after each restart.
        manager_.reset();
        factory_.reset();
        eng::PlayerPrefs::Reset();
        factory_ = std::make_unique<game::UserPrefsIOFactory>();
        manager_ = std::make_unique<GameStateManager>(*factory_, platform, LegacyFixture());
        return *manager_;
    }
    fs::path prefsFile() const { return data_ / eng::PlayerPrefs::FILE_NAME; }

    fs::path data_;
    // Declared before manager_, so that it would also be destroyed after it.
    std::unique_ptr<game::UserPrefsIOFactory> factory_;
    std::unique_ptr<GameStateManager> manager_;
};

TEST_F(GameStateStorageTest, EveryFailedStepOfASaveRaisesKeepsTheOldFileAndTheNextSaveWritesIt) {
    GameStateManager* manager = &Restart();
    // Puts a save on the disk, so the save the probe records below is one that replaces an
    // existing file.
    manager->Save();
    FailingFileSystem probe;
    // A change to the state, so the recorded save has something new to write.
    manager->GameState().SetLevelCompleted("Probe", true);
    manager->Save();
    // A copy, so the file calls made inside the loop cannot alter the list being walked.
    const std::vector<FileStep> steps = probe.Steps();
    // The loop below goes through the recorded steps alone. Without this check a step that saves
    // stopped reaching would drop out of the test unnoticed.
    for (const auto& [step, words] : STEP_WORDS)
        EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end())
            << "a save never reaches " << words;
    // Each round completes a level of its own: with three errors per step, the first step uses
    // Level1 to Level3 and the second starts at Level4. A level found after the restart must
    // therefore come from that round's save.
    int generation = 0;
    for (const FileStep step : steps) {
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(step)) + " fails with " + std::strerror(error));
            const std::string level = "Level" + std::to_string(++generation);
            // Read before the fault is armed, so the comparison text is what the last good save
            // left.
            const std::string before = eng::Files::ReadAllText(prefsFile());
            manager->GameState().SetLevelCompleted(level, true);
            probe.Fail(step, error);
            try {
                manager->Save();
                ADD_FAILURE() << "no error";
            } catch (const ContentIOError& e) {
                EXPECT_EQ(e.store(), "fractionsGame_GameState");
                EXPECT_NE(e.cause().find("prefs.json"), std::string::npos) << e.what();
                EXPECT_NE(e.cause().find(std::strerror(error)), std::string::npos) << e.what();
                const auto words = STEP_WORDS.find(step);
                // A recorded step that has no wording in the table is still checked for the file
                // name and the error text.
                if (words != STEP_WORDS.end()) {
                    EXPECT_NE(e.cause().find(words->second), std::string::npos) << e.what();
                }
            }
            // The fault has to be gone before the file is read back and saved again below.
            probe.Heal();
            // After a failed folder flush the file already holds the new text; otherwise the old.
            if (step != FileStep::OpenFolder && step != FileStep::FlushFolder) {
                EXPECT_EQ(eng::Files::ReadAllText(prefsFile()), before);
            }
            EXPECT_EQ(Names(data_), std::vector<std::string>{"prefs.json"}) << "no temporary, no copy";
            EXPECT_TRUE(manager->GameState().IsLevelCompleted(level)) << "memory keeps the change";

            // Nothing is changed between the failed save and this one, so the level can reach the
            // disk only if the failure left it waiting to be written. The restart then proves it
            // by reading the file afresh.
            manager->Save();
            manager = &Restart();
            EXPECT_FALSE(manager->GameState().FirstLaunch());
            EXPECT_TRUE(manager->GameState().IsLevelCompleted(level));
        }
    }
}

TEST_F(GameStateStorageTest, AFailedFirstLaunchSaveIsLoggedAndTheGameGoesOn) {
    // Folder creation (there is no data folder yet) and each step of the first write.
    for (const FileStep step : {FileStep::MakeFolder, FileStep::CreateTemporary, FileStep::Write,
                                FileStep::Flush, FileStep::Rename}) {
        SCOPED_TRACE(eng::NameOf(step));
        // Brings each round back to a first launch with no folder and no file, whatever the round
        // before has saved.
        fs::remove_all(data_);
        eng::LogCapture log;
        GameStateManager* manager = nullptr;
        {
            // The failing file system lasts to the end of this block, while the manager belongs to
            // the fixture and lives on to save without the fault.
            FailingFileSystem fs;
            fs.Fail(step, ENOSPC);
            ASSERT_NO_THROW(manager = &Restart(DevicePlatform::Android));
            EXPECT_TRUE(manager->GameState().FirstLaunch());
            EXPECT_THROW(manager->Save(), ContentIOError);
        }
        // The failed step decides which of the two messages appears, so their counts are added:
        // one error in total, neither silence nor a repeat.
        EXPECT_EQ(log.Count(eng::LogSeverity::Error, "could not be saved") +
                      log.Count(eng::LogSeverity::Error, "cannot be read"),
                  1);
        // The fault clears: the first save writes the game the player has in memory.
        const bool upgraded = manager->GameState().IsLevelUnblocked("FunRockRamp");
        manager->Save();
        manager = &Restart(DevicePlatform::Android);
        EXPECT_FALSE(manager->GameState().FirstLaunch());
        EXPECT_EQ(manager->GameState().IsLevelUnblocked("FunRockRamp"), upgraded);
        EXPECT_EQ(Names(data_), std::vector<std::string>{"prefs.json"});
    }
}

TEST_F(GameStateStorageTest, ASaveThatCannotBeReadIsNeitherUpgradedOverNorWrittenOver) {
    GameStateManager* manager = &Restart();
    manager->GameState().SetLevelCompleted("FunMammothIntro", true);
    manager->Save();
    // No round below may write the file, so this one text serves as the expected content for all
    // three read steps.
    const std::string saved = eng::Files::ReadAllText(prefsFile());
    for (const FileStep step : {FileStep::Status, FileStep::OpenForReading, FileStep::Read}) {
        SCOPED_TRACE(eng::NameOf(step));
        eng::LogCapture log;
        {
            FailingFileSystem fs;
            // The fault is aimed at the preference file by name, so reading the legacy fixture is
            // not what fails.
            fs.Fail(step, EIO, "prefs.json");
            ASSERT_NO_THROW(manager = &Restart(DevicePlatform::Android));
            EXPECT_TRUE(log.Contains(LOST));
            EXPECT_FALSE(manager->GameState().IsLevelUnblocked("FunRockRamp")) << "no upgrade over a save";
            EXPECT_THROW(manager->Save(), ContentIOError);
        }
        // Readable again, the save on the disk was still never read: it is not written over.
        EXPECT_THROW(manager->Save(), ContentIOError);
        EXPECT_EQ(eng::Files::ReadAllText(prefsFile()), saved);
        // A new start is what lifts the refusal: the file is read successfully this time and the
        // level completed before the loop is back.
        manager = &Restart(DevicePlatform::Android);
        EXPECT_TRUE(manager->GameState().IsLevelCompleted("FunMammothIntro"));
    }
}

TEST_F(GameStateStorageTest, WhileTheCopyOfABrokenSaveCannotBeWrittenTheSaveIsNotWrittenOver) {
    // The text stops in the middle of a key, so it cannot be parsed. It goes in through the
    // preference store itself, because the manager would write a whole document.
    eng::PlayerPrefs::SetString("fractionsGame_GameState",
                                R"({"version":100,"currentLevel":"Ordering2","allUnbl)");
    ASSERT_TRUE(eng::PlayerPrefs::Save().ok());
    const std::string saved = eng::Files::ReadAllText(prefsFile());
    GameStateManager* manager = nullptr;
    for (const FileStep step :
         {FileStep::CreateTemporary, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
        SCOPED_TRACE(eng::NameOf(step));
        FailingFileSystem fs;
        // Aimed at the copy's file name, not at prefs.json. The save below is thus refused because
        // the copy is missing, not because the preference file cannot be written.
        fs.Fail(step, ENOSPC, "fractionsGame_GameState.unreadable-");
        eng::LogCapture log;
        ASSERT_NO_THROW(manager = &Restart(DevicePlatform::Android));
        EXPECT_TRUE(log.Contains("could not be kept aside"));
        EXPECT_THROW(manager->Save(), ContentIOError);
        // A reset would replace the broken save just as a normal save would, so it is held to the
        // same rule.
        EXPECT_THROW(manager->ResetUserData(), ContentIOError);
        EXPECT_EQ(eng::Files::ReadAllText(prefsFile()), saved);
        EXPECT_EQ(Names(data_), std::vector<std::string>{"prefs.json"});
    }
    // The fault clears: the copy is written, then the save.
    manager->Save();
    const std::vector<std::string> names = Names(data_);
    ASSERT_EQ(names.size(), 2u);
    // The copy's full name is not fixed here, so it is taken as whichever of the two files is not
    // prefs.json. It must hold the raw value of the one key, not the whole preference file.
    const std::string copy = names[0] == "prefs.json" ? names[1] : names[0];
    EXPECT_EQ(eng::Files::ReadAllText(data_ / copy), R"({"version":100,"currentLevel":"Ordering2","allUnbl)");
    EXPECT_FALSE(Restart().GameState().FirstLaunch());
}

}  // namespace
