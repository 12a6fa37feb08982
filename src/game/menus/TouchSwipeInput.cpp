/*
 * Samples the first touch in OnUpdateStart and answers the movement query from that stored sample,
 * so OnUpdateStart has to run first in each frame.
 */
#include "game/menus/TouchSwipeInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace game {

void TouchSwipeInput::OnUpdateStart() {
    if (eng::Input::touchCount() > 0) {
        touch = eng::Input::GetTouch(0);
        // A touch in another phase, such as a lifted finger, is stored but counts as no input.
        const eng::TouchPhase phase = touch->phase;
        touchActivated = phase == eng::TouchPhase::Began || phase == eng::TouchPhase::Moved ||
                         phase == eng::TouchPhase::Stationary;
    } else {
        touchActivated = false;
        touch.reset();
    }
}

float TouchSwipeInput::DeltaPositionSinceLastUpdate() const {
    if (!touchActivated || !touch) return 0.0f;
    return DeltaFor(*touch, eng::Time::unscaledDeltaTime());
}

float TouchSwipeInput::DeltaFor(const eng::Touch& t, float frameSeconds) {
    if (!(t.deltaTime > 0.0f) || !std::isfinite(t.deltaTime) || !std::isfinite(frameSeconds)) return 0.0f;
    // 30 pixels in 0.02 s give 15 for a 0.01 s frame.
    const float d = t.deltaPosition.x * (frameSeconds / t.deltaTime);
    if (!std::isfinite(d)) return 0.0f;
    return std::clamp(d, -MAX_DELTA_POS_X, MAX_DELTA_POS_X);
}

}  // namespace game
