#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace eng {

class Texture;

// How a surface is painted: a main texture (or none: plain colour), a tint colour and the
// main texture's scale and offset (uv' = uv * scale + offset; a scale of (3, 1) repeats the
// texture three times across). Renderers share materials; `Renderer::material()` gives an
// object its own instance, which clones then copy rather than share.
class Material {
  public:
    std::string name;
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::white();
    Vector2 mainTextureScale = Vector2::one();
    Vector2 mainTextureOffset = Vector2::zero();

    Material() = default;
    explicit Material(std::string name_) : name(std::move(name_)) {}

    // "materials/DashedLine" reads assets/materials/DashedLine.json:
    //   {"texture": "sprites/demo/dash.svg", "textureHeight": 32, "color": "#1E2A38",
    //    "mainTextureScale": [1, 1], "mainTextureOffset": [0, 0]}
    // Loaded once per path and shared. AssetNotFoundError when missing; a malformed file
    // throws SceneLoadError naming the file and the field. The texture scale lies within
    // SCALE_RANGE, the offset within WORLD_RANGE, colour channels are finite. The texture
    // file is found and checked here (a missing or malformed image fails the load, naming
    // the field); its pixels are decoded when something first draws with it
    // (Texture::LoadDeferred).
    static std::shared_ptr<Material> Load(std::string_view assetPath);
    static void ClearCache();

    // A copy marked as an object's own instance.
    std::shared_ptr<Material> Instantiate() const;
    bool isInstance() const { return isInstance_; }

    // Named like the texture property the game's code asks for ("_MainTex").
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);

  private:
    bool isInstance_ = false;
};

// Materials in level files: a path ("materials/DashedLine") or the same fields inline.
// Clones copy an object's own instances and share everything else.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<Material>& out, ReadContext& ctx);
    static void Copy(std::shared_ptr<Material>& dst, const std::shared_ptr<Material>& src, CloneContext&) {
        dst = src && src->isInstance() ? src->Instantiate() : src;
    }
};

}  // namespace eng
