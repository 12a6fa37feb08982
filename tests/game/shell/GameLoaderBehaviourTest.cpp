/*
 * Boots the game through the loader object and checks where it ends up. The loader adds a fixed
 * list of boot scenes, stays for a minimum time, then goes to the main menu, the current level or
 * a safe place; a start level skips the splash and the wait. Tests write small scene files, wake a
 * loader, run frames on the virtual clock and read the active scene, the requests FakeNavigation
 * recorded and LastBoot(). The start level is static and must be set before the loader wakes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/platform/Application.h"
#include "game/shell/GameLoaderBehaviour.h"
#include "support/TempAssetRoot.h"

namespace {

using eng::GameObject;
using eng::LogSeverity;
using game::GameLoaderBehaviour;
using Outcome = GameLoaderBehaviour::BootOutcome;

// The lists are compared in order, and index 3 is the slot whose name changes with the flag.
TEST(BootSceneNamesTest, TheFourthIsTheEditionsParentsMenu) {
    const std::vector<std::string> usual = {"LoadingScreen", "ParentalGate", "MoreLevelPopup", "ParentMenu",
                                            "MainMenu"};
    EXPECT_EQ(usual, GameLoaderBehaviour::BootSceneNames(false));
    const std::vector<std::string> tomewell = GameLoaderBehaviour::BootSceneNames(true);
    ASSERT_EQ(5u, tomewell.size());
    EXPECT_EQ("ParentMenu_tomewell", tomewell[3]);
}

// The loader over an asset folder of small scenes: each named one holds one object named
// after it, so the test sees which scenes were loaded.
class GameLoaderBehaviourTest : public shelltest::ShellFixture {
  protected:
    // Both settings are static. A start level left behind would make the next test's loader skip
    // its splash, and the loader's frame rate would stay in force.
    ~GameLoaderBehaviourTest() override {
        GameLoaderBehaviour::SetStartLevel(std::nullopt);
        eng::Application::SetTargetFrameRate(eng::Application::DISPLAY_RATE);
    }

    void Scenes(const std::vector<std::string>& names) {
        // A boot scene without a file here counts as not built. Files add up over the cases of one
        // test, so a case that needs a scene to be absent has to remove it.
        for (const std::string& name : names)
            assets.Write("scenes/" + name + ".json", R"({"objects":[{"name":")" + name + R"(Root"}]})");
    }
    GameLoaderBehaviour* StartLoader(const std::string& safePlace = "SafePlace") {
        GameObject* go = GameObject::Create("GameLoader");
        go->SetActive(false);
        auto* loader = go->AddComponent<GameLoaderBehaviour>();
        loader->safePlaceScene = safePlace;
        go->SetActive(true);
        // The Ref turns false when the object is destroyed, which is how the tests see that the
        // loader is done. The returned pointer is plain and must not be used after that.
        loaderObject = go;
        return loader;
    }
    shelltest::FakeNavigation* Navigation(const std::string& currentLevel, bool refuse = false) {
        auto* navigation = GameObject::Create("Navigation")->AddComponent<shelltest::FakeNavigation>();
        // The tests read what was asked after a level's scene has replaced the others, so the
        // navigation must outlive a single load.
        eng::DontDestroyOnLoad(&navigation->gameObject());
        navigation->currentLevelID = currentLevel;
        navigation->refuse = refuse;
        return navigation;
    }
    // Runs until the loader's object is gone; the game time then, or a negative time.
    double RunUntilLoaderGone(double seconds = 6.0) {
        // A timeout gives -1, which fails the checks against 3.51. The time returned is the
        // runtime's clock, not the loader's age; the two match because the loader is started
        // before the first frame is run.
        if (!RunUntil([this] { return !loaderObject; }, seconds)) return -1.0;
        return eng::Time::time();
    }
    static std::string Active() {
        eng::Scene* scene = eng::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    static bool Loaded(const std::string& scene) { return GameObject::Find(scene + "Root") != nullptr; }

    testsupport::TempAssetRoot assets;
    eng::Ref<GameObject> loaderObject;
};

TEST_F(GameLoaderBehaviourTest, TheLoaderStaysAtLeast351SecondsEvenWhenEverySceneLoadedAtOnce) {
    Scenes({"LoadingScreen", "ParentalGate", "MoreLevelPopup", "ParentMenu", "MainMenu"});
    auto* loader = StartLoader();
    EXPECT_EQ(GameLoaderBehaviour::TARGET_FRAMERATE, eng::Application::targetFrameRate());
    runtime.RunFrames(3);
    ASSERT_EQ(5u, loader->levelsLoadingProgress.size());
    EXPECT_TRUE(loader->levelsLoadingProgress.back()->isDone()) << "every load was quick";
    for (const char* scene : {"LoadingScreen", "ParentalGate", "MoreLevelPopup", "ParentMenu", "MainMenu"})
        EXPECT_TRUE(Loaded(scene)) << scene << " loaded additively";

    const double gone = RunUntilLoaderGone();
    // The clock adds up frame times in floating point, so the bound allows for a tiny rounding
    // error below 3.51.
    EXPECT_GE(gone, 3.51 - 1e-9);
    EXPECT_LT(gone, 3.51 + 0.05) << "and not much later";
    runtime.RunFrame();
    EXPECT_EQ("MainMenu", Active()) << "the main menu is loaded on its own";
    EXPECT_FALSE(Loaded("ParentalGate"));
    EXPECT_EQ(Outcome::MainMenu, GameLoaderBehaviour::LastBoot().outcome);
    EXPECT_EQ(0, log.Count(LogSeverity::Error));
}

TEST_F(GameLoaderBehaviourTest, ScenesNotBuiltAreSkippedWithADebugLineAndTheCurrentLevelIsNext) {
    // Of the five boot scenes just LoadingScreen has a file, so one load is started and the other
    // four are logged. With no main menu the boot turns to the navigation's current level.
    Scenes({"LoadingScreen", "SafePlace", "FunJenga"});
    auto* navigation = Navigation("FunJenga");
    auto* loader = StartLoader();
    runtime.RunFrames(2);
    EXPECT_EQ(1u, loader->levelsLoadingProgress.size());
    for (const char* scene : {"ParentalGate", "MoreLevelPopup", "ParentMenu", "MainMenu"})
        EXPECT_EQ(1, log.Count(LogSeverity::Debug,
                               std::string("Boot scene ") + scene + " is not built yet; skipped"));

    EXPECT_GE(RunUntilLoaderGone(), 3.51 - 1e-9);
    runtime.RunFrames(2);
    EXPECT_EQ(std::vector<std::string>{"FunJenga"}, navigation->asked);
    EXPECT_EQ("FunJenga", Active());
    EXPECT_EQ(Outcome::Level, GameLoaderBehaviour::LastBoot().outcome);
}

TEST_F(GameLoaderBehaviourTest, WithNoLevelToGoToTheBootEndsOnTheSafePlace) {
    struct Case {
        const char* name;
        bool navigation;
        const char* currentLevel;
        bool refuse;
        const char* broken;  // a level scene that fails to load
    };
    // These are the ways to have no level: nobody to ask, an empty level name, a navigation that
    // reports failure at once, and a load that is started but fails later.
    const Case cases[] = {
        {"no navigation", false, "", false, nullptr},
        {"an empty catalogue", true, "", false, nullptr},
        {"a level with no scene", true, "FunJenga", true, nullptr},
        {"a level scene that fails to load", true, "FunJenga", false, "FunJenga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Runtime run;
        run.UseVirtualClock();
        eng::Engine::InstallSystems(run, "");
        Scenes({"LoadingScreen", "SafePlace"});
        // The file exists, so the scene is found, but the object's name is a number instead of a
        // string and the load fails.
        if (c.broken)
            assets.Write(std::string("scenes/") + c.broken + ".json", R"({"objects": [{"name": 7}]})");
        if (c.navigation) Navigation(c.currentLevel, c.refuse);
        StartLoader();
        EXPECT_GE(RunUntilLoaderGone(), 3.51 - 1e-9);
        run.RunFrames(3);
        EXPECT_EQ("SafePlace", Active());
        EXPECT_EQ(Outcome::SafePlace, GameLoaderBehaviour::LastBoot().outcome);
        EXPECT_FALSE(GameLoaderBehaviour::LastBoot().reason.empty());
        // The asset folder belongs to the fixture and outlives the case's runtime, so a broken
        // scene left there would be seen by a case added after this one.
        if (c.broken)
            std::filesystem::remove(eng::Resources::AssetRoot() / "scenes" /
                                    (std::string(c.broken) + ".json"));
        log.Clear();
    }
}

TEST_F(GameLoaderBehaviourTest, WithNowhereToGoTheErrorSaysSo) {
    Scenes({"LoadingScreen"});
    StartLoader("NoSuchScene");
    // The result is not checked. Whether the loader leaves or the full six seconds pass, the wait
    // is longer than 3.51 and the outcome is settled by then.
    RunUntilLoaderGone();
    EXPECT_EQ(Outcome::Stuck, GameLoaderBehaviour::LastBoot().outcome);
    EXPECT_EQ(1, log.Count(LogSeverity::Error, "nowhere to start"));
}

TEST_F(GameLoaderBehaviourTest, AStartLevelSkipsTheSplashAndIsAskedForOnTheFirstFrame) {
    Scenes({"LoadingScreen", "MainMenu", "SafePlace", "FunJenga"});
    // The current level differs from the start level, so the request recorded below shows which of
    // the two was used.
    auto* navigation = Navigation("FunMammothIntro");
    GameLoaderBehaviour::SetStartLevel(std::string("FunJenga"));
    StartLoader();
    EXPECT_TRUE(navigation->asked.empty()) << "not before the first frame";
    runtime.RunFrame();
    EXPECT_EQ(std::vector<std::string>{"FunJenga"}, navigation->asked);
    runtime.RunFrames(2);
    EXPECT_FALSE(loaderObject) << "gone once it asked";
    EXPECT_EQ("FunJenga", Active());
    // Both scenes have files here, so their absence means that the loader did not ask for them,
    // not that it failed to find them.
    EXPECT_FALSE(Loaded("LoadingScreen")) << "no splash";
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_EQ(Outcome::Level, GameLoaderBehaviour::LastBoot().outcome);
    EXPECT_EQ("FunJenga", GameLoaderBehaviour::LastBoot().levelID);
}

TEST_F(GameLoaderBehaviourTest, AStartLevelThatCannotLoadGoesToTheMainMenuWhenThereIsOne) {
    struct Case {
        const char* name;
        std::vector<std::string> scenes;
        const char* expected;
    };
    const Case cases[] = {
        {"with a main menu", {"MainMenu", "SafePlace"}, "MainMenu"},
        {"without one", {"SafePlace"}, "SafePlace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Runtime run;
        run.UseVirtualClock();
        eng::Engine::InstallSystems(run, "");
        Scenes(c.scenes);
        Navigation("FunMammothIntro", true);
        GameLoaderBehaviour::SetStartLevel(std::string("FunJenga"));
        StartLoader();
        run.RunFrames(3);
        EXPECT_EQ(c.expected, Active());
        // The outcome is SafePlace in both cases, even when the scene reached is the main menu;
        // levelID still names the level that was asked for.
        EXPECT_EQ(Outcome::SafePlace, GameLoaderBehaviour::LastBoot().outcome);
        EXPECT_EQ("FunJenga", GameLoaderBehaviour::LastBoot().levelID);
        EXPECT_NE(std::string::npos, GameLoaderBehaviour::LastBoot().reason.find("no scene FunJenga"));
        // Takes the menu away for the second case, which must not find it. Removing a file that is
        // not there returns false without an error, so the last pass is harmless.
        std::filesystem::remove(eng::Resources::AssetRoot() / "scenes" / "MainMenu.json");
    }
}

}  // namespace
