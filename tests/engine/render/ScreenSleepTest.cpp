#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/Screen.h"

namespace {

using eng::Screen;
using eng::SleepTimeout;

// Puts the request back to the system's setting and SDL's video down, as the other tests
// expect to find them.
class ScreenSleepTest : public ::testing::Test {
  protected:
    ~ScreenSleepTest() override {
        Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void StartVideo() {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        videoStarted_ = true;
    }

  private:
    bool videoStarted_ = false;
};

TEST_F(ScreenSleepTest, WithoutVideoTheRequestIsOnlyRemembered) {
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(SleepTimeout::NeverSleep, Screen::sleepTimeout());
    EXPECT_FALSE(Screen::ApplySleepTimeout());
}

TEST_F(ScreenSleepTest, VideoStartedLaterIsGivenTheRememberedRequest) {
    // SDL turns the screen saver off when video starts; a request made before must still win.
    Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
    StartVideo();
    EXPECT_TRUE(Screen::ApplySleepTimeout());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());

    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "applied at once while video is up";
    EXPECT_EQ(SleepTimeout::NeverSleep, Screen::sleepTimeout());
}

}  // namespace
