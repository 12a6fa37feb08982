#include "engine/render/Screen.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace eng {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float pixelScale = 1.0f;
};

SleepTimeout& RequestedSleep() {
    static SleepTimeout timeout = SleepTimeout::SystemSetting;
    return timeout;
}

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::pixelScale() {
    return State().pixelScale;
}

Vector2 Screen::FromWindowPoint(float x, float y) {
    const ScreenState& s = State();
    return {x * s.pixelScale, static_cast<float>(s.height) - y * s.pixelScale};
}

Vector2 Screen::FromTouchPoint(float x, float y) {
    const ScreenState& s = State();
    return {x * static_cast<float>(s.width), (1.0f - y) * static_cast<float>(s.height)};
}

void Screen::SetSize(int width, int height, float pixelScale) {
    if (width < 1 || height < 1 || !(pixelScale > 0.0f)) {
        throw std::invalid_argument("Screen size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    State() = {width, height, pixelScale};
}

void Screen::SetSleepTimeout(SleepTimeout timeout) {
    RequestedSleep() = timeout;
    ApplySleepTimeout();
}

SleepTimeout Screen::sleepTimeout() {
    return RequestedSleep();
}

bool Screen::ApplySleepTimeout() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (RequestedSleep() == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    return true;
}

}  // namespace eng
