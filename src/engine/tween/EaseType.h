#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// The named easing curves level data chooses by name ("linear", "easeInOutQuad", ...).
// Every curve maps 0 to 0 and 1 to 1; back, elastic, spring and punch overshoot between.
enum class EaseType {
    Linear,
    Spring,
    Punch,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
};

class Ease {
  public:
    static constexpr const char* DEFAULT_NAME = "linear";

    // The curve of that name ("linear", "spring", "punch", "easeInQuad" ... "easeInOutElastic").
    // The empty name is "linear"; an unknown one logs a warning naming it and is "linear".
    static EaseType FromName(std::string_view name);
    // Exact lookup without logging; false for an unknown name.
    static bool TryFromName(std::string_view name, EaseType& out);
    static const char* NameOf(EaseType type);
    // The eased progress at `t` in [0, 1] (values outside are clamped).
    static float Evaluate(EaseType type, float t);
    // Every curve, in declaration order (for tests and tools).
    static const EaseType* All(std::size_t& count);
};

}  // namespace eng
