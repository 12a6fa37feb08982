/*
 * Advances registered playbacks in registration order, handing each both the scaled and the
 * unscaled frame time. Events run inside that loop and may register or unregister playbacks, so
 * while it runs, removal only empties a slot and the sweep at the end of Animate erases it.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/AnimationPlayback.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ExceptionGuard.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace eng {

AnimatorSystem::AnimatorSystem() {
    EnsureAnimTypes();
}

AnimatorSystem& AnimatorSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.GetSubsystem<AnimatorSystem>()) return *system;
    return runtime.AddSubsystem(std::make_unique<AnimatorSystem>());
}

AnimatorSystem& AnimatorSystem::Current() {
    return Of(Runtime::Current());
}

void AnimatorSystem::Register(AnimationPlayback& playback) {
    playbacks_.emplace_back(&playback);
}

void AnimatorSystem::Unregister(AnimationPlayback& playback) {
    for (Ref<AnimationPlayback>& p : playbacks_) {
        if (p == &playback) p.reset();
    }
    // Erasing during the loop would shift entries: dropping slot 0 while slot 1 runs moves slot 2
    // into slot 1, and the loop would skip it.
    if (!animating_) std::erase_if(playbacks_, [](const Ref<AnimationPlayback>& p) { return !p; });
}

void AnimatorSystem::Animate() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    animating_ = true;
    // Index loop over the ones there at the start: events may enable more (appended, first
    // advanced next frame) or end some.
    const std::size_t count = playbacks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        AnimationPlayback* playback = playbacks_[i].get();
        // A dynamic_cast of null gives null, so emptied slots pass through here and are skipped
        // below.
        auto* component = dynamic_cast<Component*>(playback);
        if (!playback || !component || !component->isActiveAndEnabled()) continue;
        Guarded([&] { playback->AdvancePlayback(scaled, real); }, "animation");
    }
    animating_ = false;
    std::erase_if(playbacks_, [](const Ref<AnimationPlayback>& p) { return !p; });
}

}  // namespace eng
