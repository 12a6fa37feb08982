/*
 * Describes the two animation components and their enums to the type registry, under the names
 * that scene files use. The work runs once, guarded by a function-local static, and is asked for
 * both at program start and from each component's OnEnable.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"

namespace eng {

void EnsureAnimTypes() {
    static const bool once = [] {
        RegisterEnum<AnimatorUpdateMode>(
            {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
        RegisterEnum<AnimationWrapMode>(
            {{"Once", AnimationWrapMode::Once}, {"Loop", AnimationWrapMode::Loop}});
        // The strings are the data format: renaming one breaks the scene files that use it, while
        // the C++ member can be renamed freely. StopPlayback is registered so that an event in a
        // clip can call it by name.
        TypeRegistry::Register<Animator, Behaviour>("Animator", [](TypeBuilder<Animator>& type) {
            type.Field("controller", &Animator::controller)
                .Field("speed", &Animator::speed)
                .Field("updateMode", &Animator::updateMode)
                .Method("StopPlayback", &Animator::StopPlayback);
        });
        TypeRegistry::Register<Animation, Behaviour>("Animation", [](TypeBuilder<Animation>& type) {
            type.Field("clip", &Animation::clip)
                .Field("clips", &Animation::clips)
                .Field("playAutomatically", &Animation::playAutomatically)
                .Field("wrapMode", &Animation::wrapMode)
                .Field("updateMode", &Animation::updateMode)
                .Method("Stop", &Animation::Stop);
        });
        return true;
    }();
    (void)once;
}

namespace {
// Scene files may name "Animator" and "Animation" as soon as this file is linked in (both
// components call EnsureAnimTypes, so anything using them links it).
[[maybe_unused]] const bool registeredAtStartUp = (EnsureAnimTypes(), true);
}  // namespace

}  // namespace eng
