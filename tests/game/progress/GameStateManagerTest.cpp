/*
 * Tests GameStateManager across starts of the app: its constructor loads the store, may bring over
 * an earlier game from a legacy folder, and then saves without being asked. The store lives in a
 * memory factory, and Restart carries just its committed text into a new store and manager, so
 * whatever was not saved is lost as it would be on a real restart. The persistent data path has to
 * be set before a manager is built, since copies of unusable saves land there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameStateTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "game/progress/GameStateManager.h"

namespace {

using eng::DevicePlatform;
using game::GameStateManager;
using gamestatetest::FIRST_SAVE;
using gamestatetest::MemoryContentIO;
using gamestatetest::MemoryContentIOFactory;
using gamestatetest::ReadBytes;
using gamestatetest::TempFolder;

constexpr const char* STORE = "fractionsGame_GameState";

// Finds the legacy folders beside this source through __FILE__, so the tests need the source tree
// at the path it was compiled from.
std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(__FILE__).parent_path() / "legacy" / name;
}

// Each test keeps copies of unusable saves in a folder of its own.
class GameStateManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PersistentData::SetPath(data.path());
        factory.RegisterContentIOName(STORE);
    }
    // The path is set through a static call and would outlive the test, leaving later tests
    // pointed at this test's folder.
    void TearDown() override { eng::PersistentData::SetPath({}); }

    // The app started again with what the store's "disk" holds now.
    std::unique_ptr<GameStateManager> Restart(DevicePlatform platform = DevicePlatform::Other,
                                              const std::filesystem::path& legacy = Fixture("android-v4")) {
        // The committed text is copied into the new store before Put swaps that store in, so the
        // old one is still there to be read.
        factory.Put(STORE, std::make_unique<MemoryContentIO>(Store().committed));
        return std::make_unique<GameStateManager>(factory, platform, legacy);
    }
    MemoryContentIO& Store() { return factory.Store(STORE); }

    TempFolder data;
    MemoryContentIOFactory factory;
};

TEST_F(GameStateManagerTest, AFreshInstallWithoutAnUpgradeIsWrittenAtTheFirstSave) {
    GameStateManager manager(factory, DevicePlatform::Other, Fixture("android-v4"));
    EXPECT_TRUE(manager.GameState().FirstLaunch());
    EXPECT_EQ(manager.GameState().CurrentLevel(), "FunMammothIntro");
    // Both upgrade fixtures unlock FunRockRamp and a new game does not, so throughout these tests
    // this flag tells whether the earlier game was brought over.
    EXPECT_FALSE(manager.GameState().IsLevelUnblocked("FunRockRamp")) << "no upgrade on this platform";
    EXPECT_EQ(Store().commits, 0);
    manager.Save();
    EXPECT_EQ(Store().committed, FIRST_SAVE);
}

TEST_F(GameStateManagerTest, WithNoSaveAtAllAPhoneBringsTheEarlierGameOverAndSavesAtOnce) {
    struct Case {
        DevicePlatform platform;
        const char* fixture;
    };
    for (const Case c :
         {Case{DevicePlatform::Android, "android-v4"}, Case{DevicePlatform::IPhone, "ios-v1"}}) {
        SCOPED_TRACE(eng::DevicePlatforms::NameOf(c.platform));
        // Each platform gets its own factory: with a shared one, the save made for Android would
        // be found by the iPhone start, and no upgrade would run.
        MemoryContentIOFactory fresh;
        fresh.RegisterContentIOName(STORE);
        GameStateManager manager(fresh, c.platform, Fixture(c.fixture));
        EXPECT_TRUE(manager.GameState().FirstLaunch()) << "keeps its meaning for the run";
        EXPECT_TRUE(manager.GameState().IsLevelUnblocked("FunRockRamp"));
        // Save is not called here, so this one commit was made by the constructor.
        EXPECT_EQ(fresh.Store(STORE).commits, 1);
        // The hat map is saved as a string of JSON inside the JSON, so the quote after the name
        // has a backslash before it in the stored text.
        EXPECT_NE(fresh.Store(STORE).committed.find("\"WinterHat\\\":true"), std::string::npos);
    }
}

TEST_F(GameStateManagerTest, AKeptAsideSaveSurvivesLaterSavesAndNoUpgradeRunsAfterIt) {
    const std::string broken = FIRST_SAVE.substr(0, 70);
    // Sets the stored text directly, without a commit, as if the app had found it on disk at its
    // next start.
    Store().committed = broken;
    auto manager = Restart(DevicePlatform::Android, Fixture("android-v4"));
    EXPECT_EQ(manager->GameState().CurrentLevel(), "FunMammothIntro")
        << "the legacy save was not brought over";
    // An unusable save still counts as a save. Bringing the legacy game over here would put older
    // progress in the place of a game that had already moved on.
    EXPECT_FALSE(manager->GameState().IsLevelUnblocked("FunRockRamp"));
    ASSERT_EQ(data.Names().size(), 1u);
    const auto aside = data.path() / data.Names()[0];
    EXPECT_EQ(ReadBytes(aside), broken);
    // The constructor saved the new game itself, which it may do only once the copy checked above
    // exists.
    EXPECT_EQ(Store().committed, FIRST_SAVE) << "the new game takes the broken text's place";

    for (const char* level : {"FunBridge", "Ordering1", "Ordering2"}) {
        manager->GameState().SetLevelCompleted(level, true);
        manager->Save();
    }
    EXPECT_EQ(ReadBytes(aside), broken);

    eng::LogCapture log;
    // This start finds a valid save, so it must neither run the upgrade nor add a second copy.
    manager = Restart(DevicePlatform::Android, Fixture("android-v4"));
    EXPECT_FALSE(manager->GameState().FirstLaunch());
    EXPECT_TRUE(manager->GameState().IsLevelCompleted("Ordering2"));
    EXPECT_FALSE(manager->GameState().IsLevelUnblocked("FunRockRamp"));
    EXPECT_EQ(data.Names().size(), 1u);
    EXPECT_FALSE(log.Contains("Adobe Air"));
}

TEST_F(GameStateManagerTest, CreationNeverThrowsForStorage) {
    // A first-launch save that fails is logged; the upgraded game lives on in memory.
    Store().failCommits = true;
    eng::LogCapture log;
    // The constructor makes the first save itself, so the failure has to be switched on and the
    // log captured before this line.
    GameStateManager manager(factory, DevicePlatform::Android, Fixture("android-v4"));
    EXPECT_TRUE(log.Contains("could not be saved"));
    EXPECT_TRUE(manager.GameState().IsLevelUnblocked("FunRockRamp"));
    // The same storage failure is only logged during construction, but an explicit Save passes it
    // on to the caller.
    EXPECT_THROW(manager.Save(), game::ContentIOError);
    Store().failCommits = false;
    manager.Save();
    EXPECT_NE(Store().committed.find("FunRockRamp"), std::string::npos);

    // A store that could not be read: no upgrade (there may be a save in it), nothing written.
    factory.Put(STORE, std::make_unique<MemoryContentIO>("", "open: Permission denied"));
    // Drops the lines of the first manager, so the check below can match only what the second one
    // logs.
    log.Clear();
    GameStateManager unreadable(factory, DevicePlatform::Android, Fixture("android-v4"));
    EXPECT_TRUE(unreadable.GameState().FirstLaunch());
    EXPECT_FALSE(unreadable.GameState().IsLevelUnblocked("FunRockRamp"));
    EXPECT_TRUE(log.Contains("Error while loading game persisted state. User data is lost!: "));
    // As the store was never read, saving the new game could destroy a good one, so the save
    // refuses.
    EXPECT_THROW(unreadable.Save(), game::ContentIOError);
}

TEST_F(GameStateManagerTest, AHatChosenIsSavedAtOnceAndReadBackByAFreshManager) {
    // The default platform runs no upgrade, so the constructor commits nothing and the counts
    // below come from the hat calls alone.
    auto manager = Restart();
    manager->SetCurrentHatAndSave(std::string("VikingHat"));
    EXPECT_EQ(Store().commits, 1);
    manager->SetCurrentHatAndSave(std::string("VikingHat"));
    EXPECT_EQ(Store().commits, 1) << "the same hat again is not a change";
    manager = Restart();
    EXPECT_EQ(manager->GameState().CurrentHatID(), std::optional<std::string>("VikingHat"));
    manager->SetCurrentHatAndSave(std::nullopt);
    // No Save comes between, so the new manager can see the hat removed only if
    // SetCurrentHatAndSave committed that change itself.
    manager = Restart();
    EXPECT_FALSE(manager->GameState().CurrentHatID().has_value());
}

TEST_F(GameStateManagerTest, AfterAResetTheLiveStateAndAFreshManagerBothHoldANewGame) {
    auto manager = Restart();
    // The reference is held across the reset: callers may keep one, so the reset has to refill
    // this object and not replace it.
    game::IGameState& live = manager->GameState();
    live.SetCurrentLevel("Ordering2");
    live.SetLevelCompleted("FunMammothIntro", true);
    live.SetHatUnblocked("TopHat", true);
    live.SetCurrentHatID("TopHat");
    // Puts the progress in the store as well, so the reset has both the live state and the saved
    // text to clear.
    manager->Save();

    manager->ResetUserData();
    EXPECT_EQ(&manager->GameState(), &live) << "the same object";
    EXPECT_EQ(live.CurrentLevel(), "FunMammothIntro");
    EXPECT_FALSE(live.IsLevelCompleted("FunMammothIntro"));
    EXPECT_FALSE(live.IsHatUnblocked("TopHat"));
    EXPECT_FALSE(live.CurrentHatID().has_value());
    manager->Save();
    EXPECT_EQ(Store().committed, FIRST_SAVE) << "the next save keeps the reset";

    // This time no Save follows the reset, so the restart shows what the reset alone leaves in the
    // store: no save, and therefore a first launch.
    manager->ResetUserData();
    manager = Restart();
    EXPECT_TRUE(manager->GameState().FirstLaunch());
    EXPECT_EQ(manager->GameState().CurrentLevel(), "FunMammothIntro");
    EXPECT_FALSE(manager->GameState().IsLevelCompleted("FunMammothIntro"));
}

}  // namespace
