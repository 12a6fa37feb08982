// The boot loader with the real catalogue and navigation on a Managers object made from its
// template, over a small asset folder: where the boot ends for each state of the catalogue.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/platform/Application.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/progress/MainMenuNavigation.h"
#include "game/shell/GameLoaderBehaviour.h"
#include "game/shell/LoadingScreenManager.h"
#include "support/TempAssetRoot.h"

namespace {

using game::GameLoaderBehaviour;
using Outcome = GameLoaderBehaviour::BootOutcome;

// With a fresh save the current level is A, the first one listed; B is reached only through a
// start level.
const char* CATALOGUE = R"(<Packages>
  <Package ID="P1" title="P1_TITLE"><Concept ID="C1"><World ID="W1"><Level ID="A"/><Level ID="B"/></World></Concept></Package>
</Packages>)";

// Writes just enough assets to boot: three templates, the boot scene and two plain scenes. No
// level scene and no catalogue is written here, so each test decides which of them exist.
class BootWithNavigationTest : public shelltest::ShellFixture {
  protected:
    BootWithNavigationTest() {
        assets.Write("templates/shell/Managers.json", R"({"name": "Managers", "components": [
            {"type": "EngineBhvr"},
            {"type": "LevelManager", "xmlPackages": "Xml/packages"},
            {"type": "LevelNavigationManager"}]})");
        assets.Write("templates/shell/LoadingScreen.json",
                     R"({"name": "LoadingScreen", "components": [{"type": "LoadingScreenManager"}]})");
        assets.Write("templates/shell/MainThemeMusicPlayer.json",
                     R"({"name": "MainThemeMusicPlayer", "components": [{"type": "MainThemeMusicPlayer"}]})");
        // The object that makes the services also carries the loader, and "Safe" is where the
        // loader goes when no level can be played.
        assets.Write("scenes/Boot.json", R"({"objects": [{"name": "GameLoader", "components": [
            {"type": "EnsureSingletonsExist", "managersPrefab": "shell/Managers",
             "LoadingScreenPrefab": "shell/LoadingScreen", "mainThemeMusicPlayerPrefab": "shell/MainThemeMusicPlayer"},
            {"type": "GameLoaderBehaviour", "safePlaceScene": "Safe"}]}]})");
        Scenes({"LoadingScreen", "Safe"});
        // This state is static and could still hold a value from an earlier test.
        game::MainMenuNavigation::Clear();
    }
    // The start level, frame rate, sleep timeout and menu navigation outlive the fixture, so they
    // are put back for the tests that follow.
    ~BootWithNavigationTest() override {
        GameLoaderBehaviour::SetStartLevel(std::nullopt);
        eng::Application::SetTargetFrameRate(eng::Application::DISPLAY_RATE);
        eng::Screen::SetSleepTimeout(eng::SleepTimeout::SystemSetting);
        game::MainMenuNavigation::Clear();
    }
    // Each scene gets one object named after it with "-root" added, which lets a test find out
    // whether that scene is loaded.
    void Scenes(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            assets.Write("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + R"(-root"}]})");
    }
    // Boots and runs until the loader is gone and what it asked for has loaded.
    void Boot() {
        eng::SceneManager::LoadScene("Boot");
        // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
        ASSERT_TRUE(RunUntil([] { return !eng::GameObject::FindObjectOfType<GameLoaderBehaviour>(); }, 5.0));
        runtime.RunFrames(3);
    }
    static std::string Active() { return eng::SceneManager::GetActiveScene()->name(); }
    // False also when the loading screen was never created.
    static bool LoadingScreenDown() {
        return game::LoadingScreenManager::Instance() &&
               !game::LoadingScreenManager::Instance()->gameObject().activeSelf();
    }

    // Built before the constructor body runs, so the files can be written there.
    testsupport::TempAssetRoot assets;
};

TEST_F(BootWithNavigationTest, TheBootEndsOnTheCurrentLevelWhenItHasAScene) {
    assets.Write("Xml/packages.xml", CATALOGUE);
    Scenes({"A"});
    Boot();
    EXPECT_EQ("A", Active());
    EXPECT_EQ(Outcome::Level, GameLoaderBehaviour::LastBoot().outcome);
    EXPECT_TRUE(LoadingScreenDown());
    EXPECT_EQ(0, log.Count(eng::LogSeverity::Error));
}

// Each case must end quietly on the safe place, whether the scene, the XML or the level is what is
// absent or broken.
TEST_F(BootWithNavigationTest, WithoutALevelToPlayTheBootEndsOnTheSafePlace) {
    struct Case {
        const char* name;
        const char* catalogue;
    };
    const Case cases[] = {
        {"the current level has no scene yet", CATALOGUE},
        {"a catalogue that is not XML", "<Packages><Package"},
        {"a catalogue with no level", "<Packages/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime and cleared preferences for each case, so no services or saved progress
        // carry over from the one before.
        eng::Runtime run;
        run.UseVirtualClock();
        eng::Engine::InstallSystems(run, "");
        eng::PlayerPrefs::Reset();
        assets.Write("Xml/packages.xml", c.catalogue);
        Boot();
        EXPECT_EQ("Safe", Active());
        EXPECT_EQ(Outcome::SafePlace, GameLoaderBehaviour::LastBoot().outcome);
        EXPECT_TRUE(LoadingScreenDown());
        // Only exceptions are ruled out here; logged errors are not checked, unlike in the test
        // above.
        EXPECT_EQ(0, log.Count(eng::LogSeverity::Exception));
        // The log belongs to the fixture and would otherwise carry messages into the next case.
        log.Clear();
    }
}

TEST_F(BootWithNavigationTest, AStartLevelIsPlayedWhenItHasASceneElseTheSafePlace) {
    struct Case {
        const char* level;
        bool built;
        const char* expected;
        Outcome outcome;
    };
    // The first two cases differ only in whether B has a scene file.
    const Case cases[] = {
        {"B", true, "B", Outcome::Level},
        {"B", false, "Safe", Outcome::SafePlace},
        {"NotInTheCatalogue", false, "Safe", Outcome::SafePlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        eng::Runtime run;
        run.UseVirtualClock();
        eng::Engine::InstallSystems(run, "");
        eng::PlayerPrefs::Reset();
        assets.Write("Xml/packages.xml", CATALOGUE);
        if (c.built) Scenes({c.level});
        // Must be set before the boot scene loads, since the loader acts on it during the boot.
        GameLoaderBehaviour::SetStartLevel(std::string(c.level));
        eng::SceneManager::LoadScene("Boot");
        // Four frames are enough because a start level skips the splash, so the longer wait in
        // Boot() is not needed.
        run.RunFrames(4);
        EXPECT_EQ(c.expected, Active());
        EXPECT_EQ(c.outcome, GameLoaderBehaviour::LastBoot().outcome);
        EXPECT_EQ(nullptr, eng::GameObject::Find("LoadingScreen-root")) << "no splash";
        // The next case names the same level and expects it to have no scene, so the file must go.
        if (c.built)
            std::filesystem::remove(eng::Resources::AssetRoot() / "scenes" /
                                    (std::string(c.level) + ".json"));
        log.Clear();
    }
}

}  // namespace
