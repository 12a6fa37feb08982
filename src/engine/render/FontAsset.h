#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"

namespace eng {

// A font named in scene data, as Text::font takes it: "Mplus1-Regular" is
// assets/fonts/Mplus1-Regular.ttf (or .otf). Read only when the font file is there, so a
// mistyped font is an error naming the file and field that hold it rather than tofu later.
struct FontAsset {
    std::string name;
    bool empty() const { return name.empty(); }
    // Whether `name` is a font the asset folder holds. Names are letters, digits, '-' and
    // '_' only: a name never leads outside the fonts folder.
    static bool Exists(const std::string& name);
};

template <>
struct FieldTraits<FontAsset> {
    static void Read(const nlohmann::json& v, FontAsset& out, ReadContext& ctx);
    static void Copy(FontAsset& dst, const FontAsset& src, CloneContext&) { dst = src; }
};

}  // namespace eng
