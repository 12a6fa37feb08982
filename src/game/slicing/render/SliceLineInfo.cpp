/*
 * Registers the slice line's material list with reflection, under its own name.
 */
#include "game/slicing/render/SliceLineInfo.h"

#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(SliceLineInfo, eng::Behaviour) {
    type.Field("sliceLineMaterials", &SliceLineInfo::sliceLineMaterials);
}

}  // namespace game
