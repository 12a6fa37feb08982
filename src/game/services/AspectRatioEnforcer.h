#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"
#include "engine/scene/Template.h"

namespace eng {
class GameObject;
}

namespace game {

class CameraBehaviour;

// On the main camera: keeps the picture within the ratios the levels are laid out for. A
// screen wider than MAX_ASPECT_RATIO gets bars left and right, one narrower than
// MIN_ASPECT_RATIO (a tablet in portrait, say) bars above and below; the bars are drawn by
// a camera of their own made from `blackBarsCameraPrefab`, beneath the main one.
//
// The viewport is set when the enforcer starts, when a canvas drawn through the main camera
// starts, and each time the screen's size changes; each time the camera behaviour on the
// same object re-frames and the resize callbacks run.
class AspectRatioEnforcer : public eng::Behaviour {
  public:
    static constexpr float MAX_ASPECT_RATIO = 1.8f;
    static constexpr float MIN_ASPECT_RATIO = 1.3333334f;  // 4:3
    static constexpr float IPHONE_4_RATIO = 1.5f;          // 3:2

    // A camera that draws the bars (black, beneath the main camera, drawing no object).
    eng::TemplateAsset blackBarsCameraPrefab;

    // The viewport for a screen of `width` x `height` pixels (both at least 1), in normalised
    // screen units: the whole screen within the supported ratios, else the largest centred
    // rectangle of the nearest supported ratio.
    static eng::Rect ViewportFor(int width, int height);

    // For the screen's size.
    void ForceAspectRatio();
    // Nothing without a main camera; a size below one pixel either way (a minimised window)
    // keeps the framing there is.
    void ForceAspectRatio(int width, int height);

    // `callback` runs after each viewport change until removed or `owner` is gone; a second
    // registration for the same owner replaces the first.
    void AddResizeCallback(eng::Component& owner, std::function<void()> callback);
    void RemoveResizeCallback(const eng::Component& owner);

    // The bars camera's object, once made.
    eng::GameObject* blackBarsCamera() const { return blackBars.get(); }
    CameraBehaviour* cameraBehavior() const { return cameraBehaviour.get(); }

    void Start() override;
    void OnDestroy() override;

  private:
    struct ResizeCallback {
        eng::Ref<eng::Component> owner;
        std::function<void()> run;
    };
    std::vector<ResizeCallback> resizeDelegate;
    eng::Ref<CameraBehaviour> cameraBehaviour;
    eng::Ref<eng::GameObject> blackBars;
    int sizeSubscription = 0;
};

}  // namespace game
