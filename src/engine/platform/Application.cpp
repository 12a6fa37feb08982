/*
 * Keeps quit, pause, frame-rate and URL opener state in one function-local static that the static
 * methods read and change. HandleEvent turns SDL events into Quit or SetPaused calls: quitting
 * only raises a flag to be polled, while a change of pause is also passed to the current Runtime.
 * The opener is created at the first OpenURL that needs it.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlUrlOpener.h"

namespace eng {

namespace {

struct State {
    std::unique_ptr<IUrlOpener> opener;
    bool quitRequested = false;
    bool paused = false;
    int targetFrameRate = Application::DISPLAY_RATE;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Error("OpenURL called with an empty address");
        return false;
    }
    State& s = S();
    if (!s.opener) s.opener = std::make_unique<SdlUrlOpener>();
    return s.opener->Open(url);
}

std::unique_ptr<IUrlOpener> Application::SetUrlOpener(std::unique_ptr<IUrlOpener> opener) {
    std::unique_ptr<IUrlOpener> previous = std::move(S().opener);
    S().opener = std::move(opener);
    // Null stands for the default opener, whether or not OpenURL has created it yet; passing that
    // null back later makes OpenURL build a new one.
    if (dynamic_cast<SdlUrlOpener*>(previous.get())) previous.reset();
    return previous;
}

void Application::Quit() {
    S().quitRequested = true;
}

bool Application::isQuitRequested() {
    return S().quitRequested;
}

void Application::ResetQuit() {
    S().quitRequested = false;
    // Cleared directly, so no resume notification goes out.
    S().paused = false;
}

bool Application::isPaused() {
    return S().paused;
}

void Application::SetPaused(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    // Stored before notifying, so code called from here already reads the new state, and repeating
    // the same state from there returns early.
    s.paused = paused;
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->ApplicationPause(paused);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond != DISPLAY_RATE && framesPerSecond < 1) {
        throw std::invalid_argument("Target frame rate must be positive or DISPLAY_RATE, got " +
                                    std::to_string(framesPerSecond));
    }
    S().targetFrameRate = framesPerSecond;
}

int Application::targetFrameRate() {
    return S().targetFrameRate;
}

int Application::FramePacingRate(int displayRate) {
    const int display = displayRate > 0 ? displayRate : 60;
    const int target = S().targetFrameRate;
    // A target of 30 on a 144 Hz display gives 30, and 120 on a 60 Hz one gives 60; DISPLAY_RATE
    // is -1, so it must not reach std::min.
    return target == DISPLAY_RATE ? display : std::min(target, display);
}

bool Application::HandleEvent(const SDL_Event& event) {
    // Backgrounding and minimising share one flag, so the first resume event ends both.
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Quit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                SetPaused(true);
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                SetPaused(false);
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool Application::isDevelopmentBuild() {
#if ICEFALL_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace eng
