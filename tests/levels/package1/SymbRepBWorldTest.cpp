// The SymbRepB world played headless as `icefall --level <ID>` plays it: booted from the first
// scene with the shipped services, the save in a folder of its own, fed the recorded swipes
// next to this file. From this world on the lavas name their value: each level opens with the
// digits of every lava showing, and completes from its replay. A wrong cut leaves lava
// burning and the mammoth waiting, and the way out (another cut, or the restart) still
// completes the level. Every test fails on any error logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/common/LevelRestartCounter.h"
#include "game/fractions/FractionRender.h"
#include "game/traveler/MammothBehaviour.h"
#include "support/CatalogueLevelTest.h"

namespace {

class SymbRepBWorld : public testsupport::CatalogueLevelTest {
  protected:
    // The lavas of the level, and how many of them show a digit.
    static std::size_t Lavas() {
        return eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>().size();
    }
    static std::size_t LavasShowingDigits() {
        std::size_t showing = 0;
        for (game::LavaBlockBehaviour* lava :
             eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>()) {
            const auto* render = lava->gameObject().GetComponentInChildren<game::FractionRender>();
            if (!render) continue;
            for (const eng::SpriteRenderer* sprite :
                 render->gameObject().GetComponentsInChildren<eng::SpriteRenderer>()) {
                if (sprite->gameObject().activeInHierarchy() && sprite->enabled() &&
                    sprite->GetColor().a > 0.9f) {
                    ++showing;
                    break;
                }
            }
        }
        return showing;
    }
};

class SymbRepBLevel : public SymbRepBWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(SymbRepBLevel, OpensWithTheLavasValuesShowingAndItsReplayCompletesIt) {
    const std::string level = GetParam();
    Boot(level, level + ".json");
    int frame = 0;
    std::size_t lavas = 0;
    std::size_t showing = 0;
    for (; frame < 60 * FPS && completions.empty(); ++frame) {
        runtime.RunFrame();
        if (ActiveScene() != level || lavas) continue;
        if ((lavas = Lavas())) {
            runtime.RunFrames(2);
            showing = LavasShowingDigits();
        }
    }
    EXPECT_GT(lavas, 0u);
    EXPECT_EQ(showing, lavas) << "every lava names its value";
    ASSERT_EQ(completions, std::vector<std::string>{level}) << "not completed in " << frame << " frames";
    EXPECT_LT(frame, 40 * FPS) << "played well, a level takes well under a minute";
}

INSTANTIATE_TEST_SUITE_P(World, SymbRepBLevel,
                         ::testing::Values("SymbolicNot3", "SymbolicNot4", "SymbolicNot5", "SymbolicNot6",
                                           "RewardSymbRepB"),
                         [](const auto& info) { return std::string(info.param); });

// "<level>.wrong.json": a wrong first cut, then (after the restart button, when `restarts` is
// 1) the cuts that finish the level. `checkFrame` falls after the wrong cut has settled and
// before anything else is done.
struct WrongAttempt {
    const char* level;
    int checkFrame;
    int restarts;
};

void PrintTo(const WrongAttempt& attempt, std::ostream* os) {
    *os << attempt.level;
}

class SymbRepBWrongAttempt : public SymbRepBWorld, public ::testing::WithParamInterface<WrongAttempt> {};

TEST_P(SymbRepBWrongAttempt, LeavesLavaInTheWayUntilTheWayOutIsTaken) {
    const WrongAttempt attempt = GetParam();
    Boot(attempt.level, std::string(attempt.level) + ".wrong.json");
    runtime.RunFrames(attempt.checkFrame);
    ASSERT_EQ(ActiveScene(), attempt.level);
    EXPECT_GT(Lavas(), 0u) << "the wrong piece put out every lava";
    const game::MammothBehaviour* mammoth = eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    ASSERT_NE(mammoth, nullptr);
    EXPECT_LE(mammoth->CurrentNodeId(), 1) << "the mammoth walked on past the lava";
    EXPECT_TRUE(completions.empty());

    const int restarts = MostRestartsUntilCompleted(attempt.level);
    EXPECT_EQ(restarts, attempt.restarts);
    EXPECT_EQ(completions, std::vector<std::string>{attempt.level});
}

INSTANTIATE_TEST_SUITE_P(World, SymbRepBWrongAttempt,
                         ::testing::Values(WrongAttempt{"SymbolicNot3", 480, 0},
                                           WrongAttempt{"SymbolicNot4", 580, 0},
                                           WrongAttempt{"SymbolicNot6", 680, 1}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
