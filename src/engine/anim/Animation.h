#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayback.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"

namespace eng {

enum class AnimationWrapMode {
    Once,  // stops at the end (the pose stays) and rewinds its time to the start
    Loop,
};

// Plays clips by name without a state machine: menus that open by playing a clip and close
// by playing it backwards, or an object that animates while it is selected. One clip plays
// at a time; each clip keeps its own speed and time.
//
// In scene data: { "type": "Animation", "clip": "animations/menu/HatsMenuOpen",
//                  "clips": ["animations/menu/Wobble"], "playAutomatically": true,
//                  "wrapMode": "Once", "updateMode": "Normal" }.
// A clip is named by its path or by its file name ("HatsMenuOpen").
class Animation : public Behaviour, public AnimationPlayback {
  public:
    std::shared_ptr<const AnimationClip> clip;  // the default clip
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    bool playAutomatically = true;  // play the default clip when enabled
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Plays the default clip, or the named one, from that clip's own time (the start, unless
    // set or left there by Stop of a looping clip). false, with a warning, when there is no
    // such clip.
    bool Play();
    bool Play(std::string_view clipName);
    // Stops playing and rewinds; the pose stays where it was.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view clipName) const;

    // Per-clip settings; unknown names are logged warnings (getters then give 0).
    void SetSpeed(std::string_view clipName, float speed);
    float GetSpeed(std::string_view clipName) const;
    // Seconds into the clip; a clip that plays poses the new time at once.
    void SetTime(std::string_view clipName, float seconds);
    float GetTime(std::string_view clipName) const;
    void Rewind(std::string_view clipName) { SetTime(clipName, 0.0f); }
    // The clip of that name, or null.
    const AnimationClip* GetClip(std::string_view clipName) const;

    void Advance(float seconds);
    void AdvancePlayback(float scaled, float real) override {
        Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct ClipState {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
        double time = 0.0;
    };
    void SyncStates();
    int Find(std::string_view clipName, const char* operation) const;
    void Finish();

    std::vector<ClipState> states_;  // the default clip first, then `clips`
    int current_ = -1;
    bool playing_ = false;
    bool registered_ = false;
    ClipPlayer player_{*this, "Animation", [this] { return playing_; }};
};

// A clip field in scene data: its asset path ("animations/demo/BobIdle") or null.
template <>
struct FieldTraits<std::shared_ptr<const AnimationClip>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<const AnimationClip>& out, ReadContext& ctx);
    static void Copy(std::shared_ptr<const AnimationClip>& dst,
                     const std::shared_ptr<const AnimationClip>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace eng
