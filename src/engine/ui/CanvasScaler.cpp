/*
 * Turns a viewport size into screen pixels per canvas unit, falling back to 1 so that the canvas
 * has a usable divisor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

float CanvasScaler::ScaleFactorFor(Vector2 screenPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (!(screenPixels.x > 0.0f && screenPixels.y > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f))
        return 1.0f;
    const float kx = screenPixels.x / referenceResolution.x;
    const float ky = screenPixels.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(kx, ky);
        case ScreenMatchMode::Shrink:
            return std::max(kx, ky);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For 1600x900 against 800x600, kx is 2 and ky is 1.5: Expand gives 1.5, Shrink 2, and a match
    // of 0.5 about 1.73, their geometric mean.
    return std::exp2(std::log2(kx) * (1.0f - t) + std::log2(ky) * t);
}

}  // namespace eng
