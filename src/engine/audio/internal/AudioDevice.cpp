#include "engine/audio/internal/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/Mixer.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

struct State {
    int users = 0;
    bool open = false;  // also with no users: kept for the next one (Release)
    bool failureLogged = false;
    // The audio subsystem came up but no device opened on it. Probed once: the subsystem
    // stays up for the rest of the process, because shutting it down joins SDL's hot-plug
    // thread, which polls every 100 ms (a tenth of a second on every start without a sound
    // card), and asking again would fail the same way.
    bool noDevice = false;
    std::vector<AudioClip*> clips;
};

// Whether SDL_AUDIODRIVER (a driver name, or several separated by commas) no longer allows the
// driver the kept device runs on: a program, or a test, that asks for another driver gets it.
bool DriverNoLongerWanted() {
    const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
    const char* current = SDL_GetCurrentAudioDriver();
    if (!wanted || !*wanted || !current) return false;
    const std::string list = wanted;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), current) == 0) return false;
        start = end + 1;
    }
    return true;
}

void Close(State& s) {
    mixer::api().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

State& S() {
    static State s;
    return s;
}

// Enough for every effect of a busy level plus the music.
constexpr int MIXING_CHANNELS = 32;

}  // namespace

bool AudioDevice::Acquire() {
    State& s = S();
    ++s.users;
    if (s.users > 1 || s.noDevice) return s.open;
    if (s.open && !DriverNoLongerWanted()) return true;
    if (s.open) Close(s);
    if (std::string why; !mixer::Load(why)) {
        if (!s.failureLogged) Log::Warning("No audio (" + why + "): sounds play silently");
        s.failureLogged = true;
        s.noDevice = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!s.failureLogged)
            Log::Warning(std::string("No audio (") + SDL_GetError() + "): sounds play silently");
        s.failureLogged = true;
        return false;
    }
    // 44.1 kHz stereo; our 22.05 kHz mono effects are converted on load.
    if (mixer::api().OpenAudio(AudioDevice::FREQUENCY, AUDIO_S16SYS, AudioDevice::CHANNELS, 1024) != 0) {
        if (!s.failureLogged) {
            Log::Warning(std::string("The audio device could not be opened (") + SDL_GetError() +
                         "): sounds play silently");
        }
        s.failureLogged = true;
        s.noDevice = true;
        return false;
    }
    mixer::api().AllocateChannels(MIXING_CHANNELS);
    s.open = true;
    return true;
}

void AudioDevice::Release() {
    State& s = S();
    if (s.users == 0) return;
    if (--s.users > 0) return;
    if (!s.open) return;
    mixer::api().HaltChannel(-1);
    mixer::api().Resume(-1);
    // ReleaseChunk untracks: work on a copy.
    const std::vector<AudioClip*> clips = s.clips;
    for (AudioClip* clip : clips)
        clip->ReleaseChunk();
    s.clips.clear();
    mixer::api().MasterVolume(MIX_MAX_VOLUME);
    // The device stays open, silent, for the next user (the next runtime, a test after
    // another): closing it waits out the buffer being mixed and then twice its length for
    // the sound to drain (about 70 ms at 1024 samples), and the process's end closes it
    // without waiting.
}

bool AudioDevice::IsOpen() {
    return S().open;
}

bool AudioDevice::InUse() {
    return S().open && S().users > 0;
}

void AudioDevice::Track(AudioClip& clip) {
    S().clips.push_back(&clip);
}

void AudioDevice::Untrack(AudioClip& clip) {
    std::erase(S().clips, &clip);
}

}  // namespace eng
