// The cut-scene bars over the first level, as the cinematic-mode command starts them.

#include "LevelOverlayBhvrTestLevel.h"
#include "engine/scene/Instantiate.h"
#include "game/input/InputManager.h"
#include "game/menus/CinematicOverlay.h"

namespace overlaytest {
namespace {

using CinematicOverlayTest = OverlayLevelTest;

constexpr const char* TEMPLATE = "menus/overlay/CinematicOverlay";

// Counts 60 frames to the second, so 5 seconds are 300 frames: the bars open during the first 60,
// stay open to 240 and close over the last 60.
TEST_F(CinematicOverlayTest, AFiveSecondCutSceneLocksInputThroughoutAndItsBarsOpenStayAndClose) {
    Boot();
    eng::GameObject* go = eng::InstantiateTemplate(TEMPLATE);
    auto* cinematic = go->GetComponent<game::CinematicOverlay>();
    ASSERT_NE(cinematic, nullptr);
    eng::GameObject& up = *cinematic->cinematicUp.get();
    eng::GameObject& down = *cinematic->cinematicDown.get();
    EXPECT_FALSE(up.activeSelf());
    cinematic->StartCinematicMode(5.0f);
    EXPECT_TRUE(up.activeSelf());
    EXPECT_TRUE(down.activeSelf());
    EXPECT_EQ(up.transform().localScale.y, 0.0f);

    // Turns false once the overlay is destroyed, which keeps the loop from touching the bars after
    // that.
    const eng::Ref<eng::GameObject> overlay(go);
    bool releasedEarly = false;
    int releasedAt = -1;
    // Runs ten frames past the end to leave room for the release and the clean-up.
    for (int frame = 1; frame <= 5 * 60 + 10; ++frame) {
        runtime.RunFrame();
        const bool locked = game::InputManager::TryInstance()->InputLocked();
        if (frame < 5 * 60 && !locked) releasedEarly = true;
        // Keeps the first unlocked frame; if the lock is never lifted, -1 remains and fails the
        // lower bound below.
        if (!locked && releasedAt < 0) releasedAt = frame;
        if (!overlay) continue;
        const float upY = up.transform().localScale.y, downY = down.transform().localScale.y;
        // A linear opening would stand at 0.5 here, so the 0.6 bound tells the easing apart from
        // it.
        if (frame == 30) {
            // Ease-out: past halfway at half the opening.
            EXPECT_GT(upY, 0.6f);
            EXPECT_LT(upY, 1.0f);
        }
        if (frame >= 61 && frame <= 240) {
            EXPECT_FLOAT_EQ(upY, 1.0f) << frame;
            EXPECT_FLOAT_EQ(downY, 1.0f) << frame;
        }
        // Frame 270 is 30 frames into the closing that starts after 240.
        if (frame == 270) {
            // Ease-in: still mostly open halfway through the closing.
            EXPECT_GT(downY, 0.6f);
            EXPECT_LT(downY, 1.0f);
        }
    }
    EXPECT_FALSE(releasedEarly) << "input stays locked for the whole cut-scene";
    EXPECT_GE(releasedAt, 5 * 60);
    EXPECT_LE(releasedAt, 5 * 60 + 2) << "and is given back as the lower bar closes";
    EXPECT_FALSE(overlay) << "the bars' overlay is gone";
}

TEST_F(CinematicOverlayTest, ABadDurationShowsNoCutSceneAndLocksNothing) {
    Boot();
    auto* cinematic = eng::InstantiateTemplate(TEMPLATE)->GetComponent<game::CinematicOverlay>();
    const eng::Ref<game::CinematicOverlay> alive(cinematic);
    // NaN compares false with every number, so a plain check for a duration below zero would let
    // it through.
    cinematic->StartCinematicMode(NAN);
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(game::InputManager::TryInstance()->InputLocked());
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "CinematicOverlay"), 1);
}

}  // namespace
}  // namespace overlaytest
