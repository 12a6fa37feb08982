/*
 * Runs levels holding a MainBehaviour on a runtime with a virtual clock, from scenes in a
 * temporary asset folder, and checks the component from its load to the end of its level. The
 * fixture registers a recording analytics provider that survives scene loads, so the calls of
 * successive levels land in one list. A test loads a level, steps frames so that the flash,
 * delayed commands and routines advance, then reads the scene, the log, the recorded calls or the
 * registration in PMMainServices. The LevelScreenshots hooks and the asset cache are static state,
 * which the fixture resets when a test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/LevelScreenshots.h"
#include "game/scripting/MainBehaviour.h"
#include "game/scripting/ScriptingTestTrigger.h"
#include "game/services/PMAnalyticsLocator.h"
#include "support/TempAssetRoot.h"

namespace game {
namespace {

using scriptingtest::RecordingTrigger;

// Turns level start, pause, resume and quit into strings in call order. The other calls leave no
// entry, so a test can compare the whole list and still fail on an extra or reordered start, pause
// or quit.
class RecordingAnalytics : public IPMAnalytics {
  public:
    void LogLevelStarted(const std::string& levelName) override { events.push_back("started " + levelName); }
    void LogLevelCompleted(const std::string&, bool) override {}
    void LogLevelNotCompleted(const std::string&) override {}
    void LogLevelRating(const std::string&, int) override {}
    void LogCrossPromoEvent(PMAnalyticsEnums::CrossPromoOrigin,
                            PMAnalyticsEnums::ParentalGateSteps) override {}
    void LogAppRatingEvent(PMAnalyticsEnums::AppRatingOrigin, PMAnalyticsEnums::ParentalGateSteps) override {}
    void OnApplicationPause(bool isPaused) override { events.push_back(isPaused ? "paused" : "resumed"); }
    void OnApplicationQuit() override { events.push_back("quit"); }
    std::vector<std::string> events;
};

// Stands in for the service root.
class AnalyticsRoot : public eng::Behaviour, public IPMAnalyticsProvider {
  public:
    IPMAnalytics& Analytics() override { return analytics; }
    RecordingAnalytics analytics;
};

// Level1 and Level2 both use this text, so the level name a test sees can come only from the
// scene's own name.
const char* const kLevelScene =
    R"({ "objects": [ { "name": "Main", "components": [ { "type": "MainBehaviour" } ] } ] })";

// A level scene and the shipped white screen in a temporary asset folder; the overlay scene
// only when a test writes it.
class MainBehaviourTest : public ::testing::Test {
  protected:
    // The shipped template is read in the initializer list, before the body puts the temporary
    // folder in place, and is then written into that folder for the levels to find.
    MainBehaviourTest() : whiteScreen(eng::Resources::LoadFile("templates/scripting/WhiteScreen.json")) {
        eng::Log::SetEcho(false);
        assets = std::make_unique<testsupport::TempAssetRoot>();
        assets->Write("templates/scripting/WhiteScreen.json", whiteScreen);
        assets->Write("scenes/Level1.json", kLevelScene);
        assets->Write("scenes/Level2.json", kLevelScene);
        // Drops whatever was cached before the folder changed, so later loads read the files
        // written above.
        eng::Resources::ClearCache();
        // Every frame is 1/60 s, so frame counts are times: 30 frames are half a second, 120 are
        // two seconds.
        runtime.UseVirtualClock(1.0 / 60.0);
        root = eng::GameObject::Create("Engine")->AddComponent<AnalyticsRoot>();
        // Loading a level replaces the scene, and the provider has to outlive that for one list to
        // cover several levels.
        eng::DontDestroyOnLoad(&root->gameObject());
        PMAnalyticsLocator::SetProvider(eng::Ref<IPMAnalyticsProvider>(root));
    }
    // The hooks are static and the screenshot test fills them with lambdas that capture its locals
    // by reference. They must be emptied here, or a later test's frame would call into variables
    // that no longer exist.
    ~MainBehaviourTest() override {
        LevelScreenshots::isDevelopmentBuild = nullptr;
        LevelScreenshots::keyPressed = nullptr;
        LevelScreenshots::doubleSizeHeld = nullptr;
        LevelScreenshots::capture = nullptr;
        eng::Resources::ClearCache();
        eng::Log::SetEcho(true);
    }

    // Replaces the current level and runs one frame before looking the component up, so the start
    // report and the white flash are already there on return. Gives null if the scene has no
    // MainBehaviour.
    MainBehaviour* LoadLevel(const char* name) {
        eng::SceneManager::LoadScene(name);
        runtime.RunFrame();
        return eng::GameObject::FindObjectOfType<MainBehaviour>();
    }

    std::string whiteScreen;
    std::unique_ptr<testsupport::TempAssetRoot> assets;
    eng::LogCapture log;
    eng::Runtime runtime;
    AnalyticsRoot* root = nullptr;
};

TEST_F(MainBehaviourTest, StartsTheLevelWithAWhiteFlashAndReportsIt) {
    MainBehaviour* main = LoadLevel("Level1");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(PMMainServices::mainBehaviour.get(), main);
    EXPECT_EQ(main->currentLevelName, "Level1");
    EXPECT_EQ(root->analytics.events, std::vector<std::string>{"started Level1"});

    eng::GameObject* flash = eng::GameObject::Find("WhiteScreen(Clone)");
    ASSERT_NE(flash, nullptr);
    eng::Image* white = flash->GetComponentInChildren<eng::Image>();
    ASSERT_NE(white, nullptr);
    EXPECT_FALSE(white->raycastTarget) << "the flash must not swallow the first touches";
    // Half a second into the fade. The wide band of 0.2 to 0.8 checks that it is under way without
    // fixing its curve, and the 40 frames after it bring the total past one second.
    runtime.RunFrames(30);
    EXPECT_GT(white->color.a, 0.2f);
    EXPECT_LT(white->color.a, 0.8f);
    runtime.RunFrames(40);
    EXPECT_EQ(eng::GameObject::Find("WhiteScreen(Clone)"), nullptr) << "gone once faded out";
    // No overlay scene shipped: the level runs without it, and nothing is logged as an error.
    EXPECT_EQ(eng::SceneManager::GetSceneByName("LevelOverlay"), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

TEST_F(MainBehaviourTest, LoadsTheOverlayWhenItsSceneExists) {
    assets->Write("scenes/LevelOverlay.json", R"({ "objects": [ { "name": "Overlay" } ] })");
    LoadLevel("Level1");
    // LoadLevel has run one frame already; the overlay is expected after one more.
    runtime.RunFrame();
    ASSERT_NE(eng::SceneManager::GetSceneByName("LevelOverlay"), nullptr);
    EXPECT_NE(eng::GameObject::Find("Overlay"), nullptr);
    // The overlay joins the level and must not become the active scene in its place.
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Level1");
}

TEST_F(MainBehaviourTest, PauseResumeAndQuitGoToAnalyticsWhenThereAreAny) {
    MainBehaviour* main = LoadLevel("Level1");
    // Drops the "started Level1" entry, so the list below holds just the three direct calls.
    root->analytics.events.clear();
    main->OnApplicationPause(true);
    main->OnApplicationPause(false);
    main->OnApplicationQuit();
    EXPECT_EQ(root->analytics.events, (std::vector<std::string>{"paused", "resumed", "quit"}));

    // The root gone: nothing is sent, nothing fails.
    eng::Object::DestroyImmediate(&root->gameObject());
    // Nobody unregisters the provider: the locator was given a Ref, which reads as null once its
    // object is destroyed.
    EXPECT_EQ(PMAnalyticsLocator::Get(), nullptr);
    main->OnApplicationPause(true);
    main->OnApplicationQuit();
}

TEST_F(MainBehaviourTest, LeavingTheLevelEndsItsRunsAndItsRegistration) {
    MainBehaviour* main = LoadLevel("Level1");
    RecordingTrigger slide("slide");
    // The first run is due after one second and the level is left at once. The 120 frames below
    // are two seconds, so a run that outlived its level would be counted.
    main->CallCommandAsync(slide.Callback(), slide, 1.0f, 0.5f, nullptr, {}, "slide");
    LoadLevel("Level2");
    runtime.RunFrames(120);
    EXPECT_EQ(slide.triggers, 0) << "the old level's runs end with it";
    EXPECT_EQ(slide.stops, 0) << "ending a level is not a stop by name";
    MainBehaviour* next = eng::GameObject::FindObjectOfType<MainBehaviour>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(PMMainServices::mainBehaviour.get(), next);

    // With no newer component to take over, the end of the registered one has to leave the
    // registration null and not dangling.
    eng::Object::DestroyImmediate(&next->gameObject());
    EXPECT_EQ(PMMainServices::mainBehaviour.get(), nullptr);
}

TEST_F(MainBehaviourTest, TheOldLevelGoingLastLeavesTheNewOneRegistered) {
    // The next level's main component can wake before the old one is destroyed (an
    // additive load, then an unload): the old one must not clear it.
    MainBehaviour* old = LoadLevel("Level1");
    eng::SceneManager::LoadScene("Level2", eng::LoadSceneMode::Additive);
    // Taken from the registration and not by a search, since two MainBehaviours exist now and a
    // search could return either. No frame has run yet, so the new one registers during the load
    // itself.
    MainBehaviour* next = PMMainServices::mainBehaviour.get();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, old);
    eng::SceneManager::UnloadScene("Level1");
    runtime.RunFrame();
    EXPECT_EQ(PMMainServices::mainBehaviour.get(), next);

    RecordingTrigger light("light");
    // Also shows that the survivor still schedules: a delay of 0.5 s with frequency 0 gives
    // exactly one run within the 60 frames.
    next->CallCommandAsync(light.Callback(), light, 0.5f, 0.0f, nullptr, {}, "light");
    runtime.RunFrames(60);
    EXPECT_EQ(light.triggers, 1);
}

// Counts once before its first wait and once per resumed frame. It has no end of its own, so
// whoever started it must stop it, and `frames` must stay valid until then.
eng::Routine CountFrames(int* frames) {
    while (true) {
        ++*frames;
        co_await eng::NextFrame{};
    }
}

TEST_F(MainBehaviourTest, RoutinesStartedForCommandsEndWithTheLevel) {
    MainBehaviour* main = LoadLevel("Level1");
    int frames = 0;
    eng::RoutineHandle handle = main->StartCoroutineDelegate([&frames] { return CountFrames(&frames); });
    EXPECT_TRUE(handle.IsRunning());
    runtime.RunFrames(3);
    // One count from the start itself, which runs up to the first wait, and one for each of the
    // three frames.
    EXPECT_EQ(frames, 4);
    LoadLevel("Level2");
    // Read after the change of level, so a count made while the old level was still going does not
    // matter.
    const int atUnload = frames;
    runtime.RunFrames(3);
    EXPECT_EQ(frames, atUnload);
    EXPECT_FALSE(handle.IsRunning());
    // A null method is accepted and gives a handle that tests false.
    EXPECT_FALSE(eng::GameObject::FindObjectOfType<MainBehaviour>()->StartCoroutineDelegate(nullptr));
}

TEST_F(MainBehaviourTest, ScreenshotKeyOnlyInADevelopmentBuild) {
    eng::LocalDateTime when;
    when.month = 3;
    when.day = 15;
    when.hour = 14;
    when.minute = 25;
    when.second = 1;
    when.millisecond = 79;
    // Month and day, then hour, minute, second and hundredths, each padded to two digits. The 79
    // ms are cut to 07, not rounded to 08.
    EXPECT_EQ(LevelScreenshots::FileName(when), "screenshot_0315_14250107.png");

    LoadLevel("Level1");
    std::vector<std::string> taken;
    bool development = false;
    bool shift = false;
    int keyFrames = 0;
    LevelScreenshots::isDevelopmentBuild = [&development] { return development; };
    // True for as many calls as keyFrames says, then false: at 1 the first call answers true and
    // leaves 0, and at 0 the left test stops the count from going negative.
    LevelScreenshots::keyPressed = [&keyFrames] { return keyFrames > 0 && keyFrames-- > 0; };
    LevelScreenshots::doubleSizeHeld = [&shift] { return shift; };
    LevelScreenshots::capture = [&taken](const std::string& file, int scale) {
        // The first 23 characters are "Screenshots/screenshot_"; the time stamp after them changes
        // with the clock and is cut off.
        taken.push_back(file.substr(0, 23) + " x" + std::to_string(scale));
    };

    keyFrames = 1;
    runtime.RunFrame();
    EXPECT_TRUE(taken.empty()) << "not a development build";

    development = true;
    // Set again and not added to, so it is one press whether or not the frame before used up its
    // own.
    keyFrames = 1;
    runtime.RunFrame();
    shift = true;
    keyFrames = 1;
    runtime.RunFrame();
    runtime.RunFrame();  // key not pressed
    EXPECT_EQ(taken, (std::vector<std::string>{"Screenshots/screenshot_ x1", "Screenshots/screenshot_ x2"}));
    // One line per picture, and none for the press outside a development build.
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, "Taking Screenshot: screenshot_"), 2);
}

}  // namespace
}  // namespace game
