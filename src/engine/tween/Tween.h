#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/TweenArgs.h"

namespace eng {

enum class TweenKind { Move, Scale, Rotate, Color, Value, PunchScale, PunchPosition, ShakePosition };

// Which channels a colour tween changes; the others keep each target's own value.
enum class ColorChannels { Rgba, Rgb, Alpha };

using TweenId = std::uint64_t;

// One running tween on one object. Built by Tweens, advanced by TweenSystem.
class Tween {
  public:
    Tween(TweenId id, TweenKind kind, GameObject& target, TweenArgs args);

    TweenId id() const { return id_; }
    TweenKind kind() const { return kind_; }
    const std::string& name() const { return args_.name; }
    GameObject* target() const { return target_.get(); }
    bool ignoreTimeScale() const { return args_.ignoreTimeScale; }

    // Vector goals (move, scale, punch and shake amounts); a NaN component leaves that axis
    // out: it is neither read nor written.
    void SetVectorGoal(Vector3 goal);
    void SetAngleGoal(float degrees);
    void SetValueRange(float from, float to);
    // Colour goal; `from` makes it a colour-from tween: the targets jump to `color` now and
    // return to their present colours.
    void SetColorGoal(Color color, ColorChannels channels, bool from);

    // Advances by `seconds` and applies the new value. False once it is over: completed,
    // or its object destroyed (silently). The completion callback runs inside.
    bool Advance(double seconds);

  private:
    void Begin();
    void Apply(float linear, float eased);
    void Complete();
    Vector3 ReadVector() const;
    void WriteVector(Vector3 v);
    float ReadAngle() const;
    void WriteAngle(float degrees);
    void CollectColorTargets();

    TweenId id_;
    TweenKind kind_;
    Ref<GameObject> target_;
    TweenArgs args_;
    EaseType ease_ = EaseType::Linear;
    double elapsed_ = 0.0;  // seconds since creation, delay included
    bool begun_ = false;

    Vector3 goal_;
    bool axes_[3] = {true, true, true};
    Vector3 start_;
    float startAngle_ = 0.0f;
    float angleChange_ = 0.0f;
    float goalAngle_ = 0.0f;
    float valueFrom_ = 0.0f;
    float valueTo_ = 0.0f;

    struct ColorPart {
        Ref<IColorTarget> target;
        Color from;
        Color to;
    };
    std::vector<ColorPart> colorParts_;
    Color goalColor_;
    ColorChannels channels_ = ColorChannels::Rgba;
    bool colorFrom_ = false;
    std::minstd_rand shakeRandom_;
};

}  // namespace eng
