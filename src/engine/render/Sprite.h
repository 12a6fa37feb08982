#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/render/Bounds.h"
#include "engine/render/internal/SvgImage.h"

namespace eng {

class Texture;

// An image to draw on a quad: a PNG, or an SVG drawing rasterised at the size it takes on
// screen. `pixelsPerUnit` pixels of the image's own size make one world unit; `pivot` is the
// point of the image (0..1 from the lower-left corner) placed at the object's position.
class Sprite {
  public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    // `assetPath` is relative to the asset folder, with or without its extension
    // ("sprites/demo/star" finds star.svg, then star.png). Loaded once per path, pivot and
    // pixels per unit. AssetNotFoundError when missing, std::runtime_error when unreadable,
    // std::invalid_argument for a pixels-per-unit that is not positive.
    static std::shared_ptr<Sprite> Load(std::string_view assetPath,
                                        float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                        Vector2 pivot = {0.5f, 0.5f});
    // A sprite over an existing texture (glyphs, tests, generated images).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                          Vector2 pivot = {0.5f, 0.5f}, std::string name = "");
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector2 pivot() const { return pivot_; }
    bool isVector() const { return svg_ != nullptr; }
    // The image's own size in pixels and its size in world units.
    Vector2 pixelSize() const { return pixelSize_; }
    Vector2 worldSize() const { return pixelSize_ / pixelsPerUnit_; }
    // The sprite's box in its own units, about the pivot (z extent 0).
    Bounds bounds() const;
    // The part of that box the image actually covers: the box of its pixels that are not
    // (nearly) transparent, measured once from the decoded image. The whole box for a
    // vector drawing, and a zero-size box at the centre for an image with nothing on it.
    Bounds InkBounds();

    // The texture to draw when the sprite spans `screenPixelHeight` pixels on screen. SVG
    // drawings are rasterised in size steps of at most 1/8 (so a sprite that grows a little
    // is not rasterised every frame); PNG images always give their one texture. Images are
    // decoded here, when first drawn, once per file and size for the run (sprites of one
    // file share their rasters). A PNG that turns out unreadable is logged as an error
    // naming it and drawn as nothing.
    Texture& TextureFor(float screenPixelHeight);
    static constexpr int MAX_RASTER_HEIGHT = 2048;
    // The pixel height TextureFor rasterises an SVG at for a given screen height.
    static int RasterHeightFor(float screenPixelHeight);

  private:
    Sprite() = default;
    Texture& DecodePng();
    Bounds MeasureInk();
    std::string name_;
    std::string path_;
    float pixelsPerUnit_ = DEFAULT_PIXELS_PER_UNIT;
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 pixelSize_;
    std::shared_ptr<const SvgImage> svg_;
    std::string pngFile_;                              // decoded on first use
    std::shared_ptr<Texture> texture_;                 // PNG or given texture
    std::map<int, std::shared_ptr<Texture>> rasters_;  // SVG by raster height
    std::optional<Bounds> ink_;                        // InkBounds, once measured
    // Rasters dropped from rasters_ this frame: the frame's draw list may still point at
    // them, so they live until the sprite is next used on a later frame.
    std::vector<std::shared_ptr<Texture>> retired_;
    std::int64_t retiredFrame_ = -1;
};

// Sprites in level files: "sprites/demo/star" or
// {"path": "sprites/demo/star", "pixelsPerUnit": 100, "pivot": [0.5, 0.5]}.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<Sprite>& out, ReadContext& ctx);
    static void Copy(std::shared_ptr<Sprite>& dst, const std::shared_ptr<Sprite>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace eng
