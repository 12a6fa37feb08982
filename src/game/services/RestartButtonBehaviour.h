#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A restart button: plays the running scene again from its start. Inside the level chain it
// goes through level navigation (which saves and tells its listeners, as the overlay's
// restart does); a scene played on its own (`icefall --scene`, a demo, a test) is simply
// loaded again.
class RestartButtonBehaviour : public eng::Behaviour {
  public:
    // Bound to the button's click.
    void OnClickRestartButton();
};

}  // namespace game
