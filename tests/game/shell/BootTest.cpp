// The shipped first scene, headless on a clean data folder, as `icefall` boots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/progress/IEngine.h"
#include "game/shell/EnsureSingletonsExist.h"
#include "game/shell/GameLoaderBehaviour.h"
#include "game/shell/LoadingScreenManager.h"

namespace {

using eng::GameObject;
using eng::LogSeverity;
using game::GameLoaderBehaviour;

class BootTest : public shelltest::ShellFixture {
  protected:
    ~BootTest() override {
        eng::Application::SetTargetFrameRate(eng::Application::DISPLAY_RATE);
        eng::Screen::SetSleepTimeout(eng::SleepTimeout::SystemSetting);
    }
    static bool LoaderAlive() { return GameObject::FindObjectOfType<GameLoaderBehaviour>() != nullptr; }
};

TEST_F(BootTest, BootShowsTheSplashThenGoesOnWithOneSetOfServices) {
    eng::SceneManager::LoadScene("Boot");
    ASSERT_TRUE(LoaderAlive());
    EXPECT_NE(nullptr, game::IEngine::Instance()) << "the services are up from the first scene's creation";

    ASSERT_TRUE(RunUntil([] { return GameObject::Find("Splash") != nullptr; }, 0.5)) << "the splash is shown";
    ASSERT_TRUE(RunUntil([] { return !LoaderAlive(); }, 5.0));
    EXPECT_GE(eng::Time::time(), 3.51 - 1e-9);
    runtime.RunFrames(3);

    // The main menu when the game has one. Else the saved game is new, so the first level is
    // current; until it has a scene of its own the navigation refuses it and the boot ends on
    // the safe place (today's boot).
    ASSERT_NE(nullptr, game::ILevelNavigationManager::Instance());
    const std::string first = game::ILevelNavigationManager::Instance()->CurrentLevelID();
    ASSERT_FALSE(first.empty()) << "the shipped catalogue has levels";
    const GameLoaderBehaviour::BootResult& boot = GameLoaderBehaviour::LastBoot();
    if (eng::Resources::HasScene("MainMenu")) {
        EXPECT_EQ(GameLoaderBehaviour::BootOutcome::MainMenu, boot.outcome);
        EXPECT_EQ("MainMenu", eng::SceneManager::GetActiveScene()->name());
    } else if (eng::Resources::HasScene(first)) {
        EXPECT_EQ(first, boot.levelID);
        EXPECT_EQ(GameLoaderBehaviour::BootOutcome::Level, boot.outcome);
        EXPECT_EQ(first, eng::SceneManager::GetActiveScene()->name());
    } else {
        EXPECT_EQ(first, boot.levelID);
        EXPECT_EQ(GameLoaderBehaviour::BootOutcome::SafePlace, boot.outcome);
        EXPECT_EQ("SliceSandbox", eng::SceneManager::GetActiveScene()->name());
        EXPECT_NE(std::string::npos, boot.reason.find("scenes/" + first + ".json")) << boot.reason;
    }
    EXPECT_EQ(1, CountNamed(game::EnsureSingletonsExist::MANAGERS_GO_NAME));
    EXPECT_EQ(1, CountNamed(game::EnsureSingletonsExist::MAIN_THEME_PLAYER_GO_NAME));
    // No service made twice. A level the boot ends on makes copies of its own (its white
    // flash, its bars camera) in its scene; only what outlives the scenes is counted.
    std::vector<std::string> lasting;
    for (eng::GameObject* go : GameObject::AllObjects()) {
        if (go && go->name.find("(Clone)") != std::string::npos &&
            go->scene() == &eng::Runtime::Current().persistentScene())
            lasting.push_back(go->name);
    }
    EXPECT_EQ(std::vector<std::string>{}, lasting);
    ASSERT_NE(nullptr, game::IEngine::Instance());
    EXPECT_FALSE(game::IEngine::Instance()->GameStateManager().GameState().CurrentLevel().empty());
    ASSERT_NE(nullptr, game::LoadingScreenManager::Instance());
    EXPECT_FALSE(game::LoadingScreenManager::Instance()->gameObject().activeSelf()) << "the overlay is down";
    EXPECT_EQ(nullptr, GameObject::Find("Splash")) << "the splash went with the boot scenes";
    EXPECT_EQ(GameLoaderBehaviour::TARGET_FRAMERATE, eng::Application::targetFrameRate());
    EXPECT_EQ(eng::SleepTimeout::NeverSleep, eng::Screen::sleepTimeout());
    EXPECT_EQ(0, log.Count(LogSeverity::Error));
    EXPECT_EQ(0, log.Count(LogSeverity::Exception));
}

}  // namespace
