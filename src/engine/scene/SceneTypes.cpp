/*
 * Registers a shared asset type and two behaviours with the type registry, binding the names used
 * in data to C++ members.
 */
#include "engine/scene/SceneTypes.h"

#include "engine/core/Reflect.h"
#include "engine/scene/FollowBehaviour.h"
#include "engine/scene/MotionProfile.h"
#include "engine/scene/RotateBehaviour.h"

namespace eng {

// The work sits in the initialiser of a local static: the first call runs it, later calls skip it,
// and C++ makes concurrent first calls wait until it has finished.
void EnsureSceneTypes() {
    // Explicit rather than static registrars: a static library drops unreferenced objects.
    static const bool once = [] {
        TypeRegistry::Register<MotionProfile, SharedAsset>(
            "MotionProfile", [](TypeBuilder<MotionProfile>& type) {
                // The quoted names are separate from the member names, so renaming a member need
                // not change the data.
                type.Field("speedFactor", &MotionProfile::speedFactor)
                    .Field("useRealTime", &MotionProfile::useRealTime);
            });
        TypeRegistry::Register<RotateBehaviour, Behaviour>(
            "RotateBehaviour", [](TypeBuilder<RotateBehaviour>& type) {
                type.Field("degreesPerSecond", &RotateBehaviour::degreesPerSecond)
                    .Field("profile", &RotateBehaviour::profile)
                    .Method("Reverse", &RotateBehaviour::Reverse);
            });
        TypeRegistry::Register<FollowBehaviour, Behaviour>(
            "FollowBehaviour", [](TypeBuilder<FollowBehaviour>& type) {
                type.Field("target", &FollowBehaviour::target).Field("offset", &FollowBehaviour::offset);
            });
        return true;
    }();
    (void)once;
}

}  // namespace eng
