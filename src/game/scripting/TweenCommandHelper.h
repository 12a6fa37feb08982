#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game {

// A tween's goal as a level file gives it, where an axis may be left out (it stays where it
// is): [x, y] / [x, y, z] or {"x": .., "y": .., "z": ..}, with null for an axis left out,
// since a file cannot hold NaN. An axis not written at all (a key of the object form, z of a
// two-number list) is left out too. Left-out axes are NaN in `value`, which is how the tween
// facility takes them; every written number is finite and in the field's range.
template <class V>
struct PartialTweenGoal {
    V value;
};

// The ease names of the commands that animate (the tween facility's names, e.g. "linear",
// "easeInOutQuad", "spring").
class TweenCommandHelper {
  public:
    static constexpr const char* DEFAULT_EASETYPE = "linear";

    // "linear" for the empty name, else the name unchanged.
    static std::string EnsureValidEaseType(const std::string& easeType);
    // For a level file's `transition`: std::invalid_argument naming the value and the known
    // names when the tween facility has no ease of that name. The empty name is accepted
    // (it runs linear).
    static void CheckEaseType(std::string_view easeType);

    // Reads a PartialTweenGoal of `n` axes (2 or 3) named by `keys` into `out`.
    static void ReadPartialGoal(const nlohmann::json& value, float* out, const char* const* keys,
                                std::size_t n, eng::ReadContext& ctx);
};

}  // namespace game

namespace eng {

template <>
struct FieldTraits<game::PartialTweenGoal<Vector2>> : PlainCopy<game::PartialTweenGoal<Vector2>> {
    static void Read(const nlohmann::json& v, game::PartialTweenGoal<Vector2>& out, ReadContext& ctx) {
        static constexpr const char* kKeys[] = {"x", "y"};
        float f[2];
        game::TweenCommandHelper::ReadPartialGoal(v, f, kKeys, 2, ctx);
        out.value = {f[0], f[1]};
    }
};

template <>
struct FieldTraits<game::PartialTweenGoal<Vector3>> : PlainCopy<game::PartialTweenGoal<Vector3>> {
    static void Read(const nlohmann::json& v, game::PartialTweenGoal<Vector3>& out, ReadContext& ctx) {
        static constexpr const char* kKeys[] = {"x", "y", "z"};
        float f[3];
        game::TweenCommandHelper::ReadPartialGoal(v, f, kKeys, 3, ctx);
        out.value = {f[0], f[1], f[2]};
    }
};

}  // namespace eng
