#pragma once

#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"

namespace eng {

class AnimationPlayback;
class Runtime;

// Advances every enabled animator and animation player once a frame (step 7, with the
// tweens), in the order they were enabled. Exceptions from an animator or its events are logged and the
// others go on.
class AnimatorSystem : public ISubsystem {
  public:
    // This runtime's animator system, installed on it when missing.
    static AnimatorSystem& Of(Runtime& runtime);
    // Of the current runtime; std::logic_error when there is none.
    static AnimatorSystem& Current();
    AnimatorSystem();

    void Register(AnimationPlayback& playback);
    void Unregister(AnimationPlayback& playback);
    void Animate() override;

  private:
    std::vector<Ref<AnimationPlayback>> playbacks_;
    bool animating_ = false;
};

}  // namespace eng
