#pragma once

#include <string>

#include "game/scripting/GameObjectCommand.h"

namespace game {

// Fades a target and everything drawn under it to `alpha` over `duration` seconds of game
// time with the ease `transition`: sprites, meshes (polygon blocks), texts and UI images
// through their tint, and lines (contour lines) at both ends. Hidden descendants fade too,
// so one shown later does not pop in with its old alpha.
class ChangeAlphaCommand : public GameObjectCommand {
  public:
    float alpha = 0.0f;     // 0 transparent .. 1 opaque
    float duration = 0.0f;  // seconds
    std::string transition = "linear";

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;

    // `transition` from a level file: the name must be one of the tween facility's.
    const std::string& GetTransition() const { return transition; }
    void SetTransition(const std::string& easeType);
};

}  // namespace game
