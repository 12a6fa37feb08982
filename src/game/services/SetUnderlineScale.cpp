/*
 * Fits an underline to its text once, in Start, and logs an error and leaves the scale alone when
 * a reference or a usable width is missing.
 */
#include "game/services/SetUnderlineScale.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(SetUnderlineScale, eng::Behaviour) {
    type.Field("textField", &SetUnderlineScale::textField).Field("underline", &SetUnderlineScale::underline);
}

void SetUnderlineScale::Start() {
    if (!textField || !underline) {
        eng::Log::Error("SetUnderlineScale on '" + gameObject().name + "' needs both textField and underline");
        return;
    }
    // A text 120 wide over an underline 80 wide gives a scale of 1.5. The test below is written as
    // a negated > so that a NaN width is refused too.
    const float textWidth = textField->preferredWidth();
    const float underlineWidth = underline->preferredWidth();
    // An underline that measures nothing (no font, no text) cannot be scaled to anything.
    if (!(underlineWidth > 0.0f) || !std::isfinite(textWidth)) {
        eng::Log::Error("SetUnderlineScale on '" + gameObject().name + "': the underline '" +
                        underline->gameObject().name + "' has no width to scale");
        return;
    }
    underline->transform().localScale.x = textWidth / underlineWidth;
}

}  // namespace game
