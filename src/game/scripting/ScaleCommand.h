#pragma once

#include <string>

#include "engine/core/Vector2.h"
#include "game/scripting/GameObjectCommand.h"
#include "game/scripting/TweenCommandHelper.h"

namespace game {

// Grows or shrinks a target's art to `scale` over `duration` seconds of game time with the
// ease `transition`: the local scale of its "Graphics" descendant when it has one (the body
// keeps its size), else of the target itself. An axis that is NaN (null in a level file)
// keeps its scale. A line (a target with a line renderer) stretched to 1 or more on y also
// comes forward, to z = (scale.y - 1) / -5, so a longer line is drawn over shorter ones.
class ScaleCommand : public GameObjectCommand {
  public:
    static constexpr const char* GRAPHICS_CHILD_NAME = "Graphics";

    eng::Vector2 scale;
    float duration = 0.0f;  // seconds
    std::string transition = "linear";

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;

    // From a level file: axes may be null (left out); the ease name must be a known one.
    PartialTweenGoal<eng::Vector2> GetScale() const { return {scale}; }
    void SetScale(PartialTweenGoal<eng::Vector2> goal) { scale = goal.value; }
    const std::string& GetTransition() const { return transition; }
    void SetTransition(const std::string& easeType);
};

}  // namespace game
