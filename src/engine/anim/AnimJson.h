#pragma once

// Reading helpers shared by the clip and controller files.

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/ReadContext.h"

namespace eng::anim_json {

// The value must be an object whose keys are all among `known`: a misspelt key in a
// hand-written file is an error, not a silent default.
inline void ExpectObject(const nlohmann::json& value, ReadContext& ctx,
                         std::initializer_list<std::string_view> known) {
    if (!value.is_object()) ctx.Fail(std::string("expected an object, got ") + JsonKindName(value));
    for (const auto& [key, unused] : value.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (!found) {
            std::string list;
            for (std::string_view k : known)
                list += (list.empty() ? "" : ", ") + std::string(k);
            PathScope at(ctx, key);
            ctx.Fail("unknown key (expected one of: " + list + ")");
        }
    }
}

// Reads `key` of `object` into `out` when present; a missing required key is an error.
template <class T>
bool ReadKey(const nlohmann::json& object, std::string_view key, T& out, ReadContext& ctx,
             bool required = false) {
    const auto it = object.find(std::string(key));
    if (it == object.end()) {
        if (required) ctx.Fail("missing \"" + std::string(key) + "\"");
        return false;
    }
    PathScope at(ctx, key);
    FieldTraits<T>::Read(*it, out, ctx);
    return true;
}

}  // namespace eng::anim_json

namespace eng {
// The text of an animation file given with its extension, relative to the asset folder
// ("animations/demo/Bob.json"); AssetNotFoundError naming it when missing.
std::string ReadAnimationFile(const std::string& file);
}  // namespace eng
