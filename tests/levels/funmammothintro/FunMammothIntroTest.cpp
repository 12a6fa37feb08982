// The first level played headless as `icefall --level FunMammothIntro` plays it: booted from
// the first scene with the shipped services, the save in a folder of its own, fed the recorded
// swipes of the package's replays (tests/levels/package1/). The right cut clears the lava and the mammoth
// walks home; a wrong cut leaves it waiting until the level is restarted. Every test fails on any error
// logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/common/LevelRestartCounter.h"
#include "game/progress/GameStateIO.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/GameStateTestSupport.h"
#include "game/shell/GameLoaderBehaviour.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelNode.h"
#include "support/LevelTest.h"
#include "support/RunInUpdate.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* LEVEL = "FunMammothIntro";
constexpr int FPS = 60;

class FunMammothIntroTest : public testsupport::LevelTest {
  protected:
    FunMammothIntroTest() {
        eng::PersistentData::SetPath(data.path());
        eng::PlayerPrefs::Reset();
        eng::Log::SetEcho(false);
        game::LevelRestartCounter::restartCount = -1;
    }
    ~FunMammothIntroTest() override {
        game::GameLoaderBehaviour::SetStartLevel(std::nullopt);
        eng::Log::SetEcho(true);
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
    }
    void TearDown() override {
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
        EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    }

    // Boots as the game program does for --level, with `replay` (a file of the package's
    // replays) counted from the first frame, and watches navigation's completions.
    void Boot(const std::string& replay) {
        const std::string path = ReplayPath(replay);
        ASSERT_TRUE(eng::Engine::InstallSystems(*rt, path));
        game::GameLoaderBehaviour::SetStartLevel(std::string(LEVEL));
        eng::SceneManager::LoadScene("Boot");
        navigation = game::ILevelNavigationManager::Instance();
        ASSERT_NE(navigation, nullptr);
        navigation->LevelCompletedEvent().Subscribe(
            [this](game::ILevelNavigationManager&, game::LevelCompletedEventArgs& args) {
                completions.push_back(args.levelID);
                // The level as it was completed: by the end of that frame the next level of
                // the catalogue may be on screen.
                atCompletion = {Lavas(), Ices(), Mammoth() ? Mammoth()->transform().position().x : 0.0f,
                                FinalNodeX()};
            });
    }
    static std::string ReplayPath(const std::string& replay) {
        return (std::filesystem::path(__FILE__).parent_path().parent_path() / "package1" / replay).string();
    }
    // Frames until `done` holds, at most `limit`; -1 when it never did.
    template <class Done>
    int FramesUntil(Done done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            rt->RunFrame();
            if (done()) return frame;
        }
        return -1;
    }
    bool Completed() const { return !completions.empty(); }
    int frameCount() const { return static_cast<int>(rt->clock().frameCount); }

    static game::MammothBehaviour* Mammoth() {
        return eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    }
    static float FinalNodeX() {
        for (game::TravelNode* node : eng::GameObject::FindObjectsOfType<game::TravelNode>()) {
            if (node->isFinalNode) return node->transform().position().x;
        }
        return 0.0f;
    }
    static std::string ActiveScene() {
        const eng::Scene* scene = eng::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
    static int Lavas() {
        return static_cast<int>(eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>().size());
    }
    static int Ices() {
        return static_cast<int>(eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>().size());
    }
    static std::string AnimationOf(const game::MammothBehaviour& mammoth) {
        return mammoth.gameObject().GetComponent<eng::Animator>()->currentStateName();
    }

    // The level as a later launch finds it: the saved game read back by a manager of its own.
    bool SavedCompleted() {
        eng::PreferenceStore store(data.path() / eng::PlayerPrefs::FILE_NAME);
        if (!store.HasKey(game::GameStateIO::CONTENTIO_NAME)) return false;
        gamestatetest::MemoryContentIOFactory stores;
        stores.Put(game::GameStateIO::CONTENTIO_NAME,
                   std::make_unique<gamestatetest::MemoryContentIO>(
                       store.GetString(game::GameStateIO::CONTENTIO_NAME)));
        game::GameStateManager saved(stores, eng::DevicePlatform::Other,
                                     std::filesystem::path("/nonexistent-legacy"));
        return saved.GameState().IsLevelCompleted(LEVEL);
    }

    // Every object's name, place and turn, in the order the runtime holds them.
    std::uint64_t TransformHash() const {
        std::uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](std::uint64_t v) {
            h ^= v;
            h *= 1099511628211ull;
        };
        // The exact bits: two runs must agree to the last one.
        const auto bits = [](float f) {
            std::uint32_t u = 0;
            std::memcpy(&u, &f, sizeof u);
            return u;
        };
        for (const eng::GameObject* go : rt->objects()) {
            if (!go) continue;
            for (char c : go->name)
                mix(static_cast<unsigned char>(c));
            const eng::Vector3 p = go->transform().position();
            mix(bits(p.x));
            mix(bits(p.y));
            mix(bits(go->transform().rotation()));
        }
        return h;
    }

    testsupport::TempFolder data;
    eng::LogCapture log;
    eng::Runtime* rt = &runtime;
    game::ILevelNavigationManager* navigation = nullptr;
    std::vector<std::string> completions;
    struct Completion {
        int lavas = -1;
        int ices = -1;
        float mammothX = 0.0f;
        float finalNodeX = 1.0f;
    };
    Completion atCompletion;
};

TEST_F(FunMammothIntroTest, TheRightCutPutsOutTheLavaAndTheMammothWalksHome) {
    Boot("FunMammothIntro.json");
    // The mammoth walks to the lava and looks down at it.
    EXPECT_GT(FramesUntil([] { return Mammoth() && AnimationOf(*Mammoth()) == "LookDown"; }, 110), 0);
    runtime.RunFrames(110 - frameCount());  // just before the swipe
    ASSERT_EQ(ActiveScene(), LEVEL);
    game::MammothBehaviour* mammoth = Mammoth();
    ASSERT_NE(mammoth, nullptr);
    EXPECT_EQ(mammoth->CurrentNodeId(), 1) << "the mammoth waits for the way to node 1";
    EXPECT_EQ(Lavas(), 1);
    EXPECT_EQ(Ices(), 1);

    // The lava goes, the mammoth looks ahead, walks, and cheers once the way home is clear.
    std::vector<std::string> seen;
    const int frames = FramesUntil(
        [this, &seen] {
            if (game::MammothBehaviour* m = Mammoth(); m && (seen.empty() || seen.back() != AnimationOf(*m)))
                seen.push_back(AnimationOf(*m));
            return Completed();
        },
        40 * FPS);
    ASSERT_GT(frames, 0) << "the level never completed";
    const auto at = [&seen](const char* clip) {
        return std::find(seen.begin(), seen.end(), clip) - seen.begin();
    };
    EXPECT_LT(at("LookForward"), at("Move"));
    EXPECT_LT(at("Move"), at("JoyWalk"));
    EXPECT_LT(at("JoyWalk"), static_cast<std::ptrdiff_t>(seen.size()));
    EXPECT_EQ(atCompletion.lavas, 0);
    EXPECT_EQ(atCompletion.ices, 1) << "the half left on the shelf stays";
    EXPECT_FLOAT_EQ(atCompletion.mammothX, atCompletion.finalNodeX);
    EXPECT_EQ(completions, std::vector<std::string>{LEVEL});
    EXPECT_TRUE(SavedCompleted());

    // At the end of the way nothing more is asked of navigation (the next level, once built,
    // is another scene).
    runtime.RunFrames(3 * FPS);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(FunMammothIntroTest, AWrongCutLeavesTheMammothWaitingUntilARestartAndTheRightCut) {
    Boot("FunMammothIntro.wrong.json");
    runtime.RunFrames(140 + 20 * FPS);
    ASSERT_EQ(ActiveScene(), LEVEL);
    ASSERT_NE(Mammoth(), nullptr);
    EXPECT_EQ(Mammoth()->CurrentNodeId(), 1);
    EXPECT_LT(Mammoth()->transform().position().x, -5.0f);
    EXPECT_EQ(Lavas(), 1) << "a quarter of lava is left in the way";
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(SavedCompleted());

    // The restart button's way: the running scene's level again.
    eng::GameObject::Create("caller")->AddComponent<testsupport::RunInUpdate>()->action = [] {
        game::ILevelNavigationManager::Instance()->GotoLevel(eng::SceneManager::GetActiveScene()->name());
    };
    eng::InputSystem::Of(runtime).Play(eng::Replay::Load(ReplayPath("FunMammothIntro.json")));
    // Back at node 0 the mammoth wonders what went wrong, before the swipe comes.
    const int thinking = FramesUntil(
        [] { return Mammoth() && Mammoth()->CurrentNodeId() == 1 && AnimationOf(*Mammoth()) == "Thinking"; },
        110);
    EXPECT_GT(thinking, 0) << "no thinking reaction at node 1";
    EXPECT_EQ(game::LevelRestartCounter::restartCount, 1);
    EXPECT_EQ(Lavas(), 1);

    ASSERT_GT(FramesUntil([this] { return Completed(); }, 40 * FPS), 0);
    EXPECT_EQ(completions, std::vector<std::string>{LEVEL});
    EXPECT_TRUE(SavedCompleted());
}

// The same swipes give the same level, frame for frame: the hash of every transform when
// the level completes, over two runs each in a fresh runtime and a fresh save.
TEST_F(FunMammothIntroTest, TwoRunsOfTheRightCutEndTheSame) {
    std::vector<std::pair<int, std::uint64_t>> runs;
    for (int run = 0; run < 2; ++run) {
        testsupport::TempFolder save;
        eng::PersistentData::SetPath(save.path());
        eng::PlayerPrefs::Reset();
        game::LevelRestartCounter::restartCount = -1;
        completions.clear();
        eng::Runtime fresh;
        fresh.UseVirtualClock();
        rt = &fresh;
        Boot("FunMammothIntro.json");
        const int frames = FramesUntil([this] { return Completed(); }, 40 * FPS);
        ASSERT_GT(frames, 0);
        runs.emplace_back(frames, TransformHash());
        rt = &runtime;
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
