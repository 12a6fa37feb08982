// The SymbRepA world played headless as `icefall --level <ID>` plays it: booted from the first
// scene with the shipped services, the save in a folder of its own, fed the recorded swipes
// next to this file. Each level completes from its replay; the chained-lava and outline levels
// show no digit and the SymbolicNot levels do; a piece that is too small leaves the lava
// showing what is still missing, and one too big leaves ice in the way until the restart; the
// chained lavas go one at a time. Every test fails on any error logged.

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
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/common/LevelRestartCounter.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/FractionRender.h"
#include "game/traveler/MammothBehaviour.h"
#include "support/CatalogueLevelTest.h"
#include "support/LevelTest.h"

namespace {


class SymbRepAWorld : public testsupport::CatalogueLevelTest {
  protected:
    // Runs until the level is completed or a minute has passed; the frames it took.
    int PlayToTheEnd() {
        int frame = 0;
        for (; frame < 60 * FPS && completions.empty(); ++frame)
            runtime.RunFrame();
        return frame;
    }
    // The values of the lava blocks there are, as "n/d".
    static std::vector<std::string> LavaValues() {
        std::vector<std::string> values;
        for (game::LavaBlockBehaviour* lava : eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>()) {
            const auto* holder = lava->gameObject().GetComponent<game::FractionBehaviours>();
            const std::optional<game::Fraction> value = holder ? holder->GetFraction() : std::nullopt;
            values.push_back(value ? std::to_string(value->Numerator()) + "/" + std::to_string(value->Denominator())
                                   : "?");
        }
        return values;
    }
    static std::size_t IceCount() { return eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>().size(); }
};

struct Level {
    const char* id;
    bool digits;  // the blocks show their fractions
};

void PrintTo(const Level& level, std::ostream* os) {
    *os << level.id;
}

class SymbRepALevel : public SymbRepAWorld, public ::testing::WithParamInterface<Level> {};

TEST_P(SymbRepALevel, ItsReplayCompletesItShowingDigitsOnlyOnceTheyHaveNames) {
    const Level level = GetParam();
    Boot(level.id, std::string(level.id) + ".json");
    int frame = 0;
    std::string digit;
    for (; frame < 60 * FPS && completions.empty(); ++frame) {
        runtime.RunFrame();
        if (ActiveScene() != level.id) continue;
        if (digit.empty()) digit = VisibleDigit();
    }
    if (level.digits)
        EXPECT_NE(digit, "") << "the blocks show no fraction";
    else
        EXPECT_EQ(digit, "") << "a digit shows on " << digit;
    ASSERT_EQ(completions, std::vector<std::string>{level.id}) << "not completed in " << frame << " frames";
    EXPECT_LT(frame, 40 * FPS) << "played well, a level takes well under a minute";
}

INSTANTIATE_TEST_SUITE_P(World, SymbRepALevel,
                         ::testing::Values(Level{"FunChainedLavaBlocks", false}, Level{"OutlinesIntro1", false},
                                           Level{"OutlinesIntro2", false}, Level{"SymbolicNot1", true},
                                           Level{"SymbolicNot2", true}, Level{"RewardSymbRepA", true}),
                         [](const auto& info) { return std::string(info.param.id); });

// A piece too small for the lava: "<replay>.json" cuts a quarter first (by the outer guide
// line, or the ice's quarter snap) and the lava of a half is left showing a quarter, still in
// the mammoth's way; the second quarter, `secondCutFrame` on, puts it out with no restart.
struct TooSmall {
    const char* level;
    const char* replay;
    int secondCutFrame;
};

void PrintTo(const TooSmall& attempt, std::ostream* os) {
    *os << attempt.replay;
}

class SymbRepATooSmall : public SymbRepAWorld, public ::testing::WithParamInterface<TooSmall> {};

TEST_P(SymbRepATooSmall, LeavesTheLavaShowingAQuarterUntilTheNextQuarterPutsItOut) {
    const TooSmall attempt = GetParam();
    Boot(attempt.level, std::string(attempt.replay) + ".json");
    runtime.RunFrames(attempt.secondCutFrame - 1);
    ASSERT_EQ(ActiveScene(), attempt.level);
    EXPECT_EQ(LavaValues(), std::vector<std::string>{"1/4"});
    EXPECT_TRUE(completions.empty());

    const int restarts = MostRestartsUntilCompleted(attempt.level);
    EXPECT_EQ(restarts, 0) << "the level was finished without a restart";
    EXPECT_EQ(completions, std::vector<std::string>{attempt.level});
}

INSTANTIATE_TEST_SUITE_P(World, SymbRepATooSmall,
                         ::testing::Values(TooSmall{"OutlinesIntro2", "OutlinesIntro2.quarters", 330},
                                           TooSmall{"SymbolicNot1", "SymbolicNot1.wrong", 420}),
                         [](const auto& info) { return std::string(info.param.level); });

// A piece too big: "<level>.wrong.json" drops three quarters on the half of lava, the quarter
// of ice left lies in the pit and the mammoth waits until the restart at `restartFrame`; the
// right cut then completes the level.
struct TooBig {
    const char* level;
    int restartFrame;
};

void PrintTo(const TooBig& attempt, std::ostream* os) {
    *os << attempt.level;
}

class SymbRepATooBig : public SymbRepAWorld, public ::testing::WithParamInterface<TooBig> {};

TEST_P(SymbRepATooBig, LeavesIceInThePitAndTheMammothWaitingUntilTheRestart) {
    const TooBig attempt = GetParam();
    Boot(attempt.level, std::string(attempt.level) + ".wrong.json");
    runtime.RunFrames(attempt.restartFrame - 1);
    ASSERT_EQ(ActiveScene(), attempt.level);
    EXPECT_TRUE(LavaValues().empty()) << "the lava is out";
    EXPECT_EQ(IceCount(), 2u) << "the piece left above and the quarter in the pit";
    const game::MammothBehaviour* mammoth = eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    ASSERT_NE(mammoth, nullptr);
    EXPECT_EQ(mammoth->CurrentNodeId(), 1) << "the mammoth still waits before the pit";
    EXPECT_TRUE(completions.empty());

    const int restarts = MostRestartsUntilCompleted(attempt.level);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(completions, std::vector<std::string>{attempt.level});
}

INSTANTIATE_TEST_SUITE_P(World, SymbRepATooBig,
                         ::testing::Values(TooBig{"OutlinesIntro2", 700}, TooBig{"SymbolicNot2", 800}),
                         [](const auto& info) { return std::string(info.param.level); });

// FunChainedLavaBlocks.json cuts the west bar at frame 240 and the east one at 720: between
// the two the west lava is out and the mammoth has walked on to wait at the east one, which
// still hangs in the way.
TEST_F(SymbRepAWorld, TheChainedLavasGoOneAtATime) {
    Boot("FunChainedLavaBlocks", "FunChainedLavaBlocks.json");
    runtime.RunFrames(719);
    ASSERT_EQ(ActiveScene(), "FunChainedLavaBlocks");
    EXPECT_EQ(LavaValues(), std::vector<std::string>{"1/2"});
    EXPECT_EQ(eng::GameObject::Find("LavaWest"), nullptr);
    const eng::GameObject* east = eng::GameObject::Find("LavaEast");
    ASSERT_NE(east, nullptr);
    EXPECT_GT(east->transform().position().y, -4.0f) << "the east lava still hangs on its chain";
    const game::MammothBehaviour* mammoth = eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    ASSERT_NE(mammoth, nullptr);
    EXPECT_EQ(mammoth->CurrentNodeId(), 2) << "the mammoth waits at the east lava";
    EXPECT_TRUE(completions.empty());

    PlayToTheEnd();
    EXPECT_EQ(completions, std::vector<std::string>{"FunChainedLavaBlocks"});
}

}  // namespace
