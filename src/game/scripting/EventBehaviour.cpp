#include "game/scripting/EventBehaviour.h"

#include "engine/core/Reflect.h"

namespace game {

// Registered so its subclasses inherit the enabled flag from scene files; never made on
// its own.
ICEFALL_REFLECT(EventBehaviour, eng::Behaviour) {}

}  // namespace game
