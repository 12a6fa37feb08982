#pragma once

namespace eng {

// Registers the scene folder's own components and assets (RotateBehaviour, FollowBehaviour,
// MotionProfile) with the type registry, so scene files can hold them. Registering twice is
// harmless.
void EnsureSceneTypes();

}  // namespace eng
