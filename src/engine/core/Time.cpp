/*
 * Answers the game's questions about time by reading the current Runtime's clock on each call, so
 * nothing is stored here, and the time scale is the one value it writes.
 */
#include "engine/core/Time.h"

#include <stdexcept>

#include "engine/core/Runtime.h"

namespace eng {

float Time::deltaTime() {
    const auto& c = Runtime::Current().clock();
    // Inside a fixed step the constant step length is returned, whatever the frame took, so
    // movement code can multiply by this value in either kind of update.
    return c.inFixedStep ? static_cast<float>(Runtime::FIXED_DELTA_TIME) : static_cast<float>(c.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Runtime::Current().clock().unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Runtime::FIXED_DELTA_TIME);
}
double Time::time() {
    return Runtime::Current().clock().time;
}
double Time::unscaledTime() {
    return Runtime::Current().clock().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return Runtime::Current().realtimeSinceStartup();
}
float Time::timeScale() {
    return Runtime::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with negatives; zero passes.
    if (!(scale >= 0.0f)) throw std::invalid_argument("timeScale must be zero or more");
    Runtime::Current().clock().timeScale = scale;
}
std::int64_t Time::frameCount() {
    return Runtime::Current().clock().frameCount;
}

}  // namespace eng
