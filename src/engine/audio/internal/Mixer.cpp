/*
 * Binds SDL_mixer's functions into one process-wide table and hands it out. Load runs Bind at most
 * once and keeps its outcome, so a failed search is not repeated and later calls get the stored
 * reason. api() gives access to the table only after a successful Load.
 */
#include "engine/audio/internal/Mixer.h"

#include <stdexcept>

#include "engine/platform/LateLibrary.h"

namespace eng::mixer {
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

bool Bind(Api& a, std::string&) {
    // Filled by position, so this list must keep the order of the fields in Api.
    a = Api{&Mix_OpenAudio,  &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_MasterVolume, &Mix_Volume,
            &Mix_LoadWAV_RW, &Mix_FreeChunk,  &Mix_PlayChannelTimed, &Mix_HaltChannel,  &Mix_Pause,
            &Mix_Resume,     &Mix_Playing,    &Mix_GetChunk};
    return true;
}

#else

bool Bind(Api& a, std::string& why) {
    // The library's file name as each system installs it (SDL2_mixer 2.x).
#if defined(_WIN32)
    void* library = LateLibrary::Open({"SDL2_mixer.dll"}, why);
#elif defined(__APPLE__)
    void* library = LateLibrary::Open({"libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib"}, why);
#else
    void* library = LateLibrary::Open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, why);
#endif
    using L = LateLibrary;
    // The chain stops at the first function that cannot be bound, and one missing function fails
    // the whole load.
    return library && L::Bind(library, "Mix_OpenAudio", a.OpenAudio, why) &&
           L::Bind(library, "Mix_CloseAudio", a.CloseAudio, why) &&
           L::Bind(library, "Mix_AllocateChannels", a.AllocateChannels, why) &&
           L::Bind(library, "Mix_MasterVolume", a.MasterVolume, why) &&
           L::Bind(library, "Mix_Volume", a.Volume, why) &&
           L::Bind(library, "Mix_LoadWAV_RW", a.LoadWAV_RW, why) &&
           L::Bind(library, "Mix_FreeChunk", a.FreeChunk, why) &&
           L::Bind(library, "Mix_PlayChannelTimed", a.PlayChannelTimed, why) &&
           L::Bind(library, "Mix_HaltChannel", a.HaltChannel, why) &&
           L::Bind(library, "Mix_Pause", a.Pause, why) && L::Bind(library, "Mix_Resume", a.Resume, why) &&
           L::Bind(library, "Mix_Playing", a.Playing, why) &&
           L::Bind(library, "Mix_GetChunk", a.GetChunk, why);
}

#endif

}  // namespace

bool Load(std::string& why) {
    State& s = S();
    if (!s.tried) {
        s.tried = true;
        // Bind fills a local table that is copied only when complete, so a failure halfway leaves
        // no partly filled table in the shared state.
        Api a{};
        s.loaded = Bind(a, s.why);
        if (s.loaded) s.api = a;
    }
    if (!s.loaded) why = s.why;
    return s.loaded;
}

const Api& api() {
    State& s = S();
    // Without this check a caller would call through a null function pointer.
    if (!s.loaded) throw std::logic_error("SDL_mixer used before it was loaded");
    return s.api;
}

}  // namespace eng::mixer
