/*
 * Checks ease names and reads tween goals in which an axis may be missing. ReadPartialGoal first
 * marks the axes as NaN and then overwrites those the JSON value gives, from a list by position or
 * from an object by key. Errors are reported through the read context, under a path scope for the
 * element being read.
 */
#include "game/scripting/TweenCommandHelper.h"

#include <cstddef>
#include <limits>
#include <stdexcept>

#include "engine/core/JsonDocument.h"
#include "engine/tween/EaseType.h"

namespace game {

std::string TweenCommandHelper::EnsureValidEaseType(const std::string& easeType) {
    return easeType.empty() ? std::string(DEFAULT_EASETYPE) : easeType;
}

void TweenCommandHelper::CheckEaseType(std::string_view easeType) {
    eng::EaseType ease;
    if (easeType.empty() || eng::Ease::TryFromName(easeType, ease)) return;
    // Reached when the lookup has failed, so the list of known names is built just for the
    // message.
    std::size_t count = 0;
    const eng::EaseType* all = eng::Ease::All(count);
    std::string known;
    for (std::size_t i = 0; i < count; ++i)
        known += (i ? ", " : "") + std::string(eng::Ease::NameOf(all[i]));
    throw std::invalid_argument("no ease type '" + eng::ClipText(easeType) + "' (one of: " + known + ")");
}

void TweenCommandHelper::ReadPartialGoal(const nlohmann::json& value, float* out, const char* const* keys,
                                         std::size_t n, eng::ReadContext& ctx) {
    // With n = 3, [4, null] ends as x = 4, y = NaN, z = NaN: the null is skipped and z is not
    // reached.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::numeric_limits<float>::quiet_NaN();
    auto readAxis = [&](const nlohmann::json& axis, std::size_t i) {
        if (!axis.is_null()) out[i] = static_cast<float>(eng::ReadCheckedNumber(axis, /*asFloat=*/true, ctx));
    };
    const std::string expected = n == 2 ? "[x, y] or {\"x\", \"y\"}, null for an axis that stays"
                                        : "[x, y(, z)] or {\"x\", \"y\", \"z\"}, null for an axis that stays";
    if (value.is_array()) {
        if (value.size() < 2 || value.size() > n)
            ctx.Fail("expected " + expected + ", got a list of " + std::to_string(value.size()));
        for (std::size_t i = 0; i < value.size(); ++i) {
            eng::PathScope at(ctx, i);
            readAxis(value[i], i);
        }
        return;
    }
    if (!value.is_object()) ctx.Fail("expected " + expected + ", got " + eng::DescribeJson(value));
    for (auto it = value.begin(); it != value.end(); ++it) {
        eng::PathScope at(ctx, it.key());
        std::size_t i = 0;
        // i ends at n when no key matches, which has to be caught before i is used as an index
        // into `out`.
        while (i < n && it.key() != keys[i])
            ++i;
        if (i == n) ctx.Fail("unknown axis '" + eng::ClipText(it.key()) + "' (expected " + expected + ")");
        readAxis(it.value(), i);
    }
}

}  // namespace game
