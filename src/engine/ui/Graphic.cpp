#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
    // A scan of the object's components: with many graphics on one object, looking it up
    // on every call would make each frame quadratic in their number.
    if (RectTransform* rt = rect_.get()) return rt;
    rect_ = gameObject().GetComponent<RectTransform>();
    return rect_.get();
}

}  // namespace eng
