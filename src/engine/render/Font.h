#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace eng {

class Texture;

// A TrueType/OpenType font at one pixel size, its glyphs rasterised once by SDL_ttf and
// kept in atlas textures (pages of 256 to 1024 pixels square, by size) so a whole text
// draws with one texture.
// Fonts are assets: "Andika-Regular" is assets/fonts/Andika-Regular.ttf (or .otf); the build
// copies them from Debian's fonts-sil-andika and fonts-mplus.
class Font {
  public:
    static constexpr const char* DEFAULT_FONT = "Andika-Regular";
    // Latin fonts carry no Japanese: glyphs missing from a font come from this one.
    static constexpr const char* FALLBACK_FONT = "Mplus1-Regular";
    static constexpr int MAX_ATLAS_SIZE = 1024;
    // Text grows and shrinks (tweens): fonts unused for this many frames beyond the
    // MAX_CACHED_SIZES most recent are closed by Trim.
    static constexpr std::size_t MAX_CACHED_SIZES = 16;
    static constexpr int MAX_PIXEL_SIZE = 512;

    // Opened once per name and size. AssetNotFoundError naming the missing font file and
    // the package that provides it; std::runtime_error when SDL_ttf cannot open it.
    static Font& Get(std::string_view name, int pixelSize);
    static void ClearCache();
    // Closes the least recently used fonts beyond MAX_CACHED_SIZES. Call between frames only:
    // glyphs handed out before stay valid until then. Returns how many were closed.
    static std::size_t Trim(std::int64_t currentFrame);

    struct Glyph {
        const Texture* texture = nullptr;  // null for glyphs with no pixels (space)
        SDL_Rect rect{};                   // in the atlas; the whole line height tall
        int advance = 0;
    };
    // Null when the font has no such character.
    const Glyph* GetGlyph(char32_t ch);
    bool HasGlyph(char32_t ch) const;
    int Kerning(char32_t previous, char32_t ch) const;

    const std::string& name() const { return name_; }
    int pixelSize() const { return pixelSize_; }
    int atlasSize() const { return atlasSize_; }
    int height() const { return height_; }
    int lineSkip() const { return lineSkip_; }
    int ascent() const { return ascent_; }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

  private:
    Font(std::string name, int pixelSize, _TTF_Font* font);
    bool Pack(int w, int h, SDL_Rect& out);

    std::string name_;
    int pixelSize_;
    _TTF_Font* font_;
    int height_ = 0;
    int lineSkip_ = 0;
    int ascent_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int atlasSize_ = MAX_ATLAS_SIZE;
    std::int64_t lastUsed_ = 0;
};

// Text laid out in pixels of the font's size: origin at the top-left of the first line,
// y down. Quads that share a texture are grouped for drawing.
struct TextLayout {
    struct Quad {
        const Texture* texture;
        SDL_FRect dst;
        SDL_FRect src;  // in texture pixels
    };
    std::vector<Quad> quads;
    float width = 0.0f;
    float height = 0.0f;
};

enum class TextAlignment { Left, Center, Right };

// Lays out UTF-8 text with `fontName`, falling back per glyph to Font::FALLBACK_FONT.
// Lines break at '\n'; `lineSpacing` scales the font's line skip.
TextLayout LayoutText(std::string_view utf8, std::string_view fontName, int pixelSize, float lineSpacing,
                      TextAlignment alignment);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace eng
