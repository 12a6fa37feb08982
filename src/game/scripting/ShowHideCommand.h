#pragma once

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Shows or hides a target without switching it off: every renderer on it and on its active
// descendants (sprites, meshes, lines, trails, texts, canvases) is enabled or disabled. The
// target keeps its body, its scripts and its place; descendants that are switched off keep
// their renderers as they are.
class ShowHideCommand : public GameObjectCommand {
  public:
    bool visible = false;

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;
};

}  // namespace game
