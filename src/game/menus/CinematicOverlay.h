#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

// The black bars that frame a cut-scene: they open from nothing in BAR_SECONDS, stay, and
// close during the cut-scene's last BAR_SECONDS; the player's input is locked throughout and
// the overlay goes once the lower bar has closed.
class CinematicOverlay : public eng::Behaviour {
  public:
    static constexpr float BAR_SECONDS = 1.0f;

    // Scene data: the upper and the lower bar.
    eng::Ref<eng::GameObject> cinematicUp;
    eng::Ref<eng::GameObject> cinematicDown;

    // A cut-scene of `time` seconds of game time.
    void StartCinematicMode(float time);
    void HideCinematicMode();
};

}  // namespace game
