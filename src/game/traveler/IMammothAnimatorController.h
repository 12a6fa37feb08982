#pragma once

#include <cstdint>

namespace game {

// The mammoth's two base animation states; the reactions play on top of them.
enum class MammothAnimationState : std::int32_t {
    Idle = 0,
    Move = 1,
};

// How the traveler and the level scripts drive the mammoth's animations.
class IMammothAnimatorController {
  public:
    virtual ~IMammothAnimatorController() = default;
    // BrelwynException "Unknown mammoth state" for a value other than Idle or Move.
    virtual void GotoState(MammothAnimationState state) = 0;
    virtual void GotoIdleState() = 0;
    virtual void GotoMoveState() = 0;
    virtual void TriggerThinking() = 0;
    virtual void TriggerHappy() = 0;
    virtual void TriggerScared() = 0;
    virtual void TriggerSurprised() = 0;
    virtual void TriggerLookForward() = 0;
    virtual void TriggerLookDown() = 0;
    virtual void TriggerHatGrab() = 0;
    virtual void TriggerGiveHat() = 0;
};

}  // namespace game
