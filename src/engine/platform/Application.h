#pragma once

#include <memory>
#include <string>

#include "engine/platform/IUrlOpener.h"

union SDL_Event;

namespace eng {

// The application as the game sees it: opening pages outside it, quitting, and the
// system's pause and resume (the app sent to the background, the window minimised).
class Application {
  public:
    // Through the installed opener (SdlUrlOpener unless replaced). False, with an error
    // logged, for an empty address or when the system refused it.
    static bool OpenURL(const std::string& url);
    // Installs an opener (tests: a recorder); null restores the system's. Returns the
    // one it replaces, null when that was the default.
    static std::unique_ptr<IUrlOpener> SetUrlOpener(std::unique_ptr<IUrlOpener> opener);

    // Asks the frame loop to end after this frame; it then sends OnApplicationQuit.
    static void Quit();
    static bool isQuitRequested();
    // Clears the request (a new run in the same process, tests).
    static void ResetQuit();

    // Feeds a platform event: quit and terminate requests end the run; going to the
    // background or minimising pauses (OnApplicationPause(true) to every component, once),
    // coming back resumes. True when the event was one of these.
    static bool HandleEvent(const SDL_Event& event);
    static bool isPaused();
    // The pause and resume notifications themselves; repeated states are sent once.
    static void SetPaused(bool paused);

    // Frames a second the window loop aims for. DISPLAY_RATE (the default) follows the
    // display's refresh rate; a positive rate caps the loop there, and never above the
    // display's own rate, which vsync holds it to anyway. Other values are refused
    // (std::invalid_argument). Headless runs keep their fixed clock whatever is set.
    static constexpr int DISPLAY_RATE = -1;
    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    // The rate the window loop paces to on a display of `displayRate` frames a second
    // (taken as 60 when it does not say).
    static int FramePacingRate(int displayRate);

    // True in development builds (the dev and asan presets): the designers' helpers, such
    // as the level's screenshot key, are on. False in release builds.
    static bool isDevelopmentBuild();
};

}  // namespace eng
