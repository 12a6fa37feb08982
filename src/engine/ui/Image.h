#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or, without one, a plain rectangle of `color`) stretched over the element's
// rectangle. `preserveAspect` fits the sprite inside the rectangle instead, centred.
// Filled images show `fillAmount` (0..1) of themselves: from the left (fillOrigin 0) or
// right (1) edge, from the bottom (0) or top (1), or as a sweep about the centre starting
// at the bottom (fillOrigin 0), right (1), top (2) or left (3), clockwise unless
// `fillClockwise` is false. In scene files `type` is written "imageType" ("type" names the
// component).
class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void EmitGraphic(DrawList& list, const CameraView& view, const UiDrawContext& at) override;
};

}  // namespace eng
