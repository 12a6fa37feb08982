#pragma once

namespace eng {

// A component the AnimatorSystem advances once a frame: animators and animation players.
class AnimationPlayback {
  public:
    virtual ~AnimationPlayback() = default;
    // `scaled` and `real` are this frame's game and real seconds; each component picks one.
    virtual void AdvancePlayback(float scaled, float real) = 0;
};

// Normal follows the game clock (stops while timeScale is 0); UnscaledTime follows real
// frame time, for menus that animate while the game is frozen.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace eng
