#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/SwipeElementBehaviour.h"

namespace game {

class MammothBehaviour;

// One hat card of the hats menu. A won hat shows its own picture and a tap on it (once it is
// on view) puts it on the mammoth; a hat still to be won shows `spriteHatLocked` and takes
// no tap. Pictures are shrunk, never enlarged, to fit MAX_WIDTH_HAT x MAX_HEIGHT_HAT.
class HatsScrollElementBehaviour : public SwipeElementBehaviour {
  public:
    // UI units.
    static constexpr float MAX_WIDTH_HAT = 130.0f;
    static constexpr float MAX_HEIGHT_HAT = 130.0f;

    // Scene data.
    eng::Ref<eng::Button> buttonComponent;
    eng::Ref<eng::Image> imageHat;
    std::shared_ptr<eng::Sprite> spriteHatLocked;

    std::string ID;
    eng::Ref<MammothBehaviour> mammothBehaviour;
    bool isLocked = true;

    // Shows hat number index() of the catalogue. A won hat without a picture is logged and
    // shown (and offered) as the locked picture, so a broken catalogue entry cannot be worn.
    void Init(MammothBehaviour* mammoth);

    void OnBeginSwipe() override;
    void OnEndSwipe() override;
    // Bound to its button: glides the card into view; a card already on view dresses the
    // mammoth in its hat.
    void OnClick() override;

    // The size a picture of `size` is shown at: shrunk to fit the box, proportions kept.
    static eng::Vector2 FitHatSize(eng::Vector2 size);
};

}  // namespace game
