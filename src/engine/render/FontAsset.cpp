/*
 * Checks a font name read from scene data before it is stored. Read turns null into an empty name,
 * and reports through the context a value that is not a string, a name with other characters than
 * those allowed, or a font with no file in the assets.
 */
#include "engine/render/FontAsset.h"

#include "engine/core/ReadContext.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {

constexpr std::size_t MAX_NAME_LENGTH = 128;

// Dots and slashes fail here, so this must run before the name is joined into a path. An empty
// name fails too; null is how scene data says no font.
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool FontAsset::Exists(const std::string& name) {
    if (!SafeName(name)) return false;
    return Resources::Find("fonts/" + name + ".ttf") || Resources::Find("fonts/" + name + ".otf");
}

void FieldTraits<FontAsset>::Read(const nlohmann::json& v, FontAsset& out, ReadContext& ctx) {
    if (v.is_null()) {
        out.name.clear();
        return;
    }
    if (!v.is_string()) ctx.Fail(std::string("expected a font name, got ") + DescribeJson(v));
    const std::string name = v.get<std::string>();
    if (!SafeName(name)) {
        ctx.Fail("'" + ClipText(name) + "' is not a font name (letters, digits, '-' and '_', as in \"Andika-Regular\")");
    }
    if (!FontAsset::Exists(name)) {
        ctx.Fail("unknown font '" + name + "': no fonts/" + name + ".ttf or .otf in the asset folder " +
                 Resources::AssetRoot().string());
    }
    out.name = name;
}

}  // namespace eng
