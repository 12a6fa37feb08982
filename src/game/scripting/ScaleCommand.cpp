/*
 * Tweens the scale of a target's art and, for a stretched line, the target's depth as well.
 * Trigger picks the graphics child or the target for the scale, but the depth move goes to the
 * target itself. Both tweens share one set of arguments, so they take the same time and ease.
 */
#include "game/scripting/ScaleCommand.h"

#include <cmath>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/services/TransformExtensions.h"

namespace game {

namespace {

// Leaves an axis out of a tween.
constexpr float kKeepAxis = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void ScaleCommand::SetTransition(const std::string& easeType) {
    TweenCommandHelper::CheckEaseType(easeType);
    transition = easeType;
}

void ScaleCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    eng::Transform* graphics = TransformExtensions::FindDeepChild(&go->transform(), GRAPHICS_CHILD_NAME);
    transition = TweenCommandHelper::EnsureValidEaseType(transition);
    eng::TweenArgs args;
    args.time = duration;
    args.easeType = transition;
    eng::GameObject& scaled = graphics ? graphics->gameObject() : *go;
    // A 2D scale: the art's depth scale is not the command's.
    eng::Tweens::ScaleTo(scaled, {scale.x, scale.y, kKeepAxis}, args);

    // NaN needs its own test: NaN < 1 is false, so the move would otherwise go ahead with a NaN
    // depth.
    if (std::isnan(scale.y) || scale.y < 1.0f || !go->GetComponent<eng::LineRenderer>()) return;
    // A y scale of 6 gives z = -1, and a y scale of 1 gives z = 0.
    eng::Tweens::MoveTo(*go, {kKeepAxis, kKeepAxis, (scale.y - 1.0f) / -5.0f}, args);
}

ICEFALL_REFLECT(ScaleCommand, GameObjectCommand) {
    type.Property<PartialTweenGoal<eng::Vector2>>("scale", &ScaleCommand::GetScale, &ScaleCommand::SetScale)
        .Range(eng::SCALE_RANGE)
        .Field("duration", &ScaleCommand::duration)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Property<std::string>("transition", &ScaleCommand::GetTransition, &ScaleCommand::SetTransition);
}

}  // namespace game
