// The failed-level hint over the first level: the finger's slide and the restart button's
// pulse, in game time.

#include <cmath>

#include "LevelOverlayBhvrTestLevel.h"
#include "game/menus/TutorialFingerBhvr.h"

namespace overlaytest {
namespace {

TEST(TutorialFingerBhvrSlide, LoopsEveryThreeSecondsAndNeverLeavesTheSlide) {
    struct Case {
        float elapsed, fraction;
    };
    const Case cases[] = {{0.0f, 0.0f}, {1.5f, 0.5f}, {2.999f, 0.9997f}, {3.0f, 0.0f},
                          {4.5f, 0.5f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(game::TutorialFingerBhvr::SlideFraction(c.elapsed), c.fraction, 1e-3) << c.elapsed;
}

using TutorialFingerBhvrTest = OverlayLevelTest;

TEST_F(TutorialFingerBhvrTest, AFailedLevelSlidesTheFingerToRestartAndPulsesItAfterTwoSeconds) {
    Boot();
    game::LevelOverlayBhvr& overlay = *Overlay();
    eng::GameObject& finger = InOverlay("Buttons/TutorialFinger");
    eng::GameObject& restart = InOverlay("Buttons/RestartButton");
    EXPECT_FALSE(finger.activeSelf()) << "hidden until a level is failed";

    overlay.DrawAttentionToRestartButton();
    auto* slide = finger.GetComponent<game::TutorialFingerBhvr>();
    ASSERT_TRUE(finger.activeInHierarchy());
    ASSERT_TRUE(slide->activated);
    const eng::Vector3 from = slide->startPos;
    const ScreenRect target = OnScreen(restart);
    const eng::Vector3 to = slide->endPos;
    const eng::Vector3 onScreen = eng::Camera::main()->WorldToScreenPoint(to);
    EXPECT_NEAR(onScreen.x, target.centre().x, 1.0f) << "the slide ends on the button's centre";
    EXPECT_NEAR(onScreen.y, target.centre().y, 1.0f);

    // Game seconds since the level failed, the finger's place along its slide, and the
    // restart button's scale: still for two seconds, then a punch every two seconds.
    float biggestFirst = 1.0f, biggestSecond = 1.0f;
    for (int frame = 1; frame <= 6 * 60; ++frame) {
        runtime.RunFrame();
        const float seconds = static_cast<float>(frame) / 60.0f;
        const float along = (finger.transform().position().x - from.x) / (to.x - from.x);
        if (frame % 30 == 0) {
            EXPECT_NEAR(along, game::TutorialFingerBhvr::SlideFraction(seconds), 0.02f) << seconds;
        }
        const float scale = restart.transform().localScale.x;
        if (seconds < 1.95f) {
            EXPECT_EQ(scale, 1.0f) << seconds;
        }
        if (seconds > 2.0f && seconds < 4.0f) biggestFirst = std::max(biggestFirst, std::abs(scale));
        if (seconds > 4.05f && seconds < 6.0f) biggestSecond = std::max(biggestSecond, std::abs(scale));
    }
    EXPECT_GT(biggestFirst, 1.15f) << "the first pulse, from two seconds on";
    EXPECT_GT(biggestSecond, 1.15f) << "and again two seconds later";

    // Asked again (a second failed-level command), one pulse still runs, from its start.
    overlay.DrawAttentionToRestartButton();
    runtime.RunFrame();
    EXPECT_NEAR(restart.transform().localScale.x, 1.0f, 0.05f);
}

TEST_F(TutorialFingerBhvrTest, TheFingerStandsStillWhileThePauseMenuIsOpen) {
    Boot();
    Overlay()->DrawAttentionToRestartButton();
    eng::GameObject& finger = InOverlay("Buttons/TutorialFinger");
    Frames(30);
    OpenPauseMenu();
    const eng::Vector3 at = finger.transform().position();
    Frames(60);
    EXPECT_EQ(finger.transform().position().x, at.x);
}

}  // namespace
}  // namespace overlaytest
