/*
 * Turns UTF-8 text into textured quads, opening fonts and rasterising glyphs on demand. LayoutText
 * decodes the string, gets its font from a process-wide cache, then asks for one glyph per
 * character; the first request for a glyph draws it into an atlas page and later ones read the
 * stored record. Get stamps a font with the current frame each time it is asked for, and Trim uses
 * those stamps to choose which fonts to close. Closing a font destroys its glyph records, so glyph
 * pointers must not be kept across Trim or ClearCache.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/TtfLibrary.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

// Keyed by name and pixel size. The fonts sit behind unique_ptr, so a reference handed out by Get
// stays valid while other fonts are added, until its own entry is erased.
std::map<std::pair<std::string, int>, std::unique_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>, std::less<>> cache;
    return cache;
}

std::string PackageFor(std::string_view name) {
    if (name.rfind("Andika", 0) == 0) return "fonts-sil-andika";
    if (name.rfind("Mplus", 0) == 0) return "fonts-mplus";
    return "the package that provides it";
}

// Fonts may be used with no engine running (tools, tests of layout).
std::int64_t CurrentFrame() {
    // Without a runtime every font is stamped with frame 0.
    const Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->clock().frameCount : 0;
}

}  // namespace

Font::Font(std::string name, int pixelSize, _TTF_Font* font)
    : name_(std::move(name)), pixelSize_(pixelSize), font_(font) {
    height_ = ttf::api().FontHeight(font_);
    lineSkip_ = ttf::api().FontLineSkip(font_);
    ascent_ = ttf::api().FontAscent(font_);
    // About a hundred glyphs a page at any size.
    atlasSize_ = pixelSize <= 24 ? 256 : pixelSize <= 64 ? 512 : MAX_ATLAS_SIZE;
}

Font::~Font() {
    // The cache is a static, so it may be destroyed at exit after SDL_ttf has shut down; closing a
    // font then would touch a library that is gone.
    if (font_ && ttf::loaded() && ttf::api().WasInit()) ttf::api().CloseFont(font_);
}

Font& Font::Get(std::string_view name, int pixelSize) {
    // Clamped before the key is built, so out-of-range sizes share an entry: 0 is stored as 1, and
    // 600 as 512.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    auto key = std::make_pair(std::string(name), pixelSize);
    if (auto it = Cache().find(key); it != Cache().end()) {
        it->second->lastUsed_ = CurrentFrame();
        return *it->second;
    }

    std::optional<std::filesystem::path> file;
    // The .ttf file wins when both exist.
    for (const char* ext : {".ttf", ".otf"}) {
        if (!file) file = Resources::Find("fonts/" + std::string(name) + ext);
    }
    if (!file) {
        throw AssetNotFoundError("Font not found: fonts/" + std::string(name) +
                                     ".ttf (or .otf) in the asset folder " + Resources::AssetRoot().string() +
                                     "; install " + PackageFor(name) +
                                     " (scripts/install-deps) and build again so the build copies it there",
                                 "fonts/" + std::string(name) + ".ttf");
    }
    // The order matters: the library's functions must be loaded before they are called, and
    // SDL_ttf initialised before it opens a font.
    if (std::string why; !ttf::Load(why)) throw std::runtime_error("SDL_ttf: " + why);
    if (!ttf::api().WasInit() && ttf::api().Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf: ") + SDL_GetError());
    TTF_Font* opened = ttf::api().OpenFont(file->string().c_str(), pixelSize);
    if (!opened) throw std::runtime_error("Cannot open font " + file->string() + ": " + SDL_GetError());
    ttf::api().SetFontHinting(opened, TTF_HINTING_LIGHT);
    auto font = std::unique_ptr<Font>(new Font(std::string(name), pixelSize, opened));
    // Taken before the pointer moves into the map; the font itself stays where it is on the heap.
    Font& ref = *font;
    ref.lastUsed_ = CurrentFrame();
    Cache().emplace(std::move(key), std::move(font));
    return ref;
}

std::size_t Font::Trim(std::int64_t currentFrame) {
    auto& cache = Cache();
    if (cache.size() <= MAX_CACHED_SIZES) return 0;
    std::vector<std::int64_t> uses;
    for (const auto& [key, font] : cache)
        uses.push_back(font->lastUsed_);
    // Partial sort: puts the stamp of the 16th most recent font in its sorted place. With 18 fonts
    // last used in frames 1 to 18, keepFrom is 3 and the fonts of frames 1 and 2 are closed.
    std::nth_element(uses.begin(), uses.end() - MAX_CACHED_SIZES, uses.end());
    const std::int64_t keepFrom = *(uses.end() - MAX_CACHED_SIZES);
    std::size_t closed = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // Fonts that tie with keepFrom stay, so more than MAX_CACHED_SIZES can remain. The second
        // test spares fonts asked for in the current frame.
        if (it->second->lastUsed_ < keepFrom && it->second->lastUsed_ < currentFrame) {
            it = cache.erase(it);
            ++closed;
        } else {
            ++it;
        }
    }
    return closed;
}

void Font::ClearCache() {
    Cache().clear();
}

bool Font::HasGlyph(char32_t ch) const {
    return ttf::api().GlyphIsProvided32(font_, static_cast<Uint32>(ch)) != 0;
}

int Font::Kerning(char32_t previous, char32_t ch) const {
    return ttf::api().GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(previous),
                                                 static_cast<Uint32>(ch));
}

// Fills the last page in rows (shelves), left to right, each as tall as its tallest glyph. On a
// 256 page, glyphs 20 wide and 30 tall start at x 0, 21, 42 and so on to 231; the thirteenth would
// end past 256, so it opens a row at y 31. False when the glyph is larger than a whole page.
bool Font::Pack(int w, int h, SDL_Rect& out) {
    if (w > atlasSize_ || h > atlasSize_) return false;
    if (pages_.empty() || shelfX_ + w > atlasSize_) {
        shelfY_ += shelfHeight_ + (pages_.empty() ? 0 : 1);
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Earlier pages are not revisited, so the newest page is the one the returned rectangle refers
    // to.
    if (pages_.empty() || shelfY_ + h > atlasSize_) {
        pages_.push_back(
            Texture::Create(atlasSize_, atlasSize_,
                            name_ + "@" + std::to_string(pixelSize_) + "#" + std::to_string(pages_.size())));
        shelfX_ = 0;
        shelfY_ = 0;
        shelfHeight_ = 0;
    }
    out = {shelfX_, shelfY_, w, h};
    shelfX_ += w + 1;  // a pixel of gap: no bleeding between glyphs
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Font::Glyph* Font::GetGlyph(char32_t ch) {
    // Map nodes do not move, so the returned pointer survives later insertions.
    if (auto it = glyphs_.find(ch); it != glyphs_.end()) return &it->second;
    if (!HasGlyph(ch)) return nullptr;
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    ttf::api().GlyphMetrics32(font_, static_cast<Uint32>(ch), &minx, &maxx, &miny, &maxy, &advance);
    glyph.advance = advance;
    SDL_Surface* s =
        ttf::api().RenderGlyph32_Blended(font_, static_cast<Uint32>(ch), SDL_Color{255, 255, 255, 255});
    // A glyph with no ink takes no atlas space. It is still stored with its advance, as is one too
    // large for a page, so the pen moves on though nothing is drawn.
    if (s && s->w > 0 && s->h > 0 && maxx > minx) {
        SDL_Rect at;
        if (Pack(s->w, s->h, at)) {
            Texture& page = *pages_.back();
            // Copies colour and alpha as they are; blending would mix the glyph with what the page
            // holds.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, page.surface(), &at);
            page.MarkChanged();
            glyph.texture = &page;
            glyph.rect = at;
        }
    }
    if (s) SDL_FreeSurface(s);
    return &glyphs_.emplace(ch, glyph).first->second;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length, 0 for a byte that cannot start one. For C3 A9,
        // length 2 leaves 3 from the lead byte, and (3 << 6) | 0x29 gives U+00E9.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
            // sequence cut short after E2 82 yields two replacement characters.
            i += 1;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

TextLayout LayoutText(std::string_view utf8, std::string_view fontName, int pixelSize, float lineSpacing,
                      TextAlignment alignment) {
    Font& main = Font::Get(fontName, pixelSize);
    Font* fallback = nullptr;
    TextLayout layout;
    const std::u32string text = DecodeUtf8(utf8);
    const float lineHeight = static_cast<float>(main.lineSkip()) * lineSpacing;
    std::size_t lineStart = 0;
    float penX = 0.0f;
    float penY = 0.0f;
    char32_t previous = 0;
    const auto closeLine = [&] {
        const float shift = alignment == TextAlignment::Left     ? 0.0f
                            : alignment == TextAlignment::Center ? -penX * 0.5f
                                                                 : -penX;
        for (std::size_t q = lineStart; q < layout.quads.size(); ++q)
            layout.quads[q].dst.x += shift;
        layout.width = std::max(layout.width, penX);
        lineStart = layout.quads.size();
    };
    for (char32_t ch : text) {
        if (ch == U'\n') {
            closeLine();
            penX = 0.0f;
            penY += lineHeight;
            // No kerning across a line break.
            previous = 0;
            continue;
        }
        Font* font = &main;
        const Font::Glyph* glyph = main.GetGlyph(ch);
        if (!glyph && fontName != Font::FALLBACK_FONT) {
            // Opened only when a character is missing from the main font, so text the main font
            // covers does not need the fallback file.
            if (!fallback) fallback = &Font::Get(Font::FALLBACK_FONT, pixelSize);
            font = fallback;
            glyph = fallback->GetGlyph(ch);
        }
        // Neither font has the character: draw the main font's question mark, or skip the
        // character when that is missing too.
        if (!glyph) {
            font = &main;
            glyph = main.GetGlyph(U'?');
            if (!glyph) continue;
        }
        if (previous && font == &main) penX += static_cast<float>(main.Kerning(previous, ch));
        if (glyph->texture) {
            // Glyph images are a full line tall from the font's ascent: align the fonts' baselines.
            const float top = penY + static_cast<float>(main.ascent() - font->ascent());
            layout.quads.push_back(
                {glyph->texture,
                 {penX, top, static_cast<float>(glyph->rect.w), static_cast<float>(glyph->rect.h)},
                 {static_cast<float>(glyph->rect.x), static_cast<float>(glyph->rect.y),
                  static_cast<float>(glyph->rect.w), static_cast<float>(glyph->rect.h)}});
        }
        penX += static_cast<float>(glyph->advance);
        previous = ch;
    }
    closeLine();
    // The last line counts its full height rather than its line skip: two lines with a line height
    // of 30 and a font height of 28 give 58. Empty text is still one line tall.
    layout.height = penY + static_cast<float>(main.height());
    return layout;
}

}  // namespace eng
