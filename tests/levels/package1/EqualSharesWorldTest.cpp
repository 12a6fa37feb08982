// The EqualShares world played as `icefall --level ID` plays it: booted from the first scene
// with the shipped services, a save of its own, fed the recorded swipes next to this file.
// Every test fails on any error logged.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/common/IHatsManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/traveler/MammothBehaviour.h"
#include "support/CatalogueLevelTest.h"

namespace {


class EqualSharesWorldTest : public testsupport::CatalogueLevelTest {};

// Before SymbolicNot a child meets no digits: every ice and lava block of the world shows
// nothing, on its first frame and after the cuts of its replay.
class EqualSharesNoDigits : public EqualSharesWorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EqualSharesNoDigits, NoBlockShowsAFractionBeforeOrAfterTheCuts) {
    const std::string level = GetParam();
    Boot(level, level + ".json");
    ASSERT_GT(FramesUntil([&level] { return ActiveScene() == level; }, 60), 0);
    const auto shown = [] {
        int count = 0;
        for (auto* block : eng::GameObject::FindObjectsOfType<game::FractionBehaviours>())
            count += block->displayFraction ? 1 : 0;
        return count;
    };
    EXPECT_GT(eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>().size(), 0u);
    EXPECT_EQ(shown(), 0) << "at the start";
    runtime.RunFrames(5 * FPS);  // every replay's cuts are done by then
    EXPECT_EQ(shown(), 0) << "after the cuts";
}

INSTANTIATE_TEST_SUITE_P(World, EqualSharesNoDigits,
                         ::testing::Values("EqualShares1", "EqualShares2", "EqualShares3", "EqualShares4",
                                           "FunChainReaction", "EqualShares5", "EqualShares6", "EqualShares7",
                                           "EqualShares8", "RewardEqualShares"));

// The reward: two halves put out the whole pool, the mammoth stops at the hat, puts it on
// (the catalogue's MexicanHat, won and worn) and walks on home.
TEST_F(EqualSharesWorldTest, TheRewardLevelWinsTheMexicanHatOnTheWayHome) {
    Boot("RewardEqualShares", "RewardEqualShares.json");
    // The level as it is completed: by the end of that frame navigation has the next level of
    // the catalogue on screen.
    struct AtCompletion {
        std::size_t lavas = 0;
        bool wornMexicanHat = false;
        float prizeAlpha = -1.0f;
    };
    std::optional<AtCompletion> atCompletion;
    game::ILevelNavigationManager* navigation = game::ILevelNavigationManager::Instance();
    ASSERT_NE(navigation, nullptr);
    navigation->LevelCompletedEvent().Subscribe(
        [&atCompletion](game::ILevelNavigationManager&, game::LevelCompletedEventArgs&) {
            AtCompletion seen;
            seen.lavas = eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>().size();
            game::IHatsManager* hats = game::IHatsManager::Instance();
            game::MammothBehaviour* mammoth = Mammoth();
            eng::GameObject* slot =
                mammoth ? testsupport::Child(mammoth->gameObject(), "Graphics/Head/HatAnchor/Hat") : nullptr;
            seen.wornMexicanHat = hats && slot &&
                                  slot->GetComponent<eng::SpriteRenderer>()->sprite == hats->GetSpriteHat("MexicanHat");
            if (eng::GameObject* prize = eng::GameObject::Find("HatOnStone"))
                seen.prizeAlpha = prize->GetComponent<eng::SpriteRenderer>()->color.a;
            atCompletion = seen;
        });
    ASSERT_GT(FramesUntil([this] { return !completions.empty(); }, 40 * FPS), 0) << "never completed";
    EXPECT_EQ(completions, std::vector<std::string>{"RewardEqualShares"});
    game::IHatsManager* hats = game::IHatsManager::Instance();
    ASSERT_NE(hats, nullptr);
    EXPECT_EQ(hats->LatestUnlockedHatID(), "MexicanHat");
    ASSERT_TRUE(atCompletion.has_value());
    EXPECT_EQ(atCompletion->lavas, 0u);
    EXPECT_TRUE(atCompletion->wornMexicanHat) << "the mammoth wears it";
    EXPECT_GE(atCompletion->prizeAlpha, 0.0f) << "the hat's stone is in the level";
    EXPECT_LT(atCompletion->prizeAlpha, 0.01f) << "it left its stone";
}

}  // namespace
