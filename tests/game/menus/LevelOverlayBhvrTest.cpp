// The overlay over the first level: its buttons and the pause menu's at the three screen
// sizes, the ways the pause menu opens, a swipe that starts on a button, the restart.

#include <string>

#include "LevelOverlayBhvrTestLevel.h"
#include "engine/render/Screen.h"
#include "game/blocks/IceBlockBehaviour.h"

namespace overlaytest {
namespace {

using LevelOverlayBhvrTest = OverlayLevelTest;

// The parameter of the layout tests, in pixels; the suite's name generator also turns it into the
// test's suffix.
struct ScreenSize {
    int width, height;
};

class LevelOverlayLayoutTest : public OverlayLevelTest, public ::testing::WithParamInterface<ScreenSize> {};

// Every button a finger can hit: at least a tenth of the screen's short side both ways (72
// px at 720p), wholly on screen, none over another.
TEST_P(LevelOverlayLayoutTest, ButtonsAreBigEnoughOnScreenAndApart) {
    // The size is set before Boot, so the level and its overlay come up at that size instead of
    // being resized later.
    const ScreenSize size = GetParam();
    eng::Screen::SetSize(size.width, size.height);
    Boot();
    // The limit follows the short side: 72 px at 1280 x 720, 76.8 at 1024 x 768 and 108 at 2340 x
    // 1080.
    const float least = 0.1f * static_cast<float>(std::min(size.width, size.height));
    // The index in a failure message is the button's place in the list passed in. The inner loop
    // starts at i + 1, so each pair is compared once and no button with itself. Overlaps uses
    // strict comparisons, so buttons that only share an edge count as apart.
    const auto check = [&](const std::vector<ScreenRect>& buttons) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const ScreenRect& b = buttons[i];
            EXPECT_GE(b.width(), least) << i;
            EXPECT_GE(b.height(), least) << i;
            EXPECT_GE(b.x0, 0.0f) << i;
            EXPECT_GE(b.y0, 0.0f) << i;
            EXPECT_LE(b.x1, static_cast<float>(size.width)) << i;
            EXPECT_LE(b.y1, static_cast<float>(size.height)) << i;
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(b.Overlaps(buttons[j])) << i << " and " << j;
        }
    };
    check({OnScreen(InOverlay("Buttons/PauseButton")), OnScreen(InOverlay("Buttons/RestartButton"))});
    // The overlay's buttons are measured first because this call taps one of them. It also runs 30
    // frames, so the menu's buttons are measured after its opening has played out.
    OpenPauseMenu();
    check({OnScreen(InMenu("Panel/HomeButton")), OnScreen(InMenu("Panel/PlayButton")),
           OnScreen(InMenu("Panel/RestartButton"))});
    // The menu's card holds its buttons.
    const ScreenRect panel = OnScreen(InMenu("Panel"));
    for (const char* name : {"Panel/HomeButton", "Panel/PlayButton", "Panel/RestartButton"}) {
        const ScreenRect b = OnScreen(InMenu(name));
        EXPECT_TRUE(b.x0 >= panel.x0 && b.x1 <= panel.x1 && b.y0 >= panel.y0 && b.y1 <= panel.y1) << name;
    }
}

// The generator gives names such as 1280x720; GoogleTest accepts only letters, digits and
// underscores there, so the separator has to be a letter.
INSTANTIATE_TEST_SUITE_P(Screens, LevelOverlayLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1024, 768},
                                           ScreenSize{2340, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(LevelOverlayBhvrTest, IsFoundByItsNameAndTheLevelHasNoOtherRestartButton) {
    Boot();
    game::LevelOverlayBhvr* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->gameObject().name, game::LevelOverlayBhvr::LEVEL_OVERLAY_GAME_OBJECT_NAME);
    EXPECT_EQ(overlay->GetRestartButtonRectTransform(),
              InOverlay("Buttons/RestartButton").GetComponent<eng::RectTransform>());
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<game::LevelOverlayBhvr>().size(), 1u);
    int restartButtons = 0;
    // The prefix search can also return objects with longer names, and the ones not active in the
    // hierarchy add nothing to the count.
    for (eng::GameObject* go : eng::GameObject::FindByNamePrefix("RestartButton"))
        restartButtons += go->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(restartButtons, 1) << "one restart button over the level";
}

TEST_F(LevelOverlayBhvrTest, TheBackButtonOpensThePauseMenu) {
    Boot();
    Back();
    Frames(2);
    EXPECT_EQ(Menus(), 1);
    // The key must open the menu over the level, not leave it.
    EXPECT_EQ(ActiveScene(), LEVEL);
}

TEST_F(LevelOverlayBhvrTest, GoingToTheBackgroundOpensThePauseMenuAndComingBackKeepsIt) {
    Boot();
    eng::Application::SetPaused(true);
    Frames(2);
    EXPECT_EQ(Menus(), 1);
    eng::Application::SetPaused(false);
    Frames(30);
    EXPECT_EQ(Menus(), 1) << "the player comes back to the menu";
    // The clock must still be stopped after 30 frames in the foreground: coming back does not
    // resume the game behind the menu.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    // Back again in the background: still one menu.
    eng::Application::SetPaused(true);
    Frames(2);
    eng::Application::SetPaused(false);
    EXPECT_EQ(Menus(), 1);
}

TEST_F(LevelOverlayBhvrTest, TheRestartButtonPlaysTheLevelAgain) {
    Boot();
    Tap(InOverlay("Buttons/RestartButton"));
    Frames(2);
    EXPECT_EQ(ActiveScene(), LEVEL);
    EXPECT_EQ(game::LevelRestartCounter::restartCount, 1);
    EXPECT_NE(Overlay(), nullptr) << "the new level has its overlay";
    // A count of one also shows that the overlay of the level before the restart is gone.
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<game::LevelOverlayBhvr>().size(), 1u);
}

// The ice block's cut of the level's replays, from (446, 592) down to (446, 364) at
// 1280x720, begun either on the pause button or just above the block.
class LevelOverlaySwipeTest : public OverlayLevelTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Only the press uses the starting point. The moves are the same for both parameters: y is 592
    // - 22.8 * i, so 592 at i = 0, 478 at i = 5 and 364 at i = 10. One event per frame makes the
    // finger travel over several frames instead of jumping.
    void Swipe(eng::Vector2 from) {
        const auto send = [](eng::InputEvent::Type type, eng::Vector2 at) {
            eng::InputEvent e;
            e.type = type;
            e.position = at;
            eng::InputSystem::Current().Queue(e);
        };
        send(eng::InputEvent::Type::PointerDown, from);
        runtime.RunFrame();
        for (int i = 0; i <= 10; ++i) {
            send(eng::InputEvent::Type::PointerMove, {446.0f, 592.0f - 22.8f * static_cast<float>(i)});
            runtime.RunFrame();
        }
        send(eng::InputEvent::Type::PointerUp, {446.0f, 364.0f});
        // These frames deliver the queued release as well as giving the cut time to show.
        Frames(10);
    }
    static int Ices() {
        return static_cast<int>(eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>().size());
    }
};

TEST_P(LevelOverlaySwipeTest, ASwipeBegunOnAButtonNeverCuts) {
    const bool onButton = GetParam();
    Boot();
    Frames(30);
    ASSERT_EQ(Ices(), 1);
    Swipe(onButton ? OnScreen(InOverlay("Buttons/PauseButton")).centre() : eng::Vector2{446.0f, 640.0f});
    // The run begun above the block is the control: it must split the one block in two, which
    // proves that the path does cross it. Without that, a path that missed the ice would also
    // leave one block and pass.
    EXPECT_EQ(Ices(), onButton ? 1 : 2);
    EXPECT_EQ(Menus(), 0) << "lifted away from the button: no pause";
}

INSTANTIATE_TEST_SUITE_P(Start, LevelOverlaySwipeTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnThePauseButton" : "AboveTheBlock";
                         });

}  // namespace
}  // namespace overlaytest
