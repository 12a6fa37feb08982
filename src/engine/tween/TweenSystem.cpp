/*
 * Owns the running tweens and steps each of them in Animate. Tween callbacks may start or stop
 * tweens during that walk, so stopping only marks an entry and starting queues it in added_; the
 * lists are tidied once the walk ends. Stops and queries therefore look through both lists and
 * pass over marked entries.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/ExceptionGuard.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace eng {

TweenSystem& TweenSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.GetSubsystem<TweenSystem>()) return *system;
    return runtime.AddSubsystem(std::make_unique<TweenSystem>());
}

TweenSystem& TweenSystem::Current() {
    return Of(Runtime::Current());
}

// Queuing during Animate keeps tweens_ from growing under the loop. The id is read first because
// the tween is then moved away.
TweenId TweenSystem::Add(std::unique_ptr<Tween> tween) {
    const TweenId id = tween->id();
    (animating_ ? added_ : tweens_).push_back({std::move(tween), false});
    return id;
}

void TweenSystem::Animate() {
    const double scaled = Time::deltaTime();
    const double real = Time::unscaledDeltaTime();
    animating_ = true;
    // Index loop: callbacks may stop tweens (marked) or start new ones (queued).
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].stopped) continue;
        // This reference survives the callbacks, because StopIf erases nothing while animating_ is
        // set.
        Tween& tween = *tweens_[i].tween;
        // Starting from false drops the tween if Advance does not return normally.
        bool alive = false;
        Guarded([&] { alive = tween.Advance(tween.ignoreTimeScale() ? real : scaled); }, "tween");
        // The mark is only ever set here, so a tween stopped by its own callback stays stopped
        // even if Advance returns true.
        if (!alive) tweens_[i].stopped = true;
    }
    animating_ = false;
    std::erase_if(tweens_, [](const Entry& e) { return e.stopped; });
    // A tween both started and stopped during the walk is dropped without having run.
    for (Entry& e : added_) {
        if (!e.stopped) tweens_.push_back(std::move(e));
    }
    added_.clear();
}

template <class Pred>
int TweenSystem::StopIf(Pred pred) {
    int stopped = 0;
    for (auto* list : {&tweens_, &added_}) {
        for (Entry& e : *list) {
            // Skipping marked entries keeps a tween from being counted twice when callbacks stop
            // it repeatedly.
            if (!e.stopped && pred(*e.tween)) {
                e.stopped = true;
                ++stopped;
            }
        }
    }
    if (!animating_) std::erase_if(tweens_, [](const Entry& e) { return e.stopped; });
    return stopped;
}

int TweenSystem::StopByName(std::string_view name) {
    return StopIf([name](const Tween& t) { return t.name() == name; });
}

int TweenSystem::StopByName(const GameObject& target, std::string_view name) {
    return StopIf([&](const Tween& t) { return t.target() == &target && t.name() == name; });
}

int TweenSystem::Stop(const GameObject& target, bool includeChildren) {
    return StopIf([&](const Tween& t) {
        const GameObject* go = t.target();
        // A destroyed target has no transform to ask for its parents, and Animate removes its
        // tween anyway.
        if (!go) return false;
        if (go == &target) return true;
        return includeChildren && go->transform().IsChildOf(target.transform());
    });
}

int TweenSystem::Stop(TweenId id) {
    return StopIf([id](const Tween& t) { return t.id() == id; });
}

int TweenSystem::StopAll() {
    return StopIf([](const Tween&) { return true; });
}

// Tweens still waiting out their delay count, and so does one whose completion callback is
// running, as it is marked only afterwards.
bool TweenSystem::IsTweening(const GameObject& target) const {
    for (auto* list : {&tweens_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.stopped && e.tween->target() == &target) return true;
        }
    }
    return false;
}

bool TweenSystem::IsRunning(TweenId id) const {
    for (auto* list : {&tweens_, &added_}) {
        for (const Entry& e : *list) {
            // A tween whose object is gone stays listed until the next Animate, so the target is
            // checked as well.
            if (!e.stopped && e.tween->id() == id && e.tween->target()) return true;
        }
    }
    return false;
}

std::size_t TweenSystem::Count() const {
    std::size_t n = 0;
    for (auto* list : {&tweens_, &added_}) {
        for (const Entry& e : *list)
            n += (!e.stopped && e.tween->target()) ? 1 : 0;
    }
    return n;
}

}  // namespace eng
