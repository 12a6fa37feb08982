// The SplitGroups world played headless as `icefall --level <ID>` plays it: booted from the
// first scene with the shipped services, the save in a folder of its own, fed the recorded
// swipes next to this file. Each level completes from its replay without ever showing a digit
// (this world teaches parts before numbers), a wrong attempt keeps the mammoth waiting until
// the restart, the hanging block's upper piece stays on its chain, and the hint hand waits
// for the second restart. Every test fails on any error logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/common/LevelRestartCounter.h"
#include "game/fractions/FractionRender.h"
#include "game/traveler/MammothBehaviour.h"
#include "support/CatalogueLevelTest.h"
#include "support/LevelTest.h"

namespace {


class SplitGroupsWorld : public testsupport::CatalogueLevelTest {
  protected:
    static float FingerAlpha(const char* name) {
        eng::GameObject* finger = eng::GameObject::Find(name);
        if (!finger) return -1.0f;
        eng::GameObject* graphics = testsupport::Child(*finger, "Graphics");
        const auto* sprite = graphics ? graphics->GetComponent<eng::SpriteRenderer>() : nullptr;
        return sprite ? sprite->GetColor().a : -1.0f;
    }
};

class SplitGroupsLevel : public SplitGroupsWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(SplitGroupsLevel, ItsReplayCompletesItWithoutADigitOnScreen) {
    const std::string level = GetParam();
    Boot(level, level + ".json");
    int frame = 0;
    std::string digit;
    for (; frame < 60 * FPS && completions.empty(); ++frame) {
        runtime.RunFrame();
        if (ActiveScene() != level) continue;
        if (digit.empty()) digit = VisibleDigit();
    }
    EXPECT_EQ(digit, "") << "a digit shows on " << digit;
    ASSERT_EQ(completions, std::vector<std::string>{level}) << "not completed in " << frame << " frames";
    EXPECT_LT(frame, 40 * FPS) << "played well, a level takes well under a minute";
}

INSTANTIATE_TEST_SUITE_P(World, SplitGroupsLevel,
                         ::testing::Values("SplitGroups1", "FunRopesTutorial", "SplitGroups2", "SplitGroups3",
                                           "SplitGroups4", "RewardSplitGroups"),
                         [](const auto& info) { return std::string(info.param); });

// A typical wrong attempt, "<level>.wrong.json": its first cuts, the restart button pressed at
// `restartFrame`, then the right cuts.
struct WrongAttempt {
    const char* level;
    int restartFrame;
};

void PrintTo(const WrongAttempt& attempt, std::ostream* os) {
    *os << attempt.level;
}

class SplitGroupsWrongAttempt : public SplitGroupsWorld,
                                public ::testing::WithParamInterface<WrongAttempt> {};

TEST_P(SplitGroupsWrongAttempt, LeavesTheMammothWaitingUntilTheRestartAndTheRightCuts) {
    const WrongAttempt attempt = GetParam();
    Boot(attempt.level, std::string(attempt.level) + ".wrong.json");
    runtime.RunFrames(attempt.restartFrame - 1);
    ASSERT_EQ(ActiveScene(), attempt.level);
    const game::MammothBehaviour* mammoth = eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    ASSERT_NE(mammoth, nullptr);
    EXPECT_EQ(mammoth->CurrentNodeId(), 1) << "the mammoth still waits before the first obstacle";
    EXPECT_TRUE(completions.empty());

    const int restarts = MostRestartsUntilCompleted(attempt.level);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(completions, std::vector<std::string>{attempt.level});
}

INSTANTIATE_TEST_SUITE_P(World, SplitGroupsWrongAttempt,
                         ::testing::Values(WrongAttempt{"SplitGroups1", 900},
                                           WrongAttempt{"SplitGroups3", 800},
                                           WrongAttempt{"FunRopesTutorial", 800}),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_F(SplitGroupsWorld, TheHangingBlocksUpperPieceStaysOnItsChainAboveTheMammoth) {
    Boot("FunRopesTutorial", "FunRopesTutorial.json");
    for (int frame = 0; frame < 60 * FPS && completions.empty(); ++frame)
        runtime.RunFrame();
    ASSERT_EQ(completions.size(), 1u);
    // The lava took the free half; the half that kept the chain's anchor still hangs.
    const std::vector<game::IceBlockBehaviour*> ices =
        eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>();
    ASSERT_EQ(ices.size(), 1u);
    EXPECT_GT(ices[0]->transform().position().y, 0.5f) << "the piece left is above the mammoth's head";
}

// SplitGroups2.hint.json: the restart button pressed at frames 100 and 300, no cut.
TEST_F(SplitGroupsWorld, TheHintHandComesWithTheSecondRestart) {
    Boot("SplitGroups2", "SplitGroups2.hint.json");
    float firstPlay = 0.0f;
    float firstRestart = 0.0f;
    float secondRestart = 0.0f;
    for (int frame = 1; frame <= 300 + 8 * FPS; ++frame) {
        runtime.RunFrame();
        if (ActiveScene() != "SplitGroups2") continue;
        const float alpha = FingerAlpha("HintFinger");
        ASSERT_GE(alpha, 0.0f) << "no hint hand in the level";
        float& seen = game::LevelRestartCounter::restartCount <= 0   ? firstPlay
                      : game::LevelRestartCounter::restartCount == 1 ? firstRestart
                                                                     : secondRestart;
        if (alpha > seen) seen = alpha;
    }
    EXPECT_EQ(game::LevelRestartCounter::restartCount, 2);
    EXPECT_FLOAT_EQ(firstPlay, 0.0f);
    EXPECT_FLOAT_EQ(firstRestart, 0.0f);
    EXPECT_GT(secondRestart, 0.9f) << "the hand never showed after the second restart";
    EXPECT_TRUE(completions.empty());
}

}  // namespace
