// What a level button shows: the state rule as a table, and what each state puts on screen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelButtonBehaviour.h"

namespace {

using game::LevelButtonBehaviour;
using S = LevelButtonBehaviour::LevelButtonState;

// The table shows an order of precedence. Being the current level beats everything. Otherwise
// reached, or the all-levels switch, decides whether the level is open, and the reward only picks
// the hat variant of that answer. Despite their names, Unlocked and HatUnlocked are the two states
// that cannot be played.
TEST(LevelButtonStateRule, FollowsReachedCurrentRewardAndTheAllLevelsSwitch) {
    struct Case {
        bool reached, current, hasReward, allLevels;
        S expected;
    };
    const Case cases[] = {
        {false, false, false, false, S::Unlocked},
        {false, false, true, false, S::HatUnlocked},
        {true, false, false, false, S::Available},
        {true, false, true, false, S::HatAvailable},  // reached earlier: playable even after the hat was won
        {true, true, false, false, S::IsCurrentLevel},
        {true, true, true, false, S::IsCurrentLevel},
        // The current level wins even when the save does not mark it reached.
        {false, true, false, false, S::IsCurrentLevel},
        {false, true, true, false, S::IsCurrentLevel},
        // The all-levels switch opens every level, keeping hats and the current level.
        {false, false, false, true, S::Available},
        {false, false, true, true, S::HatAvailable},
        {false, true, false, true, S::IsCurrentLevel},
        {true, false, true, true, S::HatAvailable},
    };
    for (const Case& c : cases) {
        const S got = LevelButtonBehaviour::ChooseState(c.reached, c.current, c.hasReward, c.allLevels);
        // The states are compared as numbers, and the streamed text names the four inputs, so a
        // failing row can be found in the table.
        EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.expected))
            << "reached " << c.reached << ", current " << c.current << ", reward " << c.hasReward << ", all "
            << c.allLevels;
        // Playability is checked on the state just chosen, so each row tests both functions and
        // they cannot drift apart.
        EXPECT_EQ(LevelButtonBehaviour::IsPlayable(got), got != S::Unlocked && got != S::HatUnlocked);
    }
}

// A button with no saved game and no navigation around: every level is ahead of the player.
TEST(LevelButtonBehaviourDisplay, ShowsTheNumberOrTheHatOnTheLockedBackgroundAndIgnoresATap) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::GameObject* go = eng::GameObject::Create("Button");
    auto* background = go->AddComponent<eng::Image>();
    eng::GameObject* number = eng::GameObject::Create("Number");
    number->transform().SetParent(&go->transform(), false);
    auto* label = number->AddComponent<eng::Text>();
    eng::GameObject* hat = eng::GameObject::Create("HatUnlocked");
    hat->transform().SetParent(&go->transform(), false);
    // The children exist before the button component is added, and its fields are filled by hand,
    // as a scene would fill them, before the first Init.
    auto* button = go->AddComponent<LevelButtonBehaviour>();
    button->backgroundButton = background;
    button->backgroundAvailable = eng::Sprite::Load("sprites/menus/level_available");
    button->backgroundUnlocked = eng::Sprite::Load("sprites/menus/level_locked");
    button->levelNumberLabel = label;
    button->levelNumberColorUnlocked = eng::Color{0.3f, 0.3f, 0.3f, 1.0f};
    button->hatUnlocked = hat;

    int pageClicks = 0;
    auto level = std::make_shared<game::LevelObject>();
    level->ID = "Ahead";
    // The number shown comes from the second argument and not from the level's ID, which turns up
    // only in the log line of the tap below.
    button->Init(level, 12, [&pageClicks] { ++pageClicks; });
    EXPECT_EQ(button->state, S::Unlocked);
    EXPECT_FALSE(button->navEnabled);
    EXPECT_EQ(label->text, "12");
    EXPECT_TRUE(number->activeSelf());
    EXPECT_FALSE(hat->activeSelf());
    EXPECT_EQ(background->sprite, button->backgroundUnlocked);
    EXPECT_FLOAT_EQ(label->color.r, 0.3f);

    // The same level object is changed and the same button set up again, so Init must also undo
    // what the earlier call showed: the number goes off as the hat comes on.
    level->hasReward = true;
    button->Init(level, 12, [&pageClicks] { ++pageClicks; });
    EXPECT_EQ(button->state, S::HatUnlocked);
    EXPECT_FALSE(number->activeSelf()) << "the hat mark stands in for the number";
    EXPECT_TRUE(hat->activeSelf());

    // The capture begins after both Init calls, so the counts below belong to the tap alone.
    eng::LogCapture log;
    // On a locked level the page's callback still runs, but the tap ends in a debug line and is
    // not reported as an error.
    button->OnClick();
    EXPECT_EQ(pageClicks, 1) << "the page hears of every tap";
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, "Level ID = Ahead is locked"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

}  // namespace
