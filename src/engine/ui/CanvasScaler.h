#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets how many screen pixels one canvas unit takes. ConstantPixelSize: `scaleFactor`.
// ScaleWithScreenSize: a layout made for `referenceResolution` keeps its proportions on
// any screen. MatchWidthOrHeight blends, on a log scale, between fitting the reference width
// (`matchWidthOrHeight` 0) and the reference height (1); Expand takes the smaller ratio (the
// whole reference layout stays visible), Shrink the larger one.
class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit for a viewport of `screenPixels`; 1 for sizes or
    // settings that are not positive.
    float ScaleFactorFor(Vector2 screenPixels) const;
};

}  // namespace eng
