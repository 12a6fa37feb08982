#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/tween/IColorTarget.h"

namespace eng {

class DrawList;
class RectTransform;
struct CameraView;

// Where a canvas draws this frame: its sorting layer, order and depth, shared by every
// element so the draw list keeps their hierarchy order.
struct UiDrawContext {
    int layer = 0;
    int order = 0;
    float depth = 0.0f;
};

// Something a canvas draws inside its object's RectTransform. `color` is the element's own
// tint (tweens drive it); a button multiplies a state tint over it (pressed, disabled)
// without touching `color`. Elements with `raycastTarget` catch the pointer: they block
// what lies behind them and pass clicks to the nearest button or input field at or above
// them in the hierarchy.
class Graphic : public Behaviour, public IColorTarget {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    // The colour drawn: `color` times the state tint.
    Color drawColor() const;
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }

    // Null when the object has none (the element is then not drawn or hit).
    RectTransform* rectTransform() const;

    virtual void EmitGraphic(DrawList& list, const CameraView& view, const UiDrawContext& at) = 0;

  private:
    friend class Canvas;  // hands over the rectangle it found for the whole object
    Color tint_ = Color::white();
    mutable Ref<RectTransform> rect_;  // looked up once: hit tests and drawing ask every frame
};

}  // namespace eng
