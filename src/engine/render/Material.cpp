/*
 * Reads materials from JSON, either from a file by path or inline in a level, and keeps two
 * process-wide caches: materials by path and textures by path and raster height. Both forms go
 * through ReadMaterialFields, which reports bad input through the ReadContext so that the error
 * carries the field's path. Material::Load shares one object per path, while Instantiate makes a
 * separate copy whose changes leave the shared one alone.
 */
#include "engine/render/Material.h"

#include <map>
#include <stdexcept>

#include "engine/core/JsonDocument.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

// A function-local static is built on first use, so loading works whatever the order of static
// initialisation. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    return cache;
}

std::map<std::string, std::shared_ptr<Texture>, std::less<>>& TextureCache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    return cache;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, int svgHeight, ReadContext& ctx) {
    // The height is part of the key because one picture rasterised at two heights gives two
    // textures: "a.svg@32" and "a.svg@64" are separate entries.
    const std::string key = path + "@" + std::to_string(svgHeight);
    if (auto it = TextureCache().find(key); it != TextureCache().end()) return it->second;
    auto file = Resources::Find(path);
    // Fail does not return: it throws, which is why the file is dereferenced below without another
    // check.
    if (!file) ctx.Fail("texture not found: " + ClipText(path));
    try {
        auto texture = Texture::LoadDeferred(*file, svgHeight);
        TextureCache().emplace(key, texture);
        return texture;
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

// Fields missing from the JSON keep the values m came with; an unknown key is an error, so a
// misspelt field does not pass silently.
void ReadMaterialFields(const nlohmann::json& value, Material& m, ReadContext& ctx) {
    if (!value.is_object())
        ctx.Fail(std::string("expected a material path or object, got ") + JsonKindName(value));
    std::string texturePath;
    // 0 stands for "no height given" and is passed on as such; a height that is written out must
    // be 1 to 4096.
    int textureHeight = 0;
    for (const auto& [key, v] : value.items()) {
        PathScope at(ctx, key);
        if (key == "name") {
            FieldTraits<std::string>::Read(v, m.name, ctx);
        } else if (key == "texture") {
            FieldTraits<std::string>::Read(v, texturePath, ctx);
        } else if (key == "textureHeight") {
            FieldTraits<int>::Read(v, textureHeight, ctx);
            if (textureHeight < 1 || textureHeight > 4096) ctx.Fail("textureHeight must be 1..4096 pixels");
        } else if (key == "color") {
            FieldTraits<Color>::Read(v, m.color, ctx);
        } else if (key == "mainTextureScale") {
            // A factor on texture coordinates: SDL cannot draw the UVs of a scale of 1e308.
            RangeScope range(ctx, SCALE_RANGE);
            FieldTraits<Vector2>::Read(v, m.mainTextureScale, ctx);
        } else if (key == "mainTextureOffset") {
            FieldTraits<Vector2>::Read(v, m.mainTextureOffset, ctx);
        } else {
            ctx.Fail(
                "unknown material field (one of: name, texture, textureHeight, color, mainTextureScale, "
                "mainTextureOffset)");
        }
    }
    // Loaded after the loop because it needs both fields: "texture" may be visited before
    // "textureHeight", when the height would still be 0. The new PathScope makes a load error name
    // the texture field again.
    if (!texturePath.empty()) {
        PathScope at(ctx, "texture");
        m.mainTexture = LoadTexture(texturePath, textureHeight, ctx);
    }
}

}  // namespace

std::shared_ptr<Material> Material::Load(std::string_view assetPath) {
    if (auto it = Cache().find(assetPath); it != Cache().end()) return it->second;
    const std::string file = std::string(assetPath) + ".json";
    auto full = Resources::Find(file);
    if (!full) throw AssetNotFoundError("Material not found: " + file, file);
    const std::string text = Resources::LoadFile(file);
    ReadContext ctx(file);
    JsonParseResult parsed = ParseJsonDocument(text);
    if (!parsed.ok()) ctx.Fail("not valid JSON: " + parsed.error);
    auto material = std::make_shared<Material>(std::filesystem::path(assetPath).filename().string());
    try {
        ReadMaterialFields(parsed.value, *material, ctx);
    } catch (const nlohmann::json::exception& e) {
        // The last net: a JSON exception past every check is still this file's error.
        ctx.Fail(std::string("unreadable value (") + e.what() + ")");
    }
    // Stored only after a full read, so a file that failed is read again on the next Load instead
    // of leaving a half-filled material behind.
    Cache().emplace(std::string(assetPath), material);
    return material;
}

// Materials and textures still held elsewhere stay alive through their shared_ptr; a later Load of
// the same path then makes a new object beside them.
void Material::ClearCache() {
    Cache().clear();
    TextureCache().clear();
}

// The copy still shares the texture, since only the pointer is copied. The suffix is added once: a
// copy of "Dash (Instance)" keeps that name.
std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    if (!isInstance_) copy->name = name + " (Instance)";
    copy->isInstance_ = true;
    return copy;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    if (property != "_MainTex")
        throw std::invalid_argument("Material " + name + " has no texture " + std::string(property));
    return mainTextureScale;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    if (property != "_MainTex")
        throw std::invalid_argument("Material " + name + " has no texture " + std::string(property));
    mainTextureScale = scale;
}

void FieldTraits<std::shared_ptr<Material>>::Read(const nlohmann::json& value, std::shared_ptr<Material>& out,
                                                  ReadContext& ctx) {
    // Cleared first, so a failed read leaves null rather than the previous material.
    out.reset();
    if (value.is_null()) return;
    if (value.is_string()) {
        try {
            out = Material::Load(value.get<std::string>());
        } catch (const std::exception& e) {
            // Reported again through the outer context, so the message also tells which field of
            // the level asked for this material.
            ctx.Fail(e.what());
        }
        return;
    }
    // An inline material enters no cache and is not marked as an instance, so clones of its object
    // share it.
    auto material = std::make_shared<Material>();
    ReadMaterialFields(value, *material, ctx);
    out = std::move(material);
}

}  // namespace eng
