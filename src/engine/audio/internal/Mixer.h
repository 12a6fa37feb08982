#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng::mixer {

// SDL_mixer's functions the engine calls. The library is loaded when the sound device is
// first opened rather than with the program: it and the decoders it links (FluidSynth with
// GLib and JACK, libmodplug, FLAC, mpg123, Opus, Vorbis) are a fifth of the libraries the
// program would otherwise map and relocate before main(), about 7 ms of every start, and a
// run that never opens the device never pays for them. In the browser, where SDL_mixer is
// linked into the program, the table points at it directly.
struct Api {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_MasterVolume) MasterVolume;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GetChunk) GetChunk;
};

// Loads the library once for the process. False, with the reason in `why`, when it (or one
// of the functions above) cannot be found; a later call answers the same.
bool Load(std::string& why);
// The functions; only after Load returned true (every caller runs with the device open).
const Api& api();

}  // namespace eng::mixer
