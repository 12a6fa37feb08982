#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/common/LevelRestartCounter.h"
#include "game/fractions/FractionRender.h"
#include "game/shell/GameLoaderBehaviour.h"
#include "game/traveler/MammothBehaviour.h"
#include "support/LevelTest.h"
#include "support/TempFolder.h"

namespace testsupport {

// A catalogue level booted headless the way `icefall --level ID` boots it (the Boot scene
// and the shipped services, the save in a folder of its own), optionally fed a replay, with
// navigation's completions recorded. Nothing may be logged as an error or an exception.
class CatalogueLevelTest : public LevelTest {
  protected:
    static constexpr int FPS = 60;

    CatalogueLevelTest() {
        eng::PersistentData::SetPath(data.path());
        eng::PlayerPrefs::Reset();
        eng::Log::SetEcho(false);
        game::LevelRestartCounter::restartCount = -1;
    }
    ~CatalogueLevelTest() override {
        game::GameLoaderBehaviour::SetStartLevel(std::nullopt);
        eng::Log::SetEcho(true);
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
    }
    void TearDown() override {
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
        EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    }

    // Boots into `level` with the replay at `replayPath` (none when empty), its frame 1 the
    // boot's first frame.
    void BootLevel(const std::string& level, const std::string& replayPath) {
        ASSERT_TRUE(eng::Engine::InstallSystems(runtime, replayPath));
        game::GameLoaderBehaviour::SetStartLevel(level);
        eng::SceneManager::LoadScene("Boot");
        game::ILevelNavigationManager* navigation = game::ILevelNavigationManager::Instance();
        ASSERT_NE(navigation, nullptr);
        navigation->LevelCompletedEvent().Subscribe(
            [this](game::ILevelNavigationManager&, game::LevelCompletedEventArgs& args) {
                completions.push_back(args.levelID);
            });
    }
    // Boots into `level` with `replay`, a file of the first package's replays
    // (tests/levels/package1/), or none when empty.
    void Boot(const std::string& level, const std::string& replay) {
        BootLevel(level, replay.empty() ? "" : ReplayPath(replay));
    }
    static std::string ReplayPath(const std::string& replay) {
        return (std::filesystem::path(__FILE__).parent_path().parent_path() / "levels" / "package1" / replay).string();
    }
    // Frames run until `done` holds, at most `limit`; -1 when it never did.
    template <class Done>
    int FramesUntil(Done done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.RunFrame();
            if (done()) return frame;
        }
        return -1;
    }
    // Plays on until a level is completed or a minute has passed; the most restarts of
    // `level` seen while it ran (the level's restart count, -1 before its first load).
    int MostRestartsUntilCompleted(const std::string& level) {
        int restarts = 0;
        for (int frame = 0; frame < 60 * FPS && completions.empty(); ++frame) {
            runtime.RunFrame();
            if (ActiveScene() == level) restarts = std::max(restarts, game::LevelRestartCounter::restartCount);
        }
        return restarts;
    }
    static std::string ActiveScene() {
        const eng::Scene* scene = eng::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
    static game::MammothBehaviour* Mammoth() {
        return eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    }
    // The first visible digit, bar, unit or question mark of any block ("" when none is), as
    // "<block>/<part>".
    static std::string VisibleDigit() {
        for (game::FractionRender* render : eng::GameObject::FindObjectsOfType<game::FractionRender>()) {
            for (eng::SpriteRenderer* sprite : render->gameObject().GetComponentsInChildren<eng::SpriteRenderer>()) {
                if (sprite->GetColor().a > 0.01f) return render->gameObject().name + "/" + sprite->gameObject().name;
            }
        }
        return "";
    }

    TempFolder data;
    eng::LogCapture log;
    std::vector<std::string> completions;
};

}  // namespace testsupport
