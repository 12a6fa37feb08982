#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

// The mute button: toggles the global listener volume between 0 and 1 and shows which
// state it is in. The state is the volume alone; it is not saved.
class MuteButtonBehaviour : public eng::Behaviour {
  public:
    eng::Ref<eng::Image> muteButton;                      // the button's picture
    std::shared_ptr<eng::Sprite> muteButtonSprite;        // sound on
    std::shared_ptr<eng::Sprite> muteActiveButtonSprite;  // muted

    // First frame: show the current state (muted when the listener's volume is 0).
    void Start() override;
    // Bound to the button's click.
    void OnClickMute();
    void setMuteImage(bool isMute);
};

}  // namespace game
