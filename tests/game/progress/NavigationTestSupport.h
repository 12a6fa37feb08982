#pragma once

// A service root for navigation tests, a Managers object with the catalogue and the
// navigation made from a test's asset folder, and a trace of what navigation does in order.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameStateTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PersistentData.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/IEngine.h"
#include "game/progress/LevelManager.h"
#include "game/progress/LevelNavigationManager.h"
#include "game/progress/MainMenuNavigation.h"
#include "game/services/IPMAnalytics.h"
#include "support/RunInUpdate.h"
#include "support/TempAssetRoot.h"

namespace navtest {

using Trace = std::vector<std::string>;

// The analytics calls navigation makes, as "completed:<level>:<first|again>".
class AnalyticsCalls : public game::IPMAnalytics {
  public:
    explicit AnalyticsCalls(Trace& trace) : trace_(trace) {}
    void LogLevelStarted(const std::string& levelName) override { trace_.push_back("started:" + levelName); }
    void LogLevelCompleted(const std::string& levelName, bool firstTime) override {
        trace_.push_back("analytics:" + levelName + (firstTime ? ":first" : ":again"));
    }
    void LogLevelNotCompleted(const std::string&) override {}
    void LogLevelRating(const std::string&, int) override {}
    void LogCrossPromoEvent(game::PMAnalyticsEnums::CrossPromoOrigin,
                            game::PMAnalyticsEnums::ParentalGateSteps) override {}
    void LogAppRatingEvent(game::PMAnalyticsEnums::AppRatingOrigin,
                           game::PMAnalyticsEnums::ParentalGateSteps) override {}
    void OnApplicationPause(bool) override {}
    void OnApplicationQuit() override {}

  private:
    Trace& trace_;
};

// The real game state over the given stores; each Save() leaves "save" in the trace (also
// when it throws: the attempt is what the order is about).
class TracedGameStateManager : public game::IGameStateManager {
  public:
    TracedGameStateManager(game::IContentIOFactory& factory, Trace& trace)
        : real_(factory, eng::DevicePlatform::Other, std::filesystem::path("/nonexistent-legacy")),
          trace_(trace) {}
    game::IGameState& GameState() override { return real_.GameState(); }
    void Save() override {
        trace_.push_back("save");
        real_.Save();
    }
    void ResetUserData() override { real_.ResetUserData(); }
    void SetCurrentHatAndSave(std::optional<std::string> hatID) override {
        real_.SetCurrentHatAndSave(std::move(hatID));
    }

  private:
    game::GameStateManager real_;
    Trace& trace_;
};

// The service root, registered for as long as it lives. An engine object (not a component)
// so a test makes it before the Managers object, as EngineBhvr comes first there.
class TestEngine : public eng::Object, public game::IEngine {
  public:
    TestEngine(game::IContentIOFactory& factory, Trace& trace)
        : factory_(factory), state_(factory, trace), analytics_(trace) {
        SetInstance(eng::Ref<game::IEngine>(this));
    }
    ~TestEngine() override { SetInstance(nullptr); }

    game::IContentIOFactory& IoFactory() override { return factory_; }
    game::IGameStateManager& GameStateManager() override { return state_; }
    game::IPMAnalytics& Analytics() override { return analytics_; }

  private:
    game::IContentIOFactory& factory_;
    TracedGameStateManager state_;
    AnalyticsCalls analytics_;
};

using testsupport::RunInUpdate;

// Three levels in two packages (A, B in P1; C in P2), a stand-in main menu, and a scene for
// each.
inline const char* const TWO_PACKAGES = R"(<Packages>
  <Package ID="P1" title="P1_TITLE"><Concept ID="C1"><World ID="W1"><Level ID="A"/><Level ID="B"/></World></Concept></Package>
  <Package ID="P2" title="P2_TITLE"><Concept ID="C2"><World ID="W2"><Level ID="C"/></World></Concept></Package>
</Packages>)";
inline const char* const ONE_PACKAGE = R"(<Packages>
  <Package ID="P1" title="P1_TITLE">
    <Concept ID="C1"><World ID="W1"><Level ID="A"/></World></Concept>
    <Concept ID="C2"><World ID="W2"><Level ID="B"/></World></Concept>
  </Package>
</Packages>)";

// A headless run with the catalogue `packagesXml`, the scenes named, and the player's store
// in memory (`onDisk` is what the store holds at launch). The navigation is made by Start().
class NavigationRun {
  public:
    static constexpr const char* STORE = "fractionsGame_GameState";

    explicit NavigationRun(const std::string& packagesXml = TWO_PACKAGES,
                           const std::vector<std::string>& scenes = {"A", "B", "C", "MainMenu"}) {
        eng::Log::SetEcho(false);
        eng::PersistentData::SetPath(data.path());
        runtime.UseVirtualClock();
        assets.Write("Xml/packages.xml", packagesXml);
        for (const std::string& scene : scenes)
            assets.Write("scenes/" + scene + ".json", R"({"objects": [{"name": ")" + scene + R"(-root"}]})");
        game::MainMenuNavigation::Clear();
    }
    ~NavigationRun() {
        if (managers) eng::Object::DestroyImmediate(managers);
        engine.reset();
        game::MainMenuNavigation::Clear();
        eng::PersistentData::SetPath({});
        eng::Log::SetEcho(true);
    }

    // The app launched with `onDisk` in the store (empty: a first launch) over `stores`
    // (this run's memory stores when null). The trace hears the navigation unless `traced`
    // is false (its events then have no other listener).
    game::LevelNavigationManager& Start(const std::string& onDisk = {},
                                        game::IContentIOFactory* stores = nullptr, bool traced = true) {
        if (!stores) {
            memory.Put(STORE, std::make_unique<gamestatetest::MemoryContentIO>(onDisk));
            stores = &memory;
        }
        engine = std::make_unique<TestEngine>(*stores, trace);
        managers = eng::GameObject::Create("Managers");
        managers->SetActive(false);
        auto* catalogue = managers->AddComponent<game::LevelManager>();
        catalogue->xmlPackages.path = "Xml/packages";
        nav = managers->AddComponent<game::LevelNavigationManager>();
        managers->SetActive(true);
        if (traced) Listen();
        trace.clear();
        return *nav;
    }

    // Goes to a scene without navigation (the player is "in" it) and forgets the trace.
    void Enter(const std::string& scene) {
        eng::SceneManager::LoadScene(scene);
        trace.clear();
    }

    // Calls `action` inside one frame; its scene load happens at that frame's end.
    void InFrame(std::function<void()> action) {
        eng::GameObject::Create("caller")->AddComponent<RunInUpdate>()->action = std::move(action);
        runtime.RunFrame();
    }

    // What a fresh start of the app reads from the store's disk now.
    std::unique_ptr<game::GameStateManager> Reread() {
        rereadStores = std::make_unique<gamestatetest::MemoryContentIOFactory>();
        rereadStores->Put(STORE,
                          std::make_unique<gamestatetest::MemoryContentIO>(memory.Store(STORE).committed));
        return std::make_unique<game::GameStateManager>(*rereadStores, eng::DevicePlatform::Other,
                                                        std::filesystem::path("/nonexistent-legacy"));
    }
    gamestatetest::MemoryContentIO& Store() { return memory.Store(STORE); }
    std::string ActiveScene() const {
        const eng::Scene* scene = eng::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }

    eng::LogCapture log;
    testsupport::TempAssetRoot assets;
    testsupport::TempFolder data;
    gamestatetest::MemoryContentIOFactory memory;
    std::unique_ptr<gamestatetest::MemoryContentIOFactory> rereadStores;
    Trace trace;
    eng::Runtime runtime;
    std::unique_ptr<TestEngine> engine;
    eng::GameObject* managers = nullptr;
    game::LevelNavigationManager* nav = nullptr;

  private:
    void Listen() {
        nav->LevelUnloadedEvent().Subscribe([this](auto&, auto&) { trace.push_back("unloaded"); });
        nav->LevelStartEvent().Subscribe([this](auto&, auto&) { trace.push_back("start"); });
        nav->LevelChangedEvent().Subscribe([this](auto&, auto&) { trace.push_back("changed"); });
        nav->LevelCompletedEvent().Subscribe([this](auto&, game::LevelCompletedEventArgs& e) {
            trace.push_back("completed:" + e.levelID + (e.completedForFirstTime ? ":first" : ":again"));
        });
        nav->LevelLoadFailedEvent().Subscribe(
            [this](auto&, game::LevelLoadFailedEventArgs& e) { trace.push_back("failed:" + e.levelID); });
        eng::SceneManager::SubscribeSceneLoaded(
            [this](eng::Scene& scene, eng::LoadSceneMode) { trace.push_back("load:" + scene.name()); });
    }
};

}  // namespace navtest
