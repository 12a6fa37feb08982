#pragma once

namespace eng {

// Registers the engine's own components and assets (RotateBehaviour, FollowBehaviour,
// MotionProfile). Called by every Runtime; registering twice is harmless.
void EnsureBuiltInTypes();

}  // namespace eng
