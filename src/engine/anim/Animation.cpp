/*
 * Plays one clip at a time by name and keeps a speed and a time for each clip in the fields.
 * Lookups go through Find, which first lets SyncStates match states_ to the public `clip` and
 * `clips`, so an index holds only until those fields change. Play hands the chosen clip to
 * player_, Advance moves it and copies its time back, and Stop or Finish ends it with the stored
 * time at 0. OnEnable registers with the AnimatorSystem for the advance once a frame, and
 * OnDisable takes that back.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace eng {

void FieldTraits<std::shared_ptr<const AnimationClip>>::Read(const nlohmann::json& v,
                                                             std::shared_ptr<const AnimationClip>& out,
                                                             ReadContext& ctx) {
    // Cleared first, so a null value or a failed read leaves the field empty rather than holding
    // its former clip.
    out.reset();
    if (v.is_null()) return;
    if (!v.is_string())
        ctx.Fail(std::string("expected a clip path (\"animations/demo/BobIdle\"), got ") + JsonKindName(v));
    try {
        out = AnimationClip::Load(v.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

namespace {

// Accepts the whole path or the part after the last slash: "animations/demo/BobIdle" answers to
// itself and to "BobIdle", but not to "demo/BobIdle". When two clips share a file name, Find
// returns the earlier one.
bool NameMatches(const AnimationClip& clip, std::string_view name) {
    const std::string& path = clip.name();
    if (path == name) return true;
    const std::size_t slash = path.rfind('/');
    return slash != std::string::npos && std::string_view(path).substr(slash + 1) == name;
}

}  // namespace

// The per-clip list follows the `clip` and `clips` fields, keeping the settings of clips
// that stay.
void Animation::SyncStates() {
    std::vector<std::shared_ptr<const AnimationClip>> wanted;
    if (clip) wanted.push_back(clip);
    for (const auto& c : clips) {
        // Null entries and duplicates are dropped, so each clip has one state and the clip
        // pointers in states_ can be used unchecked.
        if (c && std::find(wanted.begin(), wanted.end(), c) == wanted.end()) wanted.push_back(c);
    }
    bool same = wanted.size() == states_.size();
    for (std::size_t i = 0; same && i < wanted.size(); ++i)
        same = wanted[i] == states_[i].clip;
    if (same) return;
    // Indices shift when the list is rebuilt, so the current clip is remembered by pointer and
    // looked up again: when the list A, B becomes just B, B moves from index 1 to 0 and plays on.
    const AnimationClip* playing = current_ >= 0 ? states_[current_].clip.get() : nullptr;
    std::vector<ClipState> next;
    for (auto& c : wanted) {
        auto old =
            std::find_if(states_.begin(), states_.end(), [&](const ClipState& s) { return s.clip == c; });
        next.push_back(old != states_.end() ? *old : ClipState{c, 1.0f, 0.0});
    }
    states_ = std::move(next);
    current_ = -1;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].clip.get() == playing) current_ = static_cast<int>(i);
    }
    if (current_ < 0 && playing_) {
        playing_ = false;
        player_.Clear();
    }
}

int Animation::Find(std::string_view clipName, const char* operation) const {
    // The fields are public and may have changed since the last frame, so even the const getters
    // refresh the list. A null `operation` means that a missing name is no reason for a warning.
    const_cast<Animation*>(this)->SyncStates();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (NameMatches(*states_[i].clip, clipName)) return static_cast<int>(i);
    }
    if (operation) {
        Log::Warning("Animation on '" + gameObject().name + "': " + operation + "(\"" +
                     std::string(clipName) + "\"): no clip of that name");
    }
    return -1;
}

const AnimationClip* Animation::GetClip(std::string_view clipName) const {
    const int i = Find(clipName, nullptr);
    return i >= 0 ? states_[i].clip.get() : nullptr;
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning("Animation on '" + gameObject().name + "': Play(): no default clip");
        return false;
    }
    return Play(clip->name());
}

bool Animation::Play(std::string_view clipName) {
    const int index = Find(clipName, "Play");
    if (index < 0) return false;
    if (playing_ && index == current_) return true;  // already playing: it goes on
    // The clip being left is rewound, but the chosen one starts from its stored time: to run a 2 s
    // clip backwards, set its time to 2 and its speed to -1 before Play.
    if (current_ >= 0 && current_ != index) states_[current_].time = 0.0;
    current_ = index;
    playing_ = true;
    player_.Start(states_[index].clip, states_[index].time);
    return true;
}

void Animation::Stop() {
    if (current_ >= 0 && current_ < static_cast<int>(states_.size())) states_[current_].time = 0.0;
    playing_ = false;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    const int i = Find(clipName, nullptr);
    return playing_ && i >= 0 && i == current_;
}

void Animation::SetSpeed(std::string_view clipName, float speed) {
    if (const int i = Find(clipName, "SetSpeed"); i >= 0)
        states_[i].speed = std::isfinite(speed) ? speed : 0.0f;
}

float Animation::GetSpeed(std::string_view clipName) const {
    const int i = Find(clipName, "GetSpeed");
    return i >= 0 ? states_[i].speed : 0.0f;
}

void Animation::SetTime(std::string_view clipName, float seconds) {
    const int i = Find(clipName, "SetTime");
    if (i < 0) return;
    const double length = states_[i].clip->length();
    // A non-finite time counts as 0; for a 2 s clip, 5 becomes 2 and -1 becomes 0.
    states_[i].time = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, length);
    if (playing_ && i == current_) player_.Seek(states_[i].time);
}

float Animation::GetTime(std::string_view clipName) const {
    const int i = Find(clipName, "GetTime");
    if (i < 0) return 0.0f;
    return static_cast<float>(i == current_ && playing_ ? player_.time() : states_[i].time);
}

void Animation::Finish() {
    playing_ = false;
    if (current_ >= 0) states_[current_].time = 0.0;
}

void Animation::Advance(float seconds) {
    SyncStates();
    if (!playing_ || current_ < 0 || !(seconds > 0.0f)) return;
    const float speed = states_[current_].speed;
    if (speed == 0.0f) return;
    const bool loop = wrapMode == AnimationWrapMode::Loop;
    const int index = current_;
    const ClipPlayer::Outcome outcome = player_.Advance(static_cast<double>(seconds) * speed, loop);
    // Nothing is copied back after an interruption, so a time that Stop or Play stored during the
    // call is not overwritten.
    if (outcome == ClipPlayer::Outcome::Interrupted) return;
    states_[index].time = player_.time();
    const bool ended = loop ? false : player_.AtEnd(speed > 0.0f);
    if (ended && outcome == ClipPlayer::Outcome::PassEnded) Finish();
}

void Animation::OnEnable() {
    EnsureAnimTypes();
    if (!registered_) {
        AnimatorSystem::Current().Register(*this);
        registered_ = true;
    }
    if (playAutomatically && clip && !playing_) Play();
}

void Animation::OnDisable() {
    if (registered_) {
        // The runtime or the system may be absent when the component is disabled, so neither is
        // taken for granted as in OnEnable.
        if (Runtime* runtime = Runtime::TryCurrent()) {
            if (auto* system = runtime->GetSubsystem<AnimatorSystem>()) system->Unregister(*this);
        }
        registered_ = false;
    }
    Stop();
}

}  // namespace eng
