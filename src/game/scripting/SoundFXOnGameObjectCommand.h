#pragma once

#include <optional>

#include "game/scripting/GameObjectCommand.h"
#include "game/services/SoundFX.h"

namespace game {

// Plays `soundFX` from a target's own audio source, so the sound comes from that object (a
// creaking bridge, a popping cloud). A target without an audio source stays silent. The
// sound is shared by every target and every run of the command: each play takes the
// target's source and picks one of the definition's clips.
class SoundFXOnGameObjectCommand : public GameObjectCommand {
  public:
    SoundFX soundFX;

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
    // A file must say which sound to play.
    std::optional<LoadProblem> CheckLoaded() const override;
};

}  // namespace game
