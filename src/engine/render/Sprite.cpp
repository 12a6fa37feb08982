/*
 * Turns image files and ready textures into sprites, and finds each sprite a texture when it is
 * drawn. Load resolves the path and settles the image's size, which is all that layout needs;
 * pixels are made later, by TextureFor or, for a PNG, also by InkBounds. Three maps are shared by
 * the whole process: finished sprites, parsed drawings and rasters. The first two own what they
 * hold, while the raster map only points at textures that the sprites own.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

// Drawings read (and checked) once per file, and their rasters by file and height while any
// sprite keeps them.
std::map<std::string, std::shared_ptr<const SvgImage>, std::less<>>& Drawings() {
    static std::map<std::string, std::shared_ptr<const SvgImage>, std::less<>> drawings;
    return drawings;
}

// An entry whose texture has gone keeps its key, and TextureFor fills it again when that size is
// next wanted.
std::map<std::pair<std::string, int>, std::weak_ptr<Texture>>& Rasters() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<Texture>> rasters;
    return rasters;
}

std::shared_ptr<const SvgImage> ReadDrawing(const std::filesystem::path& file) {
    const std::string key = file.string();
    auto& drawings = Drawings();
    if (auto it = drawings.find(key); it != drawings.end()) return it->second;
    // If the read throws, nothing is stored, so a later call tries the file again.
    auto svg = std::make_shared<const SvgImage>(SvgImage::Read(file));
    drawings.emplace(key, svg);
    return svg;
}

// The sprite's file: the path as given when it has an extension, else .svg then .png.
std::filesystem::path FindImage(std::string_view assetPath) {
    const std::filesystem::path given(assetPath);
    // Any dot inside the last part of the path counts as an extension: "hats/v1.5" is looked for
    // just as written, without .svg or .png added.
    if (given.has_extension()) {
        if (auto p = Resources::Find(assetPath)) return *p;
    } else {
        for (const char* ext : {".svg", ".png"}) {
            if (auto p = Resources::Find(std::string(assetPath) + ext)) return *p;
        }
    }
    throw AssetNotFoundError("Sprite not found: " + std::string(assetPath) +
                                 " (looked for .svg and .png under " + Resources::AssetRoot().string() + ")",
                             std::string(assetPath));
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Load(std::string_view assetPath, float pixelsPerUnit, Vector2 pivot) {
    // The negated comparison refuses NaN as well as zero and negative values.
    if (!(pixelsPerUnit > 0.0f)) {
        throw std::invalid_argument("Sprite " + std::string(assetPath) + ": pixelsPerUnit must be positive");
    }
    // The key holds the path as it was given, so "star" and "star.svg" make two sprites. They
    // still share one parsed drawing, because that is kept by the file found.
    const std::string key = std::string(assetPath) + "|" + std::to_string(pixelsPerUnit) + "|" +
                            std::to_string(pivot.x) + "," + std::to_string(pivot.y);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;

    const std::filesystem::path file = FindImage(assetPath);
    // The constructor is private and std::make_shared could not call it, so the object is made
    // with new inside this member.
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name_ = file.stem().string();
    sprite->path_ = std::string(assetPath);
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->pivot_ = pivot;
    if (file.extension() == ".svg") {
        sprite->svg_ = ReadDrawing(file);
        sprite->pixelSize_ = {static_cast<float>(sprite->svg_->width()),
                              static_cast<float>(sprite->svg_->height())};
    } else {
        // The header gives the size a level needs to lay the sprite out; the pixels wait
        // until it is drawn.
        const auto [w, h] = Texture::PngSize(file);
        sprite->pngFile_ = file.string();
        sprite->pixelSize_ = {static_cast<float>(w), static_cast<float>(h)};
    }
    // Stored only once it is complete: an exception from any step above leaves no half-filled
    // sprite in the cache.
    Cache().emplace(key, sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vector2 pivot,
                                       std::string name) {
    if (!texture) throw std::invalid_argument("Sprite::Create needs a texture");
    if (!(pixelsPerUnit > 0.0f))
        throw std::invalid_argument("Sprite " + name + ": pixelsPerUnit must be positive");
    std::shared_ptr<Sprite> sprite(new Sprite());
    // The name and size must be read from the texture before it is moved into the sprite below. A
    // sprite made here has an empty path and does not enter the cache.
    sprite->name_ = name.empty() ? texture->name() : std::move(name);
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->pivot_ = pivot;
    sprite->pixelSize_ = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture_ = std::move(texture);
    return sprite;
}

// Sprites already handed out stay usable, since their holders share ownership and each sprite
// keeps its own drawing and textures. Later loads read the files again and give new objects, so
// old and new sprites of one path then exist side by side.
void Sprite::ClearCache() {
    Cache().clear();
    Drawings().clear();
    Rasters().clear();
}

Bounds Sprite::bounds() const {
    const Vector2 size = worldSize();
    // The box is given as centre and half size. A 2 x 1 sprite with its pivot at (0, 0) has its
    // centre at (1, 0.5) and runs from (0, 0) to (2, 1); a pivot of (0.5, 0.5) puts the centre at
    // the origin.
    return {{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f},
            {0.5f * size.x, 0.5f * size.y, 0.0f}};
}

Bounds Sprite::InkBounds() {
    if (!ink_) ink_ = MeasureInk();
    return *ink_;
}

// Scans the decoded pixels for the smallest rectangle holding all that are opaque enough, then
// maps that rectangle, as fractions of the image, onto the sprite's box. Where there are no pixels
// to scan, the answer is the whole box.
Bounds Sprite::MeasureInk() {
    const Bounds whole = bounds();
    if (svg_ || !(pixelSize_.x > 0.0f) || !(pixelSize_.y > 0.0f)) return whole;
    // A PNG decoded here stays in texture_, so drawing it later does not decode it again.
    Texture& texture = texture_ ? *texture_ : DecodePng();
    SDL_Surface* surface = texture.surface();
    if (!surface || surface->w <= 0 || surface->h <= 0) return whole;
    // Nearly transparent pixels (soft edges, padding) do not count: about 8 % alpha.
    constexpr Uint8 kInk = 20;
    // The box starts inside out, so the first pixel that counts sets all four sides. If x1 is
    // still -1 after the scan, no pixel counted.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return whole;
    const auto* row = static_cast<const Uint8*>(surface->pixels);
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
        for (int x = 0; x < surface->w; ++x) {
            // The pixel's bytes as the surface stores them (SDL's own layout for its format).
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * bytes, static_cast<std::size_t>(std::min(bytes, 4)));
            Uint8 r = 0, g = 0, b = 0, a = 0;
            // SDL reports full alpha for a format without an alpha channel, so every pixel of such
            // an image counts.
            SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
            if (a < kInk) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const Vector3 lo = whole.min();
    const Vector3 size = whole.size();
    if (x1 < 0) return {{whole.center.x, whole.center.y, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // Image rows run down from the top; the sprite's y runs up.
    const float fx0 = static_cast<float>(x0) / static_cast<float>(surface->w);
    // The +1 takes the far edge of the last column: ink in columns 2 to 4 of an image 10 wide
    // covers 0.2 to 0.5 of its width.
    const float fx1 = static_cast<float>(x1 + 1) / static_cast<float>(surface->w);
    // The lowest inked row gives the lower edge: ink in rows 1 to 3 of an image 10 high covers 0.6
    // to 0.9 of its height, counted from the bottom.
    const float fy0 = 1.0f - static_cast<float>(y1 + 1) / static_cast<float>(surface->h);
    const float fy1 = 1.0f - static_cast<float>(y0) / static_cast<float>(surface->h);
    return Bounds::FromMinMax({lo.x + fx0 * size.x, lo.y + fy0 * size.y, 0.0f},
                              {lo.x + fx1 * size.x, lo.y + fy1 * size.y, 0.0f});
}

int Sprite::RasterHeightFor(float screenPixelHeight) {
    // Clamped before the conversion: a sprite scaled without bound asks for any height.
    const float wanted = std::min(std::max(1.0f, screenPixelHeight), static_cast<float>(MAX_RASTER_HEIGHT));
    const int h = static_cast<int>(std::ceil(wanted));
    if (h <= 16) return 16;
    // Round up to a step of 1/8 of the power of two below: at most 12.5 % oversized.
    int step = 1;
    // For a height of 100 the step grows to 8, as 8 * 16 is already above 100, and the result is
    // 104. A height of 300 has a step of 32 and gives 320. Nearby heights thus share one raster.
    while (step * 16 <= h)
        step *= 2;
    const int rounded = (h + step - 1) / step * step;
    return std::min(rounded, MAX_RASTER_HEIGHT);
}

Texture& Sprite::TextureFor(float screenPixelHeight) {
    if (texture_) return *texture_;
    if (!svg_) return DecodePng();
    const std::int64_t frame = Time::frameCount();
    if (!retired_.empty() && frame != retiredFrame_) retired_.clear();
    const int height = RasterHeightFor(screenPixelHeight);
    if (auto it = rasters_.find(height); it != rasters_.end()) return *it->second;
    // Keep a few sizes: a sprite tweened between two sizes must not rasterise every frame.
    constexpr std::size_t kKeep = 4;
    if (rasters_.size() >= kKeep) {
        // The map is ordered by height, so the size given up is the smallest one held, not the
        // oldest. With 32, 64, 128 and 256 held, a request for 72 drops 32.
        retired_.push_back(std::move(rasters_.begin()->second));
        // One frame number is enough for the whole list, because textures retired on an earlier
        // frame were released at the top of this call.
        retiredFrame_ = frame;
        rasters_.erase(rasters_.begin());
    }
    // A new key gets an empty weak pointer here, so a size never made and one whose texture has
    // gone both reach the null check below. When another sprite of the same file still holds this
    // size, its texture is shared instead.
    auto& shared = Rasters()[{svg_->file(), height}];
    std::shared_ptr<Texture> texture = shared.lock();
    if (!texture) {
        texture = Texture::FromSurface(svg_->Rasterise(height), path_ + "@" + std::to_string(height));
        shared = texture;
    }
    return *rasters_.emplace(height, std::move(texture)).first->second;
}

Texture& Sprite::DecodePng() {
    const int w = static_cast<int>(pixelSize_.x);
    const int h = static_cast<int>(pixelSize_.y);
    try {
        texture_ = Texture::Load(pngFile_);
        // Levels are laid out with the size from the header, so pixels of another size cannot be
        // used. The exception is caught just below, and the image is then handled like one that
        // fails to load.
        if (texture_->width() != w || texture_->height() != h) {
            throw std::runtime_error("Image " + pngFile_ + " decodes to " +
                                     std::to_string(texture_->width()) + " x " +
                                     std::to_string(texture_->height()) + " pixels, its header says " +
                                     std::to_string(w) + " x " + std::to_string(h));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Sprite ") + path_ + ": " + e.what());
        // The replacement has the header's size, so the layout does not change. With texture_ now
        // set, TextureFor returns it at once, and the file is not tried again, nor the error
        // repeated, for this sprite.
        texture_ = Texture::Create(w, h, pngFile_);
    }
    return *texture_;
}

void FieldTraits<std::shared_ptr<Sprite>>::Read(const nlohmann::json& value, std::shared_ptr<Sprite>& out,
                                                ReadContext& ctx) {
    // Cleared before anything is checked, so null means no sprite and a failed read does not leave
    // the previous one in place.
    out.reset();
    if (value.is_null()) return;
    std::string path;
    // These defaults serve the plain string form and any field that the object form leaves out.
    float ppu = Sprite::DEFAULT_PIXELS_PER_UNIT;
    Vector2 pivot{0.5f, 0.5f};
    if (value.is_string()) {
        path = value.get<std::string>();
    } else if (value.is_object()) {
        for (const auto& [key, v] : value.items()) {
            PathScope at(ctx, key);
            if (key == "path") {
                FieldTraits<std::string>::Read(v, path, ctx);
            } else if (key == "pixelsPerUnit") {
                FieldTraits<float>::Read(v, ppu, ctx);
                if (!(ppu > 0.0f)) ctx.Fail("pixelsPerUnit must be positive");
            } else if (key == "pivot") {
                FieldTraits<Vector2>::Read(v, pivot, ctx);
            } else {
                ctx.Fail("unknown sprite field (one of: path, pixelsPerUnit, pivot)");
            }
        }
        if (path.empty()) ctx.Fail("a sprite needs a \"path\"");
    } else {
        ctx.Fail(std::string("expected a sprite path or {\"path\": ...}, got ") + JsonKindName(value));
    }
    // Whatever Load throws, such as a missing file or an unreadable drawing, is passed on as a
    // failure of this read, with its message kept.
    try {
        out = Sprite::Load(path, ppu, pivot);
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace eng
