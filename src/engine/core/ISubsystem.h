#pragma once

namespace eng {

// A part of the engine that runs at fixed points of the frame (physics, input, tweens,
// animators, rendering, audio, scene loading). Each hook is optional. Exceptions thrown from
// a hook are logged and the frame goes on. The frame, in order:
//   1 PollEvents   2 Start   3 fixed steps: FixedUpdate, FixedStep, DispatchContacts
//   4 PointerCallbacks   5 Update   6 routines and invokes   7 Animate   8 LateUpdate
//   9 Render   10 end-of-frame routines, deferred destroys, FinishSceneLoads, EndOfFrame
class ISubsystem {
  public:
    virtual ~ISubsystem() = default;
    virtual void PollEvents() {}
    // One physics step of `seconds`; contacts found during it are only buffered.
    virtual void FixedStep(float /*seconds*/) {}
    // The contact callbacks buffered during the last FixedStep.
    virtual void DispatchContacts() {}
    virtual void PointerCallbacks() {}
    // Tweens and animators; read Time for scaled or real deltas.
    virtual void Animate() {}
    virtual void Render() {}
    // The scene loads and unloads that are due, after the frame's deferred destroys.
    virtual void FinishSceneLoads() {}
    virtual void EndOfFrame() {}
    // The runtime is being torn down: every object is still alive, and goes right after.
    virtual void Shutdown() {}
};

}  // namespace eng
