#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Placed on a chain's object: on the first frame, once every chain has been built, has the
// chains there take the hanging object's own damping and then damp it as they say.
class AutoChainDampingCachingBehaviour : public eng::Behaviour {
  public:
    void Start() override;
    // After the chains' own start, wherever this sits on the object.
    int StartOrder() const override { return 100; }
};

}  // namespace game
