/*
 * Maps ease names to curve types and evaluates the curves on a progress value. Evaluate clamps its
 * input and settles both ends itself, then passes values strictly between 0 and 1 to
 * EvaluateCurve, whose formulas rely on that range. The name table serves lookups in both
 * directions and also supplies the list returned by All.
 */
#include "engine/tween/EaseType.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

namespace {

// A new type needs an entry here and a case in EvaluateCurve. Without the entry its name is
// unknown and All omits it; without the case it moves linearly. The order here is the order All
// returns.
constexpr std::pair<const char*, EaseType> kNames[] = {
    {"linear", EaseType::Linear},
    {"spring", EaseType::Spring},
    {"punch", EaseType::Punch},
    {"easeInQuad", EaseType::EaseInQuad},
    {"easeOutQuad", EaseType::EaseOutQuad},
    {"easeInOutQuad", EaseType::EaseInOutQuad},
    {"easeInCubic", EaseType::EaseInCubic},
    {"easeOutCubic", EaseType::EaseOutCubic},
    {"easeInOutCubic", EaseType::EaseInOutCubic},
    {"easeInQuart", EaseType::EaseInQuart},
    {"easeOutQuart", EaseType::EaseOutQuart},
    {"easeInOutQuart", EaseType::EaseInOutQuart},
    {"easeInQuint", EaseType::EaseInQuint},
    {"easeOutQuint", EaseType::EaseOutQuint},
    {"easeInOutQuint", EaseType::EaseInOutQuint},
    {"easeInSine", EaseType::EaseInSine},
    {"easeOutSine", EaseType::EaseOutSine},
    {"easeInOutSine", EaseType::EaseInOutSine},
    {"easeInExpo", EaseType::EaseInExpo},
    {"easeOutExpo", EaseType::EaseOutExpo},
    {"easeInOutExpo", EaseType::EaseInOutExpo},
    {"easeInCirc", EaseType::EaseInCirc},
    {"easeOutCirc", EaseType::EaseOutCirc},
    {"easeInOutCirc", EaseType::EaseInOutCirc},
    {"easeInBack", EaseType::EaseInBack},
    {"easeOutBack", EaseType::EaseOutBack},
    {"easeInOutBack", EaseType::EaseInOutBack},
    {"easeInBounce", EaseType::EaseInBounce},
    {"easeOutBounce", EaseType::EaseOutBounce},
    {"easeInOutBounce", EaseType::EaseInOutBounce},
    {"easeInElastic", EaseType::EaseInElastic},
    {"easeOutElastic", EaseType::EaseOutElastic},
    {"easeInOutElastic", EaseType::EaseInOutElastic},
};

constexpr double kPi = std::numbers::pi;

// In, out and in-out of the power curves t^n.
double PowIn(double t, int n) {
    return std::pow(t, n);
}
// PowIn turned about the centre: for n = 2, t = 0.5 gives 1 - 0.25 = 0.75, where PowIn gives 0.25.
double PowOut(double t, int n) {
    return 1.0 - std::pow(1.0 - t, n);
}
double PowInOut(double t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 =
    // 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375. The second base, 2 - 2t, is not negative
    // here, so odd and even n both work.
    return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1.0 - std::pow(-2.0 * t + 2.0, n) / 2.0;
}

// Four parabolas of equal steepness that meet at height 1. Since n is d squared, the first reaches
// n / (d * d) = 1 at t = 1 / d. The next is centred on 1.5 / d with its low point at 0.75; half a
// unit of 1 / d to either side adds 0.25, which is 1 again. The constants must change together or
// the curve jumps.
double BounceOut(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Overshoot of the back curves (about 10 % past the end).
constexpr double kBack = 1.70158;

double EvaluateCurve(EaseType type, double t) {
    switch (type) {
        case EaseType::Linear:
            return t;
        // The factor (1 - t) brings the swing to rest exactly at the end. At t = 0.25 the cosine
        // is -1, giving about 1.35.
        case EaseType::Spring:
            // Overshoots and settles like a soft spring: two decaying swings about the end.
            return 1.0 - (1.0 - t) * std::exp(-3.0 * t) * std::cos(4.0 * kPi * t);
        // At t = 1/3 the cosine is -1, giving 1 + 4/9, about 1.44; at t = 2/3 it is 1, giving 1 -
        // 1/9, about 0.89.
        case EaseType::Punch:
            // A quick hit past the end, then one smaller swing back.
            return 1.0 - (1.0 - t) * (1.0 - t) * std::cos(3.0 * kPi * t);
        case EaseType::EaseInQuad:
            return PowIn(t, 2);
        case EaseType::EaseOutQuad:
            return PowOut(t, 2);
        case EaseType::EaseInOutQuad:
            return PowInOut(t, 2);
        case EaseType::EaseInCubic:
            return PowIn(t, 3);
        case EaseType::EaseOutCubic:
            return PowOut(t, 3);
        case EaseType::EaseInOutCubic:
            return PowInOut(t, 3);
        case EaseType::EaseInQuart:
            return PowIn(t, 4);
        case EaseType::EaseOutQuart:
            return PowOut(t, 4);
        case EaseType::EaseInOutQuart:
            return PowInOut(t, 4);
        case EaseType::EaseInQuint:
            return PowIn(t, 5);
        case EaseType::EaseOutQuint:
            return PowOut(t, 5);
        case EaseType::EaseInOutQuint:
            return PowInOut(t, 5);
        case EaseType::EaseInSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case EaseType::EaseOutSine:
            return std::sin(t * kPi / 2.0);
        case EaseType::EaseInOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case EaseType::EaseInExpo:
            // The power is 2^-10 at t = 0, about 0.001 rather than 0, hence the separate case; the
            // other exponential curves treat their ends likewise.
            return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case EaseType::EaseOutExpo:
            return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case EaseType::EaseInOutExpo:
            if (t <= 0.0 || t >= 1.0) return t;
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        // The circular curves take square roots that are real only for t from 0 to 1. At t = 0.6
        // this one gives 1 - 0.8 = 0.2.
        case EaseType::EaseInCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case EaseType::EaseOutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case EaseType::EaseInOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        case EaseType::EaseInBack:
            // Dips below 0 while t is under kBack / (kBack + 1), about 0.63, before it rises to 1.
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case EaseType::EaseOutBack: {
            const double u = t - 1.0;
            return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
        }
        case EaseType::EaseInOutBack: {
            // Each half is drawn at half height, which would halve the overshoot; the larger
            // constant brings it back to about 10 %.
            constexpr double c = kBack * 1.525;
            return t < 0.5 ? (std::pow(2.0 * t, 2) * ((c + 1.0) * 2.0 * t - c)) / 2.0
                           : (std::pow(2.0 * t - 2.0, 2) * ((c + 1.0) * (2.0 * t - 2.0) + c) + 2.0) / 2.0;
        }
        case EaseType::EaseInBounce:
            return 1.0 - BounceOut(1.0 - t);
        case EaseType::EaseOutBounce:
            return BounceOut(t);
        case EaseType::EaseInOutBounce:
            // Each half squeezes a whole bounce curve into half the time and height; both give 0.5
            // at the middle.
            return t < 0.5 ? (1.0 - BounceOut(1.0 - 2.0 * t)) / 2.0 : (1.0 + BounceOut(2.0 * t - 1.0)) / 2.0;
        case EaseType::EaseInElastic: {
            if (t <= 0.0 || t >= 1.0) return t;
            // One swing lasts 3 units of 10t, or 0.3 of the duration. The shift of 10.75 puts the
            // sine at -1 when t = 1, so the curve ends on 1.
            constexpr double c = 2.0 * kPi / 3.0;
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * c);
        }
        case EaseType::EaseOutElastic: {
            if (t <= 0.0 || t >= 1.0) return t;
            constexpr double c = 2.0 * kPi / 3.0;
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * c) + 1.0;
        }
        case EaseType::EaseInOutElastic: {
            if (t <= 0.0 || t >= 1.0) return t;
            // A swing here lasts 4.5 units of 20t, or 0.225 of the duration. At t = 0.5 the sine
            // is -1, so both halves give 0.5.
            constexpr double c = 2.0 * kPi / 4.5;
            return t < 0.5
                       ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                       : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0 + 1.0;
        }
    }
    // Reached only for a value with no case above, which then behaves as linear.
    return t;
}

}  // namespace

// An empty name counts as linear and succeeds. Matching is exact, including case, and on failure
// `out` is left untouched.
bool Ease::TryFromName(std::string_view name, EaseType& out) {
    if (name.empty()) {
        out = EaseType::Linear;
        return true;
    }
    for (const auto& [n, type] : kNames) {
        if (name == n) {
            out = type;
            return true;
        }
    }
    return false;
}

// Falls back on the initial Linear, which a failed lookup leaves in place, so bad data costs a
// warning and not an error.
EaseType Ease::FromName(std::string_view name) {
    EaseType type = EaseType::Linear;
    if (!TryFromName(name, type)) {
        Log::Warning("Unknown ease type \"" + std::string(name) + "\": using \"linear\"");
    }
    return type;
}

// Returns a string that lives as long as the program; a type missing from the table gets the
// default name.
const char* Ease::NameOf(EaseType type) {
    for (const auto& [n, t] : kNames) {
        if (t == type) return n;
    }
    return DEFAULT_NAME;
}

float Ease::Evaluate(EaseType type, float t) {
    const double clamped = t <= 0.0f ? 0.0 : (t >= 1.0f ? 1.0 : static_cast<double>(t));
    // The formulas are exact at the ends except for rounding; callers rely on 0 and 1.
    if (clamped == 0.0) return 0.0f;
    if (clamped == 1.0) return 1.0f;
    // Only the input is clamped: the spring, punch, back and elastic curves can return values
    // outside 0 to 1.
    return static_cast<float>(EvaluateCurve(type, clamped));
}

// The array is built once from the name table and lives until the program ends, so the caller may
// keep the pointer and must not free it.
const EaseType* Ease::All(std::size_t& count) {
    static const auto all = [] {
        std::array<EaseType, std::size(kNames)> a{};
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = kNames[i].second;
        return a;
    }();
    count = all.size();
    return all.data();
}

}  // namespace eng
