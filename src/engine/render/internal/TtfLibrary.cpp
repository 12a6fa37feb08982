/*
 * Fills one table of SDL_ttf functions the first time Load is called and keeps the outcome for the
 * rest of the process. Under Emscripten Bind takes the addresses from the program itself;
 * elsewhere it opens a shared library and looks each function up by name. Load must have succeeded
 * before api() hands the table out, while loaded() reports the state without starting a load.
 */
#include "engine/render/internal/TtfLibrary.h"

#include <stdexcept>

#include "engine/platform/LateLibrary.h"

namespace eng::ttf {
namespace {

struct State {
    bool tried = false;
    bool loaded = false;
    std::string why;
    Api api{};
};

State& S() {
    static State s;
    return s;
}

#if defined(__EMSCRIPTEN__)

// The initialiser is positional, so its order must match the fields of Api. TTF_FontHeight,
// TTF_FontLineSkip and TTF_FontAscent share a signature, so swapping them would still compile.
bool Bind(Api& a, std::string&) {
    a = Api{&TTF_Init,
            &TTF_WasInit,
            &TTF_OpenFont,
            &TTF_CloseFont,
            &TTF_SetFontHinting,
            &TTF_FontHeight,
            &TTF_FontLineSkip,
            &TTF_FontAscent,
            &TTF_GlyphIsProvided32,
            &TTF_GetFontKerningSizeGlyphs32,
            &TTF_GlyphMetrics32,
            &TTF_RenderGlyph32_Blended};
    return true;
}

#else

bool Bind(Api& a, std::string& why) {
    // The library's file name as each system installs it (SDL2_ttf 2.x).
#if defined(_WIN32)
    void* library = LateLibrary::Open({"SDL2_ttf.dll"}, why);
#elif defined(__APPLE__)
    void* library = LateLibrary::Open({"libSDL2_ttf-2.0.0.dylib", "libSDL2_ttf.dylib"}, why);
#else
    void* library = LateLibrary::Open({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"}, why);
#endif
    using L = LateLibrary;
    // The chain stops at the first failure, so a null library is never searched.
    return library && L::Bind(library, "TTF_Init", a.Init, why) &&
           L::Bind(library, "TTF_WasInit", a.WasInit, why) &&
           L::Bind(library, "TTF_OpenFont", a.OpenFont, why) &&
           L::Bind(library, "TTF_CloseFont", a.CloseFont, why) &&
           L::Bind(library, "TTF_SetFontHinting", a.SetFontHinting, why) &&
           L::Bind(library, "TTF_FontHeight", a.FontHeight, why) &&
           L::Bind(library, "TTF_FontLineSkip", a.FontLineSkip, why) &&
           L::Bind(library, "TTF_FontAscent", a.FontAscent, why) &&
           L::Bind(library, "TTF_GlyphIsProvided32", a.GlyphIsProvided32, why) &&
           L::Bind(library, "TTF_GetFontKerningSizeGlyphs32", a.GetFontKerningSizeGlyphs32, why) &&
           L::Bind(library, "TTF_GlyphMetrics32", a.GlyphMetrics32, why) &&
           L::Bind(library, "TTF_RenderGlyph32_Blended", a.RenderGlyph32_Blended, why);
}

#endif

}  // namespace

bool Load(std::string& why) {
    State& s = S();
    if (!s.tried) {
        s.tried = true;
        // Bound into a local table first, so a partly filled one never reaches the shared state.
        Api a{};
        s.loaded = Bind(a, s.why);
        if (s.loaded) s.api = a;
    }
    // On success the caller's string is left untouched.
    if (!s.loaded) why = s.why;
    return s.loaded;
}

bool loaded() {
    return S().loaded;
}

const Api& api() {
    State& s = S();
    if (!s.loaded) throw std::logic_error("SDL_ttf used before it was loaded");
    return s.api;
}

}  // namespace eng::ttf
