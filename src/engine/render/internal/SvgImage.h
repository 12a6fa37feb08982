#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace eng {

// An SVG drawing kept as text so it can be rasterised again at whatever pixel size the
// screen needs (SDL_image's IMG_LoadSizedSVG_RW).
class SvgImage {
  public:
    // Our drawings are flat shapes of a few dozen segments in under 2 KB. A drawing's
    // rasterising cost grows with its segments times their reach (2000 tangled curves take
    // about half a second at the largest raster size), so larger files are refused before
    // SDL_image parses them.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_PATH_SEGMENTS = 2000;
    // The drawing's own size in pixels (ours are at most 400): SDL_image draws it at that
    // size to report it.
    static constexpr int MAX_SIDE = 2048;
    // The longest side, in pixels, of the thumbnail drawn to check that SDL_image reads a
    // drawing's shape as we do.
    static constexpr double CHECK_SIDE = 64.0;
    // No raster is wider than this, whatever height a long thin drawing is asked for.
    static constexpr double MAX_RASTER_SIDE = 4096.0;

    // std::runtime_error naming the file when it cannot be read or parsed: empty,
    // truncated (no closing </svg>), without a size, or beyond the bounds above.
    static SvgImage Read(const std::filesystem::path& file);
    // The drawing's own size in pixels (its width/height or viewBox).
    int width() const { return width_; }
    int height() const { return height_; }
    // A new RGBA surface `pixelHeight` tall (at least 1 pixel), width keeping the aspect.
    SDL_Surface* Rasterise(int pixelHeight) const;
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::string text_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace eng
