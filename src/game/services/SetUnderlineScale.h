#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Stretches an underline (a text of underscores) to the width of the text it underlines,
// once both hold their localized texts: the underline's horizontal scale becomes the text's
// preferred width over its own. Its other scale components are kept.
class SetUnderlineScale : public eng::Behaviour {
  public:
    // Scene data.
    eng::Ref<eng::Text> textField;
    eng::Ref<eng::Text> underline;

    void Start() override;
};

}  // namespace game
