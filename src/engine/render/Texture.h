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
    SDL_Surface* surface() const { return surface_; }
    // Call after writing into surface().
    void MarkChanged() { ++version_; }

  private:
    Texture(SDL_Surface* surface, std::string name);
    SDL_Surface* surface_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace eng
