#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationPlayback.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"

namespace eng {

// Plays an AnimatorController on its object: one state at a time, its clip posing the
// object and its descendants, transitions taken on triggers, bools and clip ends. Advances
// once a frame after routines and before LateUpdate (AnimatorSystem). Disabled (or its
// object deactivated), it forgets its state and parameters; enabled again, it starts over
// in the default state.
//
// In scene data: { "type": "Animator", "controller": "animations/demo/BobController",
//                  "speed": 1, "updateMode": "Normal" }.
class Animator : public Behaviour, public AnimationPlayback {
  public:
    std::shared_ptr<const AnimatorController> controller;
    // Times every state's own speed; 0 holds the pose, negative plays backwards.
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // A new controller starts over in its default state with its parameters' defaults.
    void SetController(std::shared_ptr<const AnimatorController> newController);

    // Unknown names (or a parameter of the other type) are logged as warnings.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Enters `stateName` at `normalizedTime` (0..1 of its clip) and resumes playback. A
    // state played backwards starts at its end when normalizedTime is 0. An unknown state
    // is a logged warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Holds the current pose: no more time, events or transitions until the next Play.
    void StopPlayback();
    bool isPlaying() const { return state_ >= 0 && !stopped_; }

    // "" when no state is playing.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    // Seconds one pass of the current state's clip takes at the state's own speed (the
    // animator's `speed` left out); 0 without a state or clip.
    float currentStateLength() const;
    // Seconds into the current pass of the clip.
    float currentStateTime() const { return static_cast<float>(player_.time()); }

    // Runs `seconds` of this animator's clock.
    void Advance(float seconds);
    void AdvancePlayback(float scaled, float real) override {
        Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool Bind();
    void ResetRunState();
    void Enter(int state, float normalizedTime);
    void TakeTransitions(bool passEnded);
    bool Holds(const AnimatorTransition& transition, bool passEnded) const;
    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const;
    float EffectiveSpeed() const;

    const AnimatorController* bound_ = nullptr;
    std::vector<bool> values_;  // per parameter
    int state_ = -1;
    bool stopped_ = false;
    bool registered_ = false;
    ClipPlayer player_{*this, "Animator", [this] { return !stopped_; }};
};

// The controller field in scene data: its asset path ("animations/demo/BobController") or null.
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<const AnimatorController>& out,
                     ReadContext& ctx);
    static void Copy(std::shared_ptr<const AnimatorController>& dst,
                     const std::shared_ptr<const AnimatorController>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace eng
