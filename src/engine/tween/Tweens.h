#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenArgs.h"

namespace eng {

// Starting and stopping tweens on the current runtime. Start values are read when a tween
// starts (after its delay). Vector goals with a NaN component leave that axis out.
class Tweens {
  public:
    // World position, or local with args.isLocal.
    static TweenId MoveTo(GameObject& target, Vector3 position, TweenArgs args = {});
    static TweenId ScaleTo(GameObject& target, Vector3 localScale, TweenArgs args = {});
    // Rotation about z in degrees (world, or local with args.isLocal), the short way round.
    static TweenId RotateTo(GameObject& target, float degrees, TweenArgs args = {});
    // Every colour target (IColorTarget) of the object and its descendants.
    static TweenId ColorTo(GameObject& target, Color color, TweenArgs args = {},
                           ColorChannels channels = ColorChannels::Rgba);
    // The targets take `color` at once and return to their present colours.
    static TweenId ColorFrom(GameObject& target, Color color, TweenArgs args = {},
                             ColorChannels channels = ColorChannels::Rgba);
    static TweenId AlphaTo(GameObject& target, float alpha, TweenArgs args = {});
    // A number from `from` to `to`, handed to args.onUpdate each frame; stops with `owner`.
    static TweenId ValueTo(GameObject& owner, float from, float to, TweenArgs args = {});
    // A bump by `amount` (added to the local scale or the position) that swings back and
    // ends where it began. The ease is not used.
    static TweenId PunchScale(GameObject& target, Vector3 amount, TweenArgs args = {});
    static TweenId PunchPosition(GameObject& target, Vector3 amount, TweenArgs args = {});
    // Random jolts of up to `amount` that die away; ends where it began.
    static TweenId ShakePosition(GameObject& target, Vector3 amount, TweenArgs args = {});

    static int Stop(std::string_view name);
    static int StopByName(GameObject& target, std::string_view name);
    static int Stop(GameObject& target, bool includeChildren = false);
    static int StopAll();
    static bool IsTweening(const GameObject& target);
};

}  // namespace eng
