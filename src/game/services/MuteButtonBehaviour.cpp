/*
 * Flips the global listener volume on each click and picks the matching picture. The state is read
 * back from the volume at start and after a click.
 */
#include "game/services/MuteButtonBehaviour.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(MuteButtonBehaviour, eng::Behaviour) {
    type.Field("muteButton", &MuteButtonBehaviour::muteButton)
        .Field("muteButtonSprite", &MuteButtonBehaviour::muteButtonSprite)
        .Field("muteActiveButtonSprite", &MuteButtonBehaviour::muteActiveButtonSprite)
        .Method("OnClickMute", &MuteButtonBehaviour::OnClickMute);
}

void MuteButtonBehaviour::Start() {
    setMuteImage(eng::AudioListener::volume() == 0.0f);
}

void MuteButtonBehaviour::OnClickMute() {
    // The earlier level is not remembered: from 0.4 a click gives 0, and the next click gives 1.
    eng::AudioListener::SetVolume(eng::AudioListener::volume() > 0.0f ? 0.0f : 1.0f);
    setMuteImage(eng::AudioListener::volume() == 0.0f);
}

void MuteButtonBehaviour::setMuteImage(bool isMute) {
    if (!muteButton) return;
    muteButton->sprite = isMute ? muteActiveButtonSprite : muteButtonSprite;
}

}  // namespace game
