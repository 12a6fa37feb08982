#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace eng {
class Canvas;
class CanvasScaler;
}  // namespace eng

namespace game {

class AspectRatioEnforcer;

// On a UI canvas: draws it in camera space through the main camera (so it covers the main
// camera's viewport, never the bars), and adapts its scaler to the window's ratio. A canvas
// laid out for 800 x 600 at 1.8:1 and wider blends towards 600 x 800 as the window narrows
// to 4:3 and beyond; on screens wider than 1.8:1 it matches more of the height, so buttons
// do not grow with the width. The enforcer on the main camera tells it of each resize; with no
// enforcer there it follows the screen's size each frame.
class RenderToMainCamera : public eng::Behaviour {
  public:
    static constexpr eng::Vector2 landscapeResolution{800.0f, 600.0f};
    static constexpr eng::Vector2 portraitResolution{600.0f, 800.0f};
    static constexpr const char* UI_SORTING_LAYER = "UILayer";

    // Keep the scaler's own reference resolution.
    bool keepOriginalReferenceResolution = false;
    // The hats menu matches width and height by its own rule.
    bool isHatsMenu = false;

    // Screen width / height, and how far it is from 1.8 (0) towards 4:3 (1).
    float windowaspect = 0.0f;
    float progress = 0.0f;
    eng::Vector2 resolutionLerp = landscapeResolution;

    // The scaler's match between width (0) and height (1) for a window of that ratio.
    static float MatchWidthOrHeightFor(float windowaspect, bool isHatsMenu, float current);

    // From the screen's size; a size below one pixel keeps the last values.
    void ComputeWindowVariables();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<eng::CanvasScaler> canvasScaler;
    eng::Ref<AspectRatioEnforcer> aspectRatioEnforcer;
};

}  // namespace game
