#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace eng {

class Component;
class GameObject;

// Plays one clip on a component's object and its descendants: resolves the curves' child
// paths, poses the targets at a clip time and fires the events met on the way. Shared by
// Animator (controller states) and Animation (named clips).
class ClipPlayer {
  public:
    // `owner` is the animating component; `stillPlaying` tells, after each event and after
    // switching an object off, whether the owner still wants this pass to go on.
    ClipPlayer(Component& owner, const char* ownerKind, std::function<bool()> stillPlaying);

    // Starts `clip` (may be null) at `time` seconds and poses it at once.
    void Start(std::shared_ptr<const AnimationClip> clip, double time);
    void Clear();
    const AnimationClip* clip() const { return clip_.get(); }
    double length() const { return clip_ ? clip_->length() : 0.0; }
    double time() const { return time_; }
    // Jumps to `time` and poses it; events in between are skipped.
    void Seek(double time);

    enum class Outcome {
        Playing,      // moved on, or nothing to do
        PassEnded,    // a loop crossed its seam, or a clip that does not loop reached its end
        Interrupted,  // an event or an active key ended this pass (state change, owner off)
    };
    // Moves by `delta` seconds of clip time (negative: backwards). A clip that does not
    // loop stops at its ends; a clip of length 0 is posed once and ends at once.
    Outcome Advance(double delta, bool loop);
    // A clip that does not loop has nothing left to play in that direction.
    bool AtEnd(bool forward) const;

  private:
    // Events of more passes than this in one advance (a tiny loop played fast) are fired
    // for the last passes only.
    static constexpr int MAX_PASSES_PER_ADVANCE = 64;

    void ResolveTargets();
    bool ApplyPose();
    bool FireEvents(double from, double to, bool loop, bool includeStart);
    bool FireEvent(const std::string& method);
    bool Going(unsigned generation) const;

    Component& owner_;
    const char* ownerKind_;
    std::function<bool()> stillPlaying_;
    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0.0;
    bool firstAdvance_ = true;              // no time has passed since Start
    unsigned generation_ = 0;               // changes on every Start and Clear
    std::vector<Ref<GameObject>> targets_;  // per curve
    std::vector<std::string> warned_;       // missing child paths already reported
};

}  // namespace eng
