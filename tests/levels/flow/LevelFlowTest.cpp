// The way a player goes through the catalogue, played headless from the first scene: boot, the
// main menu, then each level completed in turn. A test-only asset folder holds a catalogue of
// three small levels (A and B in package P1, C in package P2), a stand-in main menu, and the
// first scene with its templates. After every step the saved game (read back from the
// preference file by a store of its own), the notifications and the scene loads are checked,
// in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/menus/LevelOverlayBhvr.h"
#include "game/progress/GameStateIO.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/GameStateTestSupport.h"
#include "game/progress/MainMenuNavigation.h"
#include "game/shell/GameLoaderBehaviour.h"
#include "game/shell/LoadingScreenManager.h"
#include "support/RunInUpdate.h"
#include "support/TempAssetRoot.h"
#include "support/TempFolder.h"

namespace {

using game::ILevelNavigationManager;
using game::MainMenuNavigation;
using Trace = std::vector<std::string>;

constexpr const char* CATALOGUE = R"(<Packages>
  <Package ID="P1" title="P1_TITLE">
    <Concept ID="C1"><World ID="W1"><Level ID="A" /><Level ID="B" /></World></Concept>
  </Package>
  <Package ID="P2" title="P2_TITLE">
    <Concept ID="C2"><World ID="W2"><Level ID="C" /></World></Concept>
  </Package>
</Packages>)";

constexpr const char* CONCEPTS = R"({
  "C1": { "titleStringID": "C1_TITLE", "descriptionStringID": "C1_DESCRIPTION" },
  "C2": { "titleStringID": "C2_TITLE", "descriptionStringID": "C2_DESCRIPTION" }
})";

constexpr const char* BOOT = R"({ "objects": [ { "name": "GameLoader", "components": [
  { "type": "EnsureSingletonsExist", "managersPrefab": "shell/Managers",
    "LoadingScreenPrefab": "shell/LoadingScreen", "mainThemeMusicPlayerPrefab": "shell/MainThemeMusicPlayer" },
  { "type": "GameLoaderBehaviour", "safePlaceScene": "Safe" } ] } ] })";

constexpr const char* MANAGERS = R"({ "name": "Managers", "components": [
  { "type": "EngineBhvr" },
  { "type": "LevelManager", "xmlPackages": "Xml/packages" },
  { "type": "LearningConceptsManager", "jsonLearningConcepts": "Json/learning_concepts" },
  { "type": "LevelNavigationManager" } ] })";

using testsupport::RunInUpdate;

// A scene of one object named after it.
std::string SceneOf(const std::string& name) {
    return R"({ "objects": [ { "name": ")" + name + R"(Marker" } ] })";
}

class LevelFlowTest : public ::testing::Test {
  protected:
    LevelFlowTest() {
        eng::PersistentData::SetPath(data.path());
        eng::PlayerPrefs::Reset();
        eng::Log::SetEcho(false);
        assets.Write("Xml/packages.xml", CATALOGUE);
        assets.Write("Json/learning_concepts.json", CONCEPTS);
        assets.Write("scenes/Boot.json", BOOT);
        assets.Write("templates/shell/Managers.json", MANAGERS);
        assets.Write("templates/shell/LoadingScreen.json",
                     R"({ "name": "LoadingScreen", "components": [ { "type": "LoadingScreenManager" } ] })");
        assets.Write(
            "templates/shell/MainThemeMusicPlayer.json",
            R"({ "name": "MainThemeMusicPlayer", "components": [ { "type": "MainThemeMusicPlayer" } ] })");
        for (const char* scene : {"A", "B", "C", "MainMenu", "Safe"})
            assets.Write(std::string("scenes/") + scene + ".json", SceneOf(scene));
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
        eng::Engine::InstallSystems(runtime, "");
        game::GameLoaderBehaviour::SetStartLevel(std::nullopt);
        MainMenuNavigation::packageIDToNavigateFrom.reset();
        MainMenuNavigation::packageIDToNavigateTo.reset();
    }
    ~LevelFlowTest() override {
        Unwatch();
        eng::Log::SetEcho(true);
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
    }

    // Boots from the first scene until the loader is gone and its next scene is up.
    void Boot() {
        eng::SceneManager::LoadScene("Boot");
        navigation = ILevelNavigationManager::Instance();
        ASSERT_NE(navigation, nullptr);
        Watch();
        for (int frame = 0; frame < 60 * 5 && LoaderAlive(); ++frame)
            runtime.RunFrame();
        ASSERT_FALSE(LoaderAlive());
        runtime.RunFrames(2);
    }

    static bool LoaderAlive() { return eng::GameObject::FindObjectOfType<game::GameLoaderBehaviour>(); }

    // Every notification and every scene load, each with the level the saved game names as
    // current at that moment: a save shows up as the change between two entries.
    void Watch() {
        const auto note = [this](const std::string& what) {
            trace.push_back(what + "@" + SavedCurrentLevel());
        };
        subscriptions.push_back(
            navigation->LevelUnloadedEvent().Subscribe([note](auto&, auto&) { note("unloaded"); }));
        subscriptions.push_back(
            navigation->LevelStartEvent().Subscribe([note](auto&, auto&) { note("start"); }));
        subscriptions.push_back(
            navigation->LevelChangedEvent().Subscribe([note](auto&, auto&) { note("changed"); }));
        subscriptions.push_back(navigation->LevelCompletedEvent().Subscribe(
            [note](auto&, game::LevelCompletedEventArgs& args) { note("completed:" + args.levelID); }));
        subscriptions.push_back(navigation->LevelLoadFailedEvent().Subscribe(
            [note](auto&, game::LevelLoadFailedEventArgs& args) { note("failed:" + args.levelID); }));
        sceneSubscription = eng::SceneManager::SubscribeSceneLoaded(
            [note](eng::Scene& scene, eng::LoadSceneMode) { note("load:" + scene.name()); });
    }
    void Unwatch() {
        if (sceneSubscription) eng::SceneManager::UnsubscribeSceneLoaded(sceneSubscription);
        sceneSubscription = 0;
        if (ILevelNavigationManager::Instance() != navigation || !navigation) return;
        navigation->LevelUnloadedEvent().Unsubscribe(subscriptions[0]);
        navigation->LevelStartEvent().Unsubscribe(subscriptions[1]);
        navigation->LevelChangedEvent().Unsubscribe(subscriptions[2]);
        navigation->LevelCompletedEvent().Unsubscribe(subscriptions[3]);
        navigation->LevelLoadFailedEvent().Unsubscribe(subscriptions[4]);
    }

    // The saved game as a later launch would find it: the preference file read by a store of
    // its own, its game state loaded by a manager of its own.
    std::unique_ptr<game::GameStateManager> Saved() {
        eng::PreferenceStore store(data.path() / eng::PlayerPrefs::FILE_NAME);
        const std::string text = store.GetString(game::GameStateIO::CONTENTIO_NAME);
        rereadStores = std::make_unique<gamestatetest::MemoryContentIOFactory>();
        rereadStores->Put(game::GameStateIO::CONTENTIO_NAME,
                          std::make_unique<gamestatetest::MemoryContentIO>(text));
        return std::make_unique<game::GameStateManager>(*rereadStores, eng::DevicePlatform::Other,
                                                        std::filesystem::path("/nonexistent-legacy"));
    }
    std::string SavedCurrentLevel() {
        eng::PreferenceStore store(data.path() / eng::PlayerPrefs::FILE_NAME);
        if (!store.HasKey(game::GameStateIO::CONTENTIO_NAME)) return "nothing";
        return Saved()->GameState().CurrentLevel();
    }

    // One step taken inside a frame (as a button or the mammoth takes it: loads wait for the
    // frame's end), then the frames its load needs; returns what happened, in order.
    Trace Step(std::function<void()> act) {
        trace.clear();
        eng::GameObject::Create("caller")->AddComponent<RunInUpdate>()->action = std::move(act);
        runtime.RunFrames(3);
        return trace;
    }

    std::string ActiveScene() const { return eng::SceneManager::GetActiveScene()->name(); }

    testsupport::TempFolder data;
    testsupport::TempAssetRoot assets;
    eng::LogCapture log;
    eng::Runtime runtime;
    ILevelNavigationManager* navigation = nullptr;
    std::vector<int> subscriptions;
    int sceneSubscription = 0;
    Trace trace;
    std::unique_ptr<gamestatetest::MemoryContentIOFactory> rereadStores;
};

TEST_F(LevelFlowTest, APlayerGoesThroughTheCatalogueAndEveryStepIsSavedAndToldInOrder) {
    Boot();
    // A fresh game at the first level (on this platform nothing is written until the first
    // change); the game has a main menu, so boot ends there.
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(navigation->CurrentLevelID(), "A");
    EXPECT_EQ(SavedCurrentLevel(), "nothing");
    EXPECT_FALSE(game::LoadingScreenManager::Instance()->gameObject().activeSelf());

    // The player picks the current level from the menu.
    EXPECT_EQ(Step([this] { navigation->GotoLevel(navigation->CurrentLevelID()); }),
              (Trace{"unloaded@nothing", "start@nothing", "changed@nothing", "load:A@A"}));
    EXPECT_EQ(ActiveScene(), "A");

    // A -> B: the same package, loaded directly; A completed and saved before B is told.
    EXPECT_EQ(Step([this] { navigation->GotoNextLevel(); }),
              (Trace{"completed:A@A", "unloaded@A", "start@A", "changed@A", "load:B@B"}));
    EXPECT_EQ(ActiveScene(), "B");
    {
        const auto saved = Saved();
        EXPECT_TRUE(saved->GameState().IsLevelCompleted("A"));
        EXPECT_TRUE(saved->GameState().IsLevelUnblocked("B"));
        EXPECT_FALSE(saved->GameState().IsLevelCompleted("B"));
    }
    EXPECT_FALSE(MainMenuNavigation::packageIDToNavigateTo);

    // B -> C: another package, through the main menu, which glides from P1 to P2; C is
    // current, unlocked and saved before the menu loads, and C's own scene is not loaded.
    EXPECT_EQ(Step([this] { navigation->GotoNextLevel(); }),
              (Trace{"completed:B@B", "unloaded@C", "load:MainMenu@C"}));
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(navigation->CurrentLevelID(), "C");
    EXPECT_EQ(MainMenuNavigation::packageIDToNavigateFrom, std::optional<std::string>("P1"));
    EXPECT_EQ(MainMenuNavigation::packageIDToNavigateTo, std::optional<std::string>("P2"));
    {
        const auto saved = Saved();
        EXPECT_TRUE(saved->GameState().IsLevelCompleted("B"));
        EXPECT_TRUE(saved->GameState().IsLevelUnblocked("C"));
    }
    MainMenuNavigation::packageIDToNavigateFrom.reset();
    MainMenuNavigation::packageIDToNavigateTo.reset();

    EXPECT_EQ(Step([this] { navigation->GotoLevel("C"); }),
              (Trace{"unloaded@C", "start@C", "changed@C", "load:C@C"}));

    // C is the catalogue's last level: the chain wraps to A, through the main menu (P2 -> P1).
    EXPECT_EQ(Step([this] { navigation->GotoNextLevel(); }),
              (Trace{"completed:C@C", "unloaded@A", "load:MainMenu@A"}));
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(navigation->CurrentLevelID(), "A");
    EXPECT_EQ(MainMenuNavigation::packageIDToNavigateFrom, std::optional<std::string>("P2"));
    EXPECT_EQ(MainMenuNavigation::packageIDToNavigateTo, std::optional<std::string>("P1"));
    {
        const auto saved = Saved();
        for (const char* level : {"A", "B", "C"}) {
            EXPECT_TRUE(saved->GameState().IsLevelCompleted(level)) << level;
            EXPECT_TRUE(saved->GameState().IsLevelUnblocked(level)) << level;
        }
        EXPECT_EQ(saved->GameState().CurrentLevel(), "A");
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// The overlay's restart button plays the running scene again: inside the catalogue through navigation,
// which tells the level's listeners and saves it as current but raises no level change (the
// level's restart count goes on); a scene outside the catalogue is simply loaded again.
TEST_F(LevelFlowTest, ARestartButtonPlaysTheRunningSceneAgain) {
    const std::string withButton =
        R"({ "objects": [ { "name": "Restarter", "components": [ { "type": "LevelOverlayBhvr" } ] } ] })";
    assets.Write("scenes/A.json", withButton);
    assets.Write("scenes/Safe.json", withButton);
    Boot();
    ASSERT_EQ(navigation->CurrentLevelID(), "A");
    const auto restart = [] {
        eng::GameObject::Find("Restarter")
            ->GetComponent<game::LevelOverlayBhvr>()
            ->OnClickRestartButton();
    };

    struct Case {
        const char* scene;
        Trace expected;
    };
    const Case cases[] = {
        {"A", {"unloaded@A", "start@A", "load:A@A"}},
        {"Safe", {"load:Safe@A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string scene = c.scene;
        if (scene == "A") {
            Step([this] { navigation->GotoLevel("A"); });
        } else {
            Step([scene] { eng::SceneManager::LoadScene(scene); });
        }
        ASSERT_EQ(ActiveScene(), scene);
        EXPECT_EQ(Step(restart), c.expected);
        EXPECT_EQ(ActiveScene(), scene);
        EXPECT_EQ(navigation->CurrentLevelID(), "A");
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

}  // namespace
