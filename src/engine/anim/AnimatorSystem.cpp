#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/ExceptionGuard.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace eng {

AnimatorSystem::AnimatorSystem() {
    EnsureAnimTypes();
}

AnimatorSystem& AnimatorSystem::Get() {
    Runtime& runtime = Runtime::Current();
    if (auto* system = runtime.GetSubsystem<AnimatorSystem>()) return *system;
    return runtime.AddSubsystem(std::make_unique<AnimatorSystem>());
}

void AnimatorSystem::Register(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    for (Ref<Animator>& a : animators_) {
        if (a == &animator) a.reset();
    }
    if (!animating_) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

void AnimatorSystem::Animate() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    animating_ = true;
    // Index loop: events may enable animators (appended, first run next frame) or end them.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        const float seconds = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled;
        Guarded([&] { animator->Advance(seconds); }, "animator");
    }
    animating_ = false;
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace eng
