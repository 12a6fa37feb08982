/*
 * Builds tweens and hands them to the current runtime's TweenSystem. Each starter makes the tween,
 * sets the goal for its kind and only then adds it, so the system does not step a tween without
 * its goal. The returned id is the one to stop that tween by; the stop and query calls pass
 * straight to the system.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {

// Takes a fresh id from the current system but does not register the tween, which leaves room to
// set its goal before Start.
std::unique_ptr<Tween> Make(TweenKind kind, GameObject& target, TweenArgs&& args) {
    TweenSystem& system = TweenSystem::Current();
    return std::make_unique<Tween>(system.NextId(), kind, target, std::move(args));
}

TweenId Start(std::unique_ptr<Tween> tween) {
    return TweenSystem::Current().Add(std::move(tween));
}

TweenId VectorTween(TweenKind kind, GameObject& target, Vector3 goal, TweenArgs&& args) {
    auto tween = Make(kind, target, std::move(args));
    tween->SetVectorGoal(goal);
    return Start(std::move(tween));
}

// With `from` set, SetColorGoal repaints the targets during this call, before the tween is added.
TweenId ColorTween(GameObject& target, Color color, TweenArgs&& args, ColorChannels channels, bool from) {
    auto tween = Make(TweenKind::Color, target, std::move(args));
    tween->SetColorGoal(color, channels, from);
    return Start(std::move(tween));
}

}  // namespace

TweenId Tweens::MoveTo(GameObject& target, Vector3 position, TweenArgs args) {
    return VectorTween(TweenKind::Move, target, position, std::move(args));
}

TweenId Tweens::ScaleTo(GameObject& target, Vector3 localScale, TweenArgs args) {
    return VectorTween(TweenKind::Scale, target, localScale, std::move(args));
}

TweenId Tweens::RotateTo(GameObject& target, float degrees, TweenArgs args) {
    // The goal is an orientation, not an amount of turning: from 0, a goal of 370 turns by 10 and
    // a goal of 360 does not turn at all.
    auto tween = Make(TweenKind::Rotate, target, std::move(args));
    tween->SetAngleGoal(degrees);
    return Start(std::move(tween));
}

TweenId Tweens::ColorTo(GameObject& target, Color color, TweenArgs args, ColorChannels channels) {
    return ColorTween(target, color, std::move(args), channels, false);
}

TweenId Tweens::ColorFrom(GameObject& target, Color color, TweenArgs args, ColorChannels channels) {
    return ColorTween(target, color, std::move(args), channels, true);
}

TweenId Tweens::AlphaTo(GameObject& target, float alpha, TweenArgs args) {
    // The zeros are placeholders: the Alpha mask takes red, green and blue from each target.
    return ColorTween(target, Color(0.0f, 0.0f, 0.0f, alpha), std::move(args), ColorChannels::Alpha, false);
}

TweenId Tweens::ValueTo(GameObject& owner, float from, float to, TweenArgs args) {
    // The owner's own properties are not touched; it sets the tween's lifetime, and the number
    // reaches the caller through args.onUpdate.
    auto tween = Make(TweenKind::Value, owner, std::move(args));
    tween->SetValueRange(from, to);
    return Start(std::move(tween));
}

TweenId Tweens::PunchScale(GameObject& target, Vector3 amount, TweenArgs args) {
    // The amount travels as the vector goal, so components of 0 or NaN leave their axes alone.
    return VectorTween(TweenKind::PunchScale, target, amount, std::move(args));
}

TweenId Tweens::PunchPosition(GameObject& target, Vector3 amount, TweenArgs args) {
    return VectorTween(TweenKind::PunchPosition, target, amount, std::move(args));
}

TweenId Tweens::ShakePosition(GameObject& target, Vector3 amount, TweenArgs args) {
    return VectorTween(TweenKind::ShakePosition, target, amount, std::move(args));
}

// Matches the name on all objects, unlike StopByName, which keeps to tweens placed directly on one
// object.
int Tweens::Stop(std::string_view name) {
    return TweenSystem::Current().StopByName(name);
}

int Tweens::StopByName(GameObject& target, std::string_view name) {
    return TweenSystem::Current().StopByName(target, name);
}

int Tweens::Stop(GameObject& target, bool includeChildren) {
    return TweenSystem::Current().Stop(target, includeChildren);
}

int Tweens::StopAll() {
    return TweenSystem::Current().StopAll();
}

bool Tweens::IsTweening(const GameObject& target) {
    return TweenSystem::Current().IsTweening(target);
}

}  // namespace eng
