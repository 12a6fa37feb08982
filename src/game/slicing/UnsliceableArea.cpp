/*
 * Registers the area's two members with reflection, under their own names.
 */
#include "game/slicing/UnsliceableArea.h"

#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(UnsliceableArea, void) {
    type.Field("name", &UnsliceableArea::name).Field("vertices", &UnsliceableArea::vertices);
}

}  // namespace game
