#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

struct SDL_Surface;

namespace eng {

// Pixels in memory (RGBA, 32 bits a pixel) that the renderer uploads on first use and
// again whenever `version()` changes (glyph atlases grow). Always held by shared_ptr: the
// renderer keeps a weak handle to know when its GPU copy can go.
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    // Takes ownership of `surface` (converted to RGBA32 when it is not).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    // A blank (transparent) texture.
    static std::shared_ptr<Texture> Create(int width, int height, std::string name);
    // PNG or SVG at its own size; SVG rasterised at `svgHeight` pixels when given (width
    // follows the drawing's aspect). Decoded once per file and size for the run (again when
    // the file changes on disk), and shared: write into such a texture only through a copy.
    // std::runtime_error naming the file when unreadable.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, int svgHeight = 0);
    // As Load (and sharing its cache), but the pixels are decoded when first asked for
    // (surface(), width(), height(): the first frame that draws with it), so a texture nothing
    // draws costs no decoding. The file is checked now: std::runtime_error naming it when it
    // is not a PNG with a size in range or not a drawing SvgImage reads. Pixels that still
    // cannot be decoded later are logged as an error naming the file, and the texture is
    // transparent (at the PNG header's size).
    static std::shared_ptr<Texture> LoadDeferred(const std::filesystem::path& file, int svgHeight = 0);
    static void ClearCache();
    // A PNG's size in pixels from its header, without decoding it. std::runtime_error naming
    // the file when it is not a PNG or its size is outside 1..MAX_PNG_SIDE.
    static std::pair<int, int> PngSize(const std::filesystem::path& file);
    static constexpr int MAX_PNG_SIDE = 8192;

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const;
    int height() const;
    const std::string& name() const { return name_; }
    // Unique for the run; never reused.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    SDL_Surface* surface() const;
    // False while a deferred texture's pixels wait to be decoded.
    bool decoded() const { return pending_ == nullptr; }
    // Call after writing into surface().
    void MarkChanged() { ++version_; }

  private:
    struct Pending;
    Texture(SDL_Surface* surface, std::string name);
    Texture(std::unique_ptr<Pending> pending, std::string name);
    // Decodes a deferred texture's pixels; std::runtime_error when they cannot be.
    void DecodeNow() const;
    // DecodeNow, with a failure logged and replaced by transparent pixels.
    void DecodeOrBlank() const;
    mutable SDL_Surface* surface_;
    mutable std::unique_ptr<Pending> pending_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace eng
