#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace game {

// A frame-rate overlay for testers: frame time and frames a second in the upper-left
// corner, and below it the rendering camera's size in pixels. It draws on a canvas of its
// own, above every other, made when it is first needed.
class FPSDisplay : public eng::Behaviour {
  public:
    // Drawn on top of every other canvas.
    static constexpr int OVERLAY_SORTING_ORDER = 32767;

    bool activated = false;
    // Smoothed frame time, seconds (unscaled: a paused game still shows its frame rate).
    float deltaTime = 0.0f;

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // "16.7 ms (60 fps)": milliseconds with one decimal, frames a second with none.
    static std::string FrameTimeText(float deltaTime);
    // "1280 x 720".
    static std::string PixelSizeText(int width, int height);

    // The overlay's texts (absent until the first activated frame).
    eng::Text* frameTimeText() const { return frameTimeText_.get(); }
    eng::Text* pixelSizeText() const { return pixelSizeText_.get(); }

  private:
    void MakeOverlay();
    eng::Text* MakeText(const char* name);

    eng::Ref<eng::Canvas> canvas_;
    eng::Ref<eng::Text> frameTimeText_;
    eng::Ref<eng::Text> pixelSizeText_;
};

}  // namespace game
