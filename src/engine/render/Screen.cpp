/*
 * Keeps the process-wide screen size, pixel scale, size subscribers and sleep request in
 * function-local statics, built on first use. SetSize stores a new size and then tells the
 * subscribers, while the conversions read whatever size is current.
 */
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ExceptionGuard.h"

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

struct SizeSubscribers {
    std::vector<std::pair<int, std::function<void()>>> list;
    // Ids count up and are not reused, so a stale id cannot match a later subscriber.
    int nextId = 1;
};

SizeSubscribers& Subscribers() {
    static SizeSubscribers subscribers;
    return subscribers;
}

// Callbacks added during a round are missing from the copy, so they first hear of the next change.
void NotifySizeChanged() {
    // A copy: a subscriber may unsubscribe itself or another; one taken off before its turn
    // is not told.
    const auto list = Subscribers().list;
    for (const auto& entry : list) {
        const int id = entry.first;
        const auto& now = Subscribers().list;
        const bool still = std::any_of(now.begin(), now.end(), [id](const auto& e) { return e.first == id; });
        if (still) Guarded(entry.second, "a screen-size subscriber");
    }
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
    // Scales first, then flips y: at height 1440 and scale 2, window point (100, 50) becomes (200,
    // 1340).
    return {x * s.pixelScale, static_cast<float>(s.height) - y * s.pixelScale};
}

Vector2 Screen::FromTouchPoint(float x, float y) {
    const ScreenState& s = State();
    // On a 1280x720 screen, touch (0.25, 0.25) becomes (320, 540).
    return {x * static_cast<float>(s.width), (1.0f - y) * static_cast<float>(s.height)};
}

void Screen::SetSize(int width, int height, float pixelScale) {
    // Written as a negated comparison so that a NaN scale is refused too.
    if (width < 1 || height < 1 || !(pixelScale > 0.0f)) {
        throw std::invalid_argument("Screen size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    // Compared before the state is overwritten, or no change would ever be seen.
    const bool resized = width != State().width || height != State().height;
    State() = {width, height, pixelScale};
    if (resized) NotifySizeChanged();
}

int Screen::SubscribeSizeChanged(std::function<void()> callback) {
    SizeSubscribers& s = Subscribers();
    s.list.emplace_back(s.nextId, std::move(callback));
    return s.nextId++;
}

void Screen::UnsubscribeSizeChanged(int subscription) {
    // An id that is not in the list removes nothing.
    std::erase_if(Subscribers().list, [subscription](const auto& e) { return e.first == subscription; });
}

void Screen::SetSleepTimeout(SleepTimeout timeout) {
    RequestedSleep() = timeout;
    ApplySleepTimeout();
}

SleepTimeout Screen::sleepTimeout() {
    return RequestedSleep();
}

bool Screen::ApplySleepTimeout() {
    // Without video the request stays stored, so a later call can still apply it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (RequestedSleep() == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    return true;
}

}  // namespace eng
