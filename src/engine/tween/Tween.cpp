/*
 * Carries one tween from its delay to its end. Advance adds up elapsed time, calls Begin on the
 * first step past the delay to capture start values, turns the time into linear progress and
 * passes that, with its eased form, to Apply, which writes the value for the tween's kind.
 * Complete then reports the end of a tween that runs once. The goal setters must run before the
 * first Advance, because Begin and Apply read what they store. Each step is worked out from the
 * captured start rather than from the last written value, so steps do not build on each other.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <numbers>

#include "engine/core/ExceptionGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Lets the per-axis loops index a vector: 0 is x, 1 is y and anything else is z.
float& Axis(Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Signed shortest turn from `from` to `to`, degrees in (-180, 180]: a rotate-to never
// takes the long way round.
float ShortestTurn(float from, float to) {
    // fmod keeps the sign of the difference and stays within one turn, so a single correction is
    // enough. From 350 to 10 the difference is -340, which becomes a turn of +20.
    double d = std::fmod(static_cast<double>(to) - from, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return static_cast<float>(d);
}

// Punch curve over the linear progress: a bump of the full amount that swings back twice
// and comes to rest where it started (0 at both ends).
float PunchCurve(float t) {
    // Dividing by 0.7656 scales the first peak to about 1: at t = 0.125 the sine is 1 and u * u is
    // 0.765625. The swing the other way at t = 0.375 reaches about -0.51.
    const double u = 1.0 - t;
    return static_cast<float>(std::sin(4.0 * std::numbers::pi * t) * u * u / 0.7656);
}

// Takes the chosen channels from `goal` and the rest from `present`, so a fade leaves each target
// its own tint.
Color Masked(Color present, Color goal, ColorChannels channels) {
    switch (channels) {
        case ColorChannels::Rgba:
            return goal;
        case ColorChannels::Rgb:
            return {goal.r, goal.g, goal.b, present.a};
        case ColorChannels::Alpha:
            return {present.r, present.g, present.b, goal.a};
    }
    return goal;
}

}  // namespace

// Seeding the shake with the id gives tweens with different ids different jolts, while the same id
// repeats its sequence.
Tween::Tween(TweenId id, TweenKind kind, GameObject& target, TweenArgs args)
    : id_(id),
      kind_(kind),
      target_(&target),
      args_(std::move(args)),
      shakeRandom_(static_cast<unsigned>(id)) {
    ease_ = Ease::FromName(args_.easeType);
    // The negated test also catches NaN, which fails every comparison, so NaN and negative times
    // both become 0.
    if (!(args_.time >= 0.0f)) args_.time = 0.0f;
    if (!(args_.delay >= 0.0f)) args_.delay = 0.0f;
}

// Decides once which axes this tween drives. A goal of (0, 5, NaN) drives x and y for a move,
// where 0 is a real destination, but only y for a punch or shake, where 0 means no movement.
void Tween::SetVectorGoal(Vector3 goal) {
    goal_ = goal;
    for (int i = 0; i < 3; ++i) {
        axes_[i] = !std::isnan(Axis(goal_, i));
        // Punches and shakes leave the axes they do not move alone.
        if ((kind_ == TweenKind::PunchScale || kind_ == TweenKind::PunchPosition ||
             kind_ == TweenKind::ShakePosition) &&
            Axis(goal_, i) == 0.0f) {
            axes_[i] = false;
        }
    }
}

void Tween::SetAngleGoal(float degrees) {
    goalAngle_ = degrees;
}

void Tween::SetValueRange(float from, float to) {
    valueFrom_ = from;
    valueTo_ = to;
}

void Tween::SetColorGoal(Color color, ColorChannels channels, bool from) {
    goalColor_ = color;
    channels_ = channels;
    colorFrom_ = from;
    if (!from) return;
    // A colour-from shows its colour at once, even while it waits out its delay.
    CollectColorTargets();
    // The present colour becomes the end and the masked colour the start. Begin skips its own
    // capture for this case, as reading again would take the colour painted here for the one to
    // return to.
    for (ColorPart& part : colorParts_) {
        part.to = part.target->GetColor();
        part.from = Masked(part.to, color, channels);
        part.target->SetColor(part.from);
    }
}

void Tween::CollectColorTargets() {
    colorParts_.clear();
    GameObject* go = target_.get();
    if (!go) return;
    // Hidden children too: one shown later must not pop in with its old colour.
    for (IColorTarget* t : go->GetComponentsInChildren<IColorTarget>(true)) {
        colorParts_.push_back({Ref<IColorTarget>(t), {}, {}});
    }
}

// Uses target_ unchecked, relying on Advance having returned early when the object is gone.
// WriteVector, ReadAngle and WriteAngle rely on the same check.
Vector3 Tween::ReadVector() const {
    Transform& t = target_->transform();
    switch (kind_) {
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            return t.localScale;
        default:
            return args_.isLocal ? t.localPosition : t.position();
    }
}

void Tween::WriteVector(Vector3 v) {
    Transform& t = target_->transform();
    // Starts from the present value, not start_, so axes this tween leaves out keep whatever other
    // code has written to them since.
    Vector3 now = ReadVector();
    for (int i = 0; i < 3; ++i) {
        if (axes_[i]) Axis(now, i) = Axis(v, i);
    }
    switch (kind_) {
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            t.localScale = now;
            break;
        default:
            if (args_.isLocal) {
                t.localPosition = now;
            } else {
                t.SetPosition(now);
            }
    }
}

float Tween::ReadAngle() const {
    Transform& t = target_->transform();
    return args_.isLocal ? t.localRotation : t.rotation();
}

void Tween::WriteAngle(float degrees) {
    Transform& t = target_->transform();
    if (args_.isLocal) {
        t.localRotation = degrees;
    } else {
        t.SetRotation(degrees);
    }
}

void Tween::Begin() {
    begun_ = true;
    switch (kind_) {
        case TweenKind::Move:
        case TweenKind::Scale:
        case TweenKind::PunchScale:
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition:
            start_ = ReadVector();
            break;
        case TweenKind::Rotate:
            startAngle_ = ReadAngle();
            // The signed change is fixed here, so later steps only scale it and cannot switch
            // direction midway.
            angleChange_ = ShortestTurn(startAngle_, goalAngle_);
            break;
        case TweenKind::Color:
            if (!colorFrom_) {
                CollectColorTargets();
                // Each target gets its own start and end, since the channels left out of the mask
                // differ from one target to the next.
                for (ColorPart& part : colorParts_) {
                    part.from = part.target->GetColor();
                    part.to = Masked(part.from, goalColor_, channels_);
                }
            }
            break;
        case TweenKind::Value:
            break;
    }
}

// `linear` is the plain progress and `eased` the same progress through the curve. Punches and
// shakes use only `linear`, the other kinds only `eased`.
void Tween::Apply(float linear, float eased) {
    switch (kind_) {
        case TweenKind::Move:
        case TweenKind::Scale: {
            Vector3 v = start_;
            for (int i = 0; i < 3; ++i) {
                // With start 2 and goal 10, an eased value of 0.25 gives 4. Curves that overshoot
                // pass 1 here and carry the value beyond the goal for a while.
                if (axes_[i]) Axis(v, i) = Axis(start_, i) + (Axis(goal_, i) - Axis(start_, i)) * eased;
            }
            WriteVector(v);
            break;
        }
        case TweenKind::PunchScale:
        case TweenKind::PunchPosition: {
            // The offset is added to start_, and a zero offset at the end puts the starting value
            // back.
            const float p = linear >= 1.0f ? 0.0f : PunchCurve(linear);
            Vector3 v = start_;
            for (int i = 0; i < 3; ++i) {
                if (axes_[i]) Axis(v, i) += Axis(goal_, i) * p;
            }
            WriteVector(v);
            break;
        }
        case TweenKind::ShakePosition: {
            // Random offsets within the amount, shrinking to nothing by the end.
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            const float fade = 1.0f - linear;
            Vector3 v = start_;
            for (int i = 0; i < 3; ++i) {
                // At linear 0.25 an amount of 4 gives offsets within 3 either way. Each driven
                // axis draws its own number, and at the end nothing is added.
                if (axes_[i] && fade > 0.0f) Axis(v, i) += Axis(goal_, i) * fade * unit(shakeRandom_);
            }
            WriteVector(v);
            break;
        }
        case TweenKind::Rotate:
            WriteAngle(startAngle_ + angleChange_ * eased);
            break;
        case TweenKind::Color:
            for (ColorPart& part : colorParts_) {
                // A component can disappear while its object lives on, so each reference is
                // checked at every step.
                if (IColorTarget* t = part.target.get()) t->SetColor(Color::Lerp(part.from, part.to, eased));
            }
            break;
        case TweenKind::Value:
            if (args_.onUpdate) {
                const float v = valueFrom_ + (valueTo_ - valueFrom_) * eased;
                Guarded([&] { args_.onUpdate(v); }, "tween update");
            }
            break;
    }
}

// The callback and the named method are independent: when both are set, both run, callback first.
void Tween::Complete() {
    if (args_.onComplete) Guarded([&] { args_.onComplete(); }, "tween completion");
    if (args_.onCompleteMethod.empty()) return;
    GameObject* receiver = args_.onCompleteTarget ? args_.onCompleteTarget.get() : target_.get();
    if (!receiver) return;  // the receiver is gone: nobody to tell
    int called = 0;
    Guarded([&] { called = receiver->SendMessage(args_.onCompleteMethod); }, "tween completion");
    if (called == 0) {
        Log::Warning("Tween \"" + args_.name + "\" completed but no component of \"" + receiver->name +
                     "\" has a method \"" + args_.onCompleteMethod + "\"");
    }
}

bool Tween::Advance(double seconds) {
    if (!target_) return false;
    elapsed_ += seconds;
    // Nothing is captured or applied during the delay, so changes made to the object meanwhile
    // count towards the start value.
    if (elapsed_ < args_.delay) return true;
    if (!begun_) Begin();
    const double duration = args_.time;
    // Time past the delay counts towards the run. With delay 0.5, time 1 and steps of 0.4, the
    // second step begins the tween at progress 0.3.
    const double running = elapsed_ - args_.delay;
    // A zero duration completes at once even when looping, which also keeps the divisions below
    // from dividing by zero.
    if (args_.loopType == LoopType::None || duration <= 0.0) {
        if (running >= duration) {
            // Progress is pinned to 1 however far the last step overshot, and the final value is
            // written before Complete so callbacks see it.
            Apply(1.0f, Ease::Evaluate(ease_, 1.0f));
            Complete();
            return false;
        }
        const auto t = static_cast<float>(running / duration);
        Apply(t, Ease::Evaluate(ease_, t));
        return true;
    }
    // The whole part counts finished runs and the fraction is the progress in this one. With
    // duration 2, 6.5 seconds give 3.25: Loop uses 0.25, while PingPong is on an odd, backward run
    // and uses 0.75. The flip comes before easing, so the way back retraces the same curve.
    const double cycles = running / duration;
    const double whole = std::floor(cycles);
    auto t = static_cast<float>(cycles - whole);
    if (args_.loopType == LoopType::PingPong && static_cast<std::int64_t>(whole) % 2 == 1) t = 1.0f - t;
    Apply(t, Ease::Evaluate(ease_, t));
    return true;
}

}  // namespace eng
