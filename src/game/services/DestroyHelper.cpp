/*
 * Passes an object on to the engine's own Destroy call.
 */
#include "game/services/DestroyHelper.h"

#include "engine/core/Object.h"

namespace game {

void DestroyHelper::Destroy(eng::Object* o) {
    eng::Object::Destroy(o);
}

}  // namespace game
