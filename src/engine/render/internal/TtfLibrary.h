#pragma once

#include <SDL_ttf.h>

#include <string>

namespace eng::ttf {

// SDL_ttf's functions the engine calls. The library is loaded when the first font is
// opened rather than with the program: it and what it links (FreeType, HarfBuzz with GLib,
// Graphite and PCRE) are libraries a scene without text never needs, milliseconds the
// dynamic loader spends before main() on every start. In the browser, where SDL_ttf is
// linked into the program, the table points at it directly.
struct Api {
    decltype(&TTF_Init) Init;
    decltype(&TTF_WasInit) WasInit;
    decltype(&TTF_OpenFont) OpenFont;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_SetFontHinting) SetFontHinting;
    decltype(&TTF_FontHeight) FontHeight;
    decltype(&TTF_FontLineSkip) FontLineSkip;
    decltype(&TTF_FontAscent) FontAscent;
    decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32;
    decltype(&TTF_GetFontKerningSizeGlyphs32) GetFontKerningSizeGlyphs32;
    decltype(&TTF_GlyphMetrics32) GlyphMetrics32;
    decltype(&TTF_RenderGlyph32_Blended) RenderGlyph32_Blended;
};

// Loads the library once for the process. False, with the reason in `why`, when it (or one
// of the functions above) cannot be found; a later call answers the same.
bool Load(std::string& why);
bool loaded();
// The functions; only after Load returned true (every font exists after it did).
const Api& api();

}  // namespace eng::ttf
