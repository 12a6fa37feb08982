#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/GameWindow.h"
#include "engine/render/Screen.h"

namespace rendertest {
namespace {

// The window on SDL's dummy video driver (the test programs' default): a resize reaches the
// screen's size-changed subscribers through the window's own events, as a player dragging
// the window's corner or turning a tablet does.
TEST(WindowResizeTest, AResizedWindowTellsTheScreensSubscribers) {
    std::unique_ptr<eng::GameWindow> window;
    try {
        window = std::make_unique<eng::GameWindow>("resize", 1280, 720);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << "no window on this video driver: " << e.what();
    }
    window->PollEvents();
    ASSERT_EQ(eng::Screen::width(), 1280);
    ASSERT_EQ(eng::Screen::height(), 720);
    int told = 0;
    const int id = eng::Screen::SubscribeSizeChanged([&] { ++told; });

    SDL_SetWindowSize(window->window(), 1560, 720);
    window->PollEvents();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(eng::Screen::width(), 1560);
    EXPECT_EQ(eng::Screen::height(), 720);
    window->PollEvents();
    EXPECT_EQ(told, 1) << "no news, no notification";

    eng::Screen::UnsubscribeSizeChanged(id);
    window.reset();
    eng::Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace rendertest
