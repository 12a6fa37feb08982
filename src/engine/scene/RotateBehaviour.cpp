/*
 * Adds each frame's turn to the local rotation, with an optional shared profile scaling the speed
 * and choosing the clock.
 */
#include "engine/scene/RotateBehaviour.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

void RotateBehaviour::Update() {
    const bool real = profile && profile->useRealTime;
    const double factor = profile ? profile->speedFactor : 1.0;
    const double step = degreesPerSecond * factor * (real ? Time::unscaledDeltaTime() : Time::deltaTime());
    turned_ += step;
    Transform& t = transform();
    // Kept within [0, 360) so long runs do not lose float precision.
    double r = std::fmod(static_cast<double>(t.localRotation) + step, 360.0);
    // fmod keeps the sign: at 10 with a step of -40 it gives -30, stored as 330.
    if (r < 0.0) r += 360.0;
    t.localRotation = static_cast<float>(r);
}

}  // namespace eng
