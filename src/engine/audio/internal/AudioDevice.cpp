#include "engine/audio/internal/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

struct State {
    int users = 0;
    bool open = false;
    bool failureLogged = false;
    // The audio subsystem came up but no device opened on it. Probed once: the subsystem
    // stays up for the rest of the process, because shutting it down joins SDL's hot-plug
    // thread, which polls every 100 ms (a tenth of a second on every start without a sound
    // card), and asking again would fail the same way.
    bool noDevice = false;
    std::vector<AudioClip*> clips;
};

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!s.failureLogged)
            Log::Warning(std::string("No audio (") + SDL_GetError() + "): sounds play silently");
        s.failureLogged = true;
        return false;
    }
    // 44.1 kHz stereo; our 22.05 kHz mono effects are converted on load.
    if (Mix_OpenAudio(AudioDevice::FREQUENCY, AUDIO_S16SYS, AudioDevice::CHANNELS, 1024) != 0) {
        if (!s.failureLogged) {
            Log::Warning(std::string("The audio device could not be opened (") + Mix_GetError() +
                         "): sounds play silently");
        }
        s.failureLogged = true;
        s.noDevice = true;
        return false;
    }
    Mix_AllocateChannels(MIXING_CHANNELS);
    s.open = true;
    return true;
}

void AudioDevice::Release() {
    State& s = S();
    if (s.users == 0) return;
    if (--s.users > 0) return;
    if (!s.open) return;
    Mix_HaltChannel(-1);
    // ReleaseChunk untracks: work on a copy.
    const std::vector<AudioClip*> clips = s.clips;
    for (AudioClip* clip : clips)
        clip->ReleaseChunk();
    s.clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool AudioDevice::IsOpen() {
    return S().open;
}

void AudioDevice::Track(AudioClip& clip) {
    S().clips.push_back(&clip);
}

void AudioDevice::Untrack(AudioClip& clip) {
    std::erase(S().clips, &clip);
}

}  // namespace eng
