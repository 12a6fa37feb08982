// The pause menu over the first level: what it freezes and gives back, its three ways out,
// the recorded replays in tests/levels/menus/pause_*.json, and the menu covering the
// overlay's buttons on screen.

#include <SDL.h>

#include <cmath>
#include <string>

#include "LevelOverlayBhvrTestLevel.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/RenderSystem.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/input/InputManager.h"

namespace overlaytest {
namespace {

class PauseMenuControllerTest : public OverlayLevelTest {
  protected:
    static bool InputLocked() { return game::InputManager::TryInstance()->InputLocked(); }
    static bool AudioPaused() { return eng::AudioListener::pause(); }
    static std::string Replay(const std::string& name) {
        return BesideThisFile("../../levels/menus/" + name);
    }
    // Runs up to the replay's frame `frame` (counted from the first frame of the boot).
    void RunToFrame(int frame) {
        while (eng::Time::frameCount() < frame)
            runtime.RunFrame();
    }
    const std::vector<std::string>& Reports() const { return analyticsRoot->analytics.events; }
    // Navigation took the player to the main menu.
    void ExpectAskedForTheMainMenu() {
        EXPECT_EQ(ActiveScene(), "MainMenu");
        EXPECT_EQ(std::find(failedLoads.begin(), failedLoads.end(), "MainMenu"), failedLoads.end());
    }
};

TEST_F(PauseMenuControllerTest, FreezesTimeAudioAndSlicingAsItAppearsAndPlayGivesThemBack) {
    Boot();
    eng::Time::SetTimeScale(0.5f);  // the level's slow motion
    Tap(InOverlay("Buttons/PauseButton"));
    ASSERT_EQ(Menus(), 0) << "the menu's scene is still loading";
    runtime.RunFrame();
    ASSERT_EQ(Menus(), 1);
    // Frozen from the menu's first frame, before its opening animation has ended.
    EXPECT_FALSE(Overlay()->hidden);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioPaused());
    EXPECT_TRUE(InputLocked());
    Frames(30);
    EXPECT_TRUE(Overlay()->hidden) << "the opening animation's end hides the overlay";
    EXPECT_FALSE(InOverlay("Buttons").activeSelf());
    EXPECT_EQ(Menu()->prevTimeScale, 0.5f);

    Tap(InMenu("Panel/PlayButton"));
    EXPECT_EQ(eng::Time::timeScale(), 0.5f) << "the level's own time scale, at once";
    EXPECT_FALSE(AudioPaused());
    EXPECT_FALSE(InputLocked());
    Frames(20);
    EXPECT_EQ(Menus(), 0) << "the closing animation's end removes the menu";
    EXPECT_TRUE(eng::GameObject::FindGameObjectsWithTag(game::PauseMenuController::PAUSE_MENU_TAG).empty());
    EXPECT_EQ(eng::SceneManager::GetSceneByName("PauseMenu"), nullptr) << "and its scene";
    EXPECT_FALSE(Overlay()->hidden);
    EXPECT_TRUE(InOverlay("Buttons").activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
}

TEST_F(PauseMenuControllerTest, InputLockedBeforeThePauseStaysLockedAfterPlay) {
    Boot();
    game::InputManager::TryInstance()->SetInputLocked(true);  // a cut-scene under way
    OpenPauseMenu();
    Tap(InMenu("Panel/PlayButton"));
    EXPECT_TRUE(InputLocked());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuControllerTest, OnlyOneMenuOpensWhetherItIsLoadingOrOpen) {
    Boot();
    // Presses in the frame of the first one, in the next frame while the scene is still
    // loading, and once it is open.
    Overlay()->OnClickPauseButton();
    Overlay()->OnClickPauseButton();
    runtime.RunFrame();
    Overlay()->OnClickPauseButton();
    Frames(30);
    Overlay()->OnClickPauseButton();
    Tap(InOverlay("Buttons/PauseButton"));  // hidden: no button there to press
    Frames(5);
    EXPECT_EQ(Menus(), 1);
    EXPECT_EQ(Menu()->prevTimeScale, 1.0f) << "the frozen time scale is never taken for the level's";
    // A freeze asked for again (a late animation event) keeps what the first one found.
    Menu()->FreezeGame();
    EXPECT_EQ(Menu()->prevTimeScale, 1.0f);
    Tap(InMenu("Panel/PlayButton"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    Frames(20);
    EXPECT_EQ(Menus(), 0);
    // Closed, the pause button opens a menu again.
    OpenPauseMenu();
    EXPECT_EQ(Menus(), 1);
}

TEST_F(PauseMenuControllerTest, PlayBeforeTheOpeningEndedLeavesNothingFrozen) {
    Boot();
    eng::Time::SetTimeScale(0.5f);
    Overlay()->OnClickPauseButton();
    Frames(2);
    ASSERT_EQ(Menus(), 1);
    game::PauseMenuController& menu = *Menu();
    menu.OnClickPlayButton();
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_FALSE(InputLocked());
    // The opening's event coming late changes nothing: no freeze, the overlay stays.
    menu.PauseMenuOpened();
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_FALSE(InputLocked());
    EXPECT_FALSE(AudioPaused());
    EXPECT_FALSE(Overlay()->hidden);
    // A second choice after the first is ignored.
    menu.OnClickHomeButton();
    EXPECT_TRUE(Reports().empty());
    Frames(20);
    EXPECT_EQ(Menus(), 0);
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_EQ(ActiveScene(), LEVEL);
}

TEST_F(PauseMenuControllerTest, RestartLeavesTheSlowMotionBehind) {
    Boot();
    eng::Time::SetTimeScale(0.5f);
    OpenPauseMenu();
    Tap(InMenu("Panel/RestartButton"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioPaused());
    Frames(3);
    EXPECT_EQ(ActiveScene(), LEVEL);
    EXPECT_EQ(Menus(), 0) << "the level was loaded again without its menu";
    EXPECT_EQ(game::LevelRestartCounter::restartCount, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(InputLocked());
}

// Home, or the back button while the menu is open: the level is left for the main menu
// and reported as not completed, and its slow motion stays behind.
class PauseMenuHomeTest : public PauseMenuControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseMenuHomeTest, LeavesForTheMainMenuAndReportsTheLevelNotCompleted) {
    Boot();
    eng::Time::SetTimeScale(0.5f);
    OpenPauseMenu();
    if (GetParam())
        Back();
    else
        Tap(InMenu("Panel/HomeButton"));
    EXPECT_EQ(Reports(), std::vector<std::string>{"not completed FunMammothIntro"});
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioPaused());
    Frames(30);
    ExpectAskedForTheMainMenu();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(HomeOrBack, PauseMenuHomeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BackButton" : "HomeButton";
                         });

// The replays, played from the boot's first frame as `icefall --level` plays them.
TEST_F(PauseMenuControllerTest, ReplayPauseAndResumeThenACutCompletesTheLevel) {
    Boot(Replay("pause_resume.json"));
    std::vector<std::string> completed;
    navigation->LevelCompletedEvent().Subscribe(
        [&completed](game::ILevelNavigationManager&, game::LevelCompletedEventArgs& args) {
            completed.push_back(args.levelID);
        });
    RunToFrame(90);
    ASSERT_EQ(Menus(), 1);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    RunToFrame(150);
    EXPECT_EQ(Menus(), 0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(static_cast<int>(eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>().size()), 1);
    RunToFrame(175);
    EXPECT_NE(static_cast<int>(eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>().size()), 1)
        << "the cut after the pause went through";
    for (int i = 0; i < 2400 && completed.empty(); ++i)
        runtime.RunFrame();
    EXPECT_EQ(completed, std::vector<std::string>{LEVEL});
}

TEST_F(PauseMenuControllerTest, ReplayPauseThenRestart) {
    Boot(Replay("pause_restart.json"));
    RunToFrame(80);
    ASSERT_EQ(Menus(), 1);
    eng::Time::SetTimeScale(0.0f);  // as frozen
    RunToFrame(110);
    EXPECT_EQ(Menus(), 0);
    EXPECT_EQ(ActiveScene(), LEVEL);
    EXPECT_EQ(game::LevelRestartCounter::restartCount, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(game::InputManager::TryInstance()->InputLocked());
    EXPECT_FALSE(AudioPaused());
}

TEST_F(PauseMenuControllerTest, ReplayPauseThenHome) {
    Boot(Replay("pause_home.json"));
    RunToFrame(140);
    EXPECT_EQ(Reports(), std::vector<std::string>{"not completed FunMammothIntro"});
    ExpectAskedForTheMainMenu();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// Drawn: the open menu covers where the overlay's buttons were; closed, they are back.
TEST_F(PauseMenuControllerTest, TheOpenMenuHidesTheOverlayButtonsOnScreen) {
    constexpr int W = 1280, H = 720;
    Boot();
    eng::RenderSystem& renderer = runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
    // Pixels of the buttons' amber face (#FFC15E) inside an element's rectangle.
    const auto amber = [&](const eng::GameObject& element) {
        const ScreenRect r = OnScreen(element);
        SDL_Surface* pixels = renderer.ReadPixels();
        int count = 0;
        for (int sy = static_cast<int>(r.y0); sy < static_cast<int>(r.y1); ++sy) {
            for (int sx = static_cast<int>(r.x0); sx < static_cast<int>(r.x1); ++sx) {
                const auto* p =
                    static_cast<const Uint8*>(pixels->pixels) + (H - 1 - sy) * pixels->pitch + sx * 4;
                count +=
                    (std::abs(p[0] - 0xFF) < 24 && std::abs(p[1] - 0xC1) < 24 && std::abs(p[2] - 0x5E) < 24);
            }
        }
        SDL_FreeSurface(pixels);
        return count;
    };
    eng::GameObject& pause = InOverlay("Buttons/PauseButton");
    eng::GameObject& restart = InOverlay("Buttons/RestartButton");
    Frames(80);  // the level's opening flash gone
    EXPECT_GT(amber(pause), 500);
    EXPECT_GT(amber(restart), 500);
    OpenPauseMenu();
    EXPECT_EQ(amber(pause), 0);
    EXPECT_EQ(amber(restart), 0);
    Tap(InMenu("Panel/PlayButton"));
    Frames(20);
    EXPECT_GT(amber(pause), 500);
}

}  // namespace
}  // namespace overlaytest
