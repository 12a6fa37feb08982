/*
 * Registers the command base for reflection, with no fields listed.
 */
#include "game/scripting/GameObjectCommand.h"

#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(GameObjectCommand, void) {}

}  // namespace game
