#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "support/TempFolder.h"

namespace shelltest {

// A runtime on the virtual clock with the engine's systems, over an empty data folder of its
// own (the player's saved game starts from nothing), and the log captured.
class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() {
        eng::PersistentData::SetPath(data.path());
        eng::PlayerPrefs::Reset();
        eng::Log::SetEcho(false);
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
        eng::Engine::InstallSystems(runtime, "");
    }
    ~ShellFixture() override {
        eng::Log::SetEcho(true);
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
    }

    // Live objects with that name, active or not.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (eng::GameObject* go : eng::GameObject::AllObjects())
            n += go && go->name == name ? 1 : 0;
        return n;
    }
    static std::vector<std::string> NamesWithClone() {
        std::vector<std::string> names;
        for (eng::GameObject* go : eng::GameObject::AllObjects()) {
            if (go && go->name.find("(Clone)") != std::string::npos) names.push_back(go->name);
        }
        return names;
    }
    // Runs frames of the current runtime (a case's own, or the fixture's) until `done` holds
    // (true) or `seconds` of game time have passed (false).
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        eng::Runtime& current = eng::Runtime::Current();
        const double end = eng::Time::time() + seconds;
        while (eng::Time::time() < end) {
            current.RunFrame();
            if (done()) return true;
        }
        return false;
    }

    testsupport::TempFolder data;  // before the runtime: its objects go first
    eng::LogCapture log;
    eng::Runtime runtime;
};

// A level navigation standing in for the real one: it records what it was asked, loads the
// level's scene (asynchronously, as the real one does) when `scenes` has it, and otherwise
// says the load failed.
class FakeNavigation : public eng::Behaviour, public game::ILevelNavigationManager {
  public:
    std::string currentLevelID;
    std::vector<std::string> asked;
    bool refuse = false;

    void Awake() override { SetInstance(eng::Ref<game::ILevelNavigationManager>(this)); }

    const std::string& CurrentLevelID() const override { return currentLevelID; }
    const game::LevelNavInfo* CurrentLevel() const override { return nullptr; }
    void GotoNextLevel() override {}
    void GotoPrevLevel() override {}
    void LoadMainMenu() override {}
    void GotoLevel(const std::string& levelID) override {
        asked.push_back(levelID);
        if (refuse) {
            game::LevelLoadFailedEventArgs args{levelID, "no scene " + levelID};
            failed.Raise(*this, args);
            return;
        }
        eng::SceneManager::LoadSceneAsync(levelID);
    }

    game::LevelNavEvent& LevelStartEvent() override { return start; }
    game::LevelNavEvent& LevelChangedEvent() override { return changed; }
    game::LevelNavEvent& LevelUnloadedEvent() override { return unloaded; }
    game::LevelCompletedSource& LevelCompletedEvent() override { return completed; }
    game::LevelLoadFailedSource& LevelLoadFailedEvent() override { return failed; }

    game::EventHandlers<game::ILevelNavigationManager, game::LevelNavEventArgs> start, changed, unloaded;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelCompletedEventArgs> completed;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelLoadFailedEventArgs> failed;
};

}  // namespace shelltest
