#pragma once

#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"

namespace eng {

class AnimationPlayback;

// Advances every enabled animator and animation player once a frame (step 7, with the
// tweens), in the order they were enabled. Exceptions from an animator or its events are logged and the
// others go on.
class AnimatorSystem : public ISubsystem {
  public:
    // The current runtime's animator system, added on first use.
    static AnimatorSystem& Get();
    AnimatorSystem();

    void Register(AnimationPlayback& playback);
    void Unregister(AnimationPlayback& playback);
    void Animate() override;

  private:
    std::vector<Ref<AnimationPlayback>> playbacks_;
    bool animating_ = false;
};

}  // namespace eng
