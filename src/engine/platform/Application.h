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
};

}  // namespace eng
