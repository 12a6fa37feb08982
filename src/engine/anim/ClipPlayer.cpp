#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/IColorTarget.h"

namespace eng {

ClipPlayer::ClipPlayer(Component& owner, const char* ownerKind, std::function<bool()> stillPlaying)
    : owner_(owner), ownerKind_(ownerKind), stillPlaying_(std::move(stillPlaying)) {}

void ClipPlayer::Start(std::shared_ptr<const AnimationClip> clip, double time) {
    clip_ = std::move(clip);
    ++generation_;
    firstAdvance_ = true;
    time_ = std::clamp(time, 0.0, length());
    ResolveTargets();
    ApplyPose();
}

void ClipPlayer::Clear() {
    clip_.reset();
    ++generation_;
    time_ = 0.0;
    firstAdvance_ = true;
    targets_.clear();
}

void ClipPlayer::Seek(double time) {
    time_ = std::clamp(time, 0.0, length());
    firstAdvance_ = true;
    ApplyPose();
}

bool ClipPlayer::Going(unsigned generation) const {
    return owner_.IsAlive() && generation == generation_ && stillPlaying_();
}

void ClipPlayer::ResolveTargets() {
    targets_.clear();
    if (!clip_) return;
    GameObject& self = owner_.gameObject();
    for (const AnimationCurve& curve : clip_->curves()) {
        Transform* at = &self.transform();
        std::size_t begin = 0;
        while (at && begin < curve.path.size()) {
            std::size_t end = curve.path.find('/', begin);
            if (end == std::string::npos) end = curve.path.size();
            if (end > begin) at = at->Find(std::string_view(curve.path).substr(begin, end - begin));
            begin = end + 1;
        }
        targets_.emplace_back(at ? &at->gameObject() : nullptr);
        if (!at) {
            const std::string key = clip_->name() + "|" + curve.path;
            if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                warned_.push_back(key);
                Log::Warning(std::string(ownerKind_) + " on '" + self.name + "': clip " + clip_->name() +
                             " animates '" + curve.path + "', which is not a child path of '" + self.name +
                             "'; that curve is skipped");
            }
        }
    }
}

bool ClipPlayer::ApplyPose() {
    if (!clip_) return true;
    const std::shared_ptr<const AnimationClip> clip = clip_;  // kept while objects switch
    const unsigned generation = generation_;
    const auto& curves = clip->curves();
    AnimationKey key;
    for (std::size_t i = 0; i < curves.size() && i < targets_.size(); ++i) {
        GameObject* target = targets_[i].get();
        if (!target) continue;
        const AnimationCurve& curve = curves[i];
        AnimationClip::Sample(curve, static_cast<float>(time_), key);
        switch (curve.property) {
            case AnimatedProperty::Position:
                target->transform().localPosition = key.vector;
                break;
            case AnimatedProperty::Rotation:
                target->transform().localRotation = key.number;
                break;
            case AnimatedProperty::Scale:
                target->transform().localScale = key.vector;
                break;
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                auto apply = [&](Color c) {
                    if (curve.property == AnimatedProperty::Alpha) {
                        c.a = key.number;
                        return c;
                    }
                    return key.color;
                };
                const std::vector<IColorTarget*> tints = target->GetComponents<IColorTarget>();
                for (IColorTarget* tint : tints)
                    tint->SetColor(apply(tint->GetColor()));
                break;
            }
            case AnimatedProperty::Sprite:
                if (SpriteRenderer* sprite = target->GetComponent<SpriteRenderer>())
                    sprite->sprite = key.sprite;
                break;
            case AnimatedProperty::Active:
                target->SetActive(key.flag);
                // Switching off the owner's object (or an ancestor) ends the pass.
                if (!Going(generation) || !owner_.isActiveAndEnabled()) return false;
                break;
        }
    }
    return true;
}

bool ClipPlayer::FireEvent(const std::string& method) {
    const unsigned generation = generation_;
    GameObject& self = owner_.gameObject();
    if (self.SendMessage(method) == 0) {
        Log::Error(std::string(ownerKind_) + " on '" + self.name + "': clip event '" + method +
                   "' has no receiver (no component on the object registers a method of that name)");
    }
    return Going(generation) && owner_.isActiveAndEnabled();
}

// Fires the events met when the clip time moves from `from` to `to` (unwrapped: a looping
// clip may run past its end, or below 0 backwards). Forwards the window is (from, to],
// backwards [to, from); on the first advance after a start its start is included too, so
// an event at the starting time fires once. A looping clip's passes start at 0 forwards
// and end at its length backwards, so an event at the loop seam fires once a pass.
bool ClipPlayer::FireEvents(double from, double to, bool loop, bool includeStart) {
    if (!clip_ || clip_->events().empty()) return true;
    const std::shared_ptr<const AnimationClip> clip = clip_;  // kept while events run
    const auto& events = clip->events();
    const double length = clip->length();
    const bool forward = to >= from;
    auto inWindow = [&](double at) {
        if (at == from) return includeStart;
        return forward ? (at > from && at <= to) : (at < from && at >= to);
    };
    long long firstPass = 0;
    long long lastPass = 0;
    if (loop) {
        if (forward) {
            lastPass = static_cast<long long>(std::floor(to / length));
            firstPass = std::max<long long>(0, lastPass - MAX_PASSES_PER_ADVANCE);
        } else {
            // One pass further down: reaching 0 exactly also meets the end of the pass before.
            firstPass = static_cast<long long>(std::floor(to / length)) - 1;
            firstPass = std::max<long long>(firstPass, -MAX_PASSES_PER_ADVANCE);
        }
    }
    if (forward) {
        for (long long pass = firstPass; pass <= lastPass; ++pass) {
            for (const AnimationEvent& e : events)
                if (inWindow(static_cast<double>(pass) * length + e.time) && !FireEvent(e.method))
                    return false;
        }
    } else {
        for (long long pass = lastPass; pass >= firstPass; --pass) {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (inWindow(static_cast<double>(pass) * length + it->time) && !FireEvent(it->method))
                    return false;
        }
    }
    return true;
}

bool ClipPlayer::AtEnd(bool forward) const {
    return forward ? time_ >= length() : time_ <= 0.0;
}

ClipPlayer::Outcome ClipPlayer::Advance(double delta, bool loop) {
    if (delta == 0.0 || !std::isfinite(delta)) return Outcome::Playing;
    const double length = this->length();
    loop = loop && length > 0.0;
    const bool forward = delta > 0.0;
    const bool first = firstAdvance_;
    const unsigned generation = generation_;
    double from = time_;
    double to = 0.0;
    bool passEnded = false;
    if (loop) {
        // A loop's time lies in [0, length) forwards and in (0, length] backwards.
        if (forward && from >= length) from = 0.0;
        if (!forward && from <= 0.0) from = length;
        to = from + delta;
        passEnded = forward ? to >= length : to <= 0.0;
        time_ = to - std::floor(to / length) * length;
        if (time_ >= length) time_ = 0.0;  // rounding just below a whole pass
        if (!forward && time_ <= 0.0) time_ = length;
    } else {
        // A clip started at its end still plays that end (a clip of length 0 ends at once).
        if (AtEnd(forward) && !first) return Outcome::Playing;
        to = std::clamp(from + delta, 0.0, length);
        passEnded = forward ? to >= length : to <= 0.0;
        time_ = to;
    }
    firstAdvance_ = false;
    if (!ApplyPose() || !Going(generation)) return Outcome::Interrupted;
    if (!FireEvents(from, to, loop, first)) return Outcome::Interrupted;
    return passEnded ? Outcome::PassEnded : Outcome::Playing;
}

}  // namespace eng
