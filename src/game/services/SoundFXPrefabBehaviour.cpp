/*
 * Registers the sound definition's clips, loop flag and volume under the names that template data
 * uses.
 */
#include "game/services/SoundFXPrefabBehaviour.h"

#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(SoundFXPrefabBehaviour, eng::Behaviour) {
    type.Field("audioClips", &SoundFXPrefabBehaviour::audioClips)
        .Field("repeat", &SoundFXPrefabBehaviour::repeat)
        .Field("volume", &SoundFXPrefabBehaviour::volume);
}

}  // namespace game
