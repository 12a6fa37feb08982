#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

void EnsureAudioTypes() {
    // Explicit rather than static registrars: a static library drops unreferenced objects.
    static const bool once =
        TypeRegistry::Register<AudioSource, Behaviour>("AudioSource", [](TypeBuilder<AudioSource>& type) {
            type.Field("clip", &AudioSource::clip)
                .Field("volume", &AudioSource::volume)
                .Range(NON_NEGATIVE_RANGE)
                .Field("loop", &AudioSource::loop)
                .Field("playOnAwake", &AudioSource::playOnAwake)
                .Method("Play", &AudioSource::Play)
                .Method("Stop", &AudioSource::Stop);
        });
    (void)once;
}

AudioSource::~AudioSource() {
    HaltChannel();
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on \"" + name() + "\" has no clip to play");
        return;
    }
    HaltChannel();
    AudioSystem& system = AudioSystem::Current();
    playing_ = true;
    elapsed_ = 0.0;
    length_ = clip->length();
    system.StartTracking(*this);
    // Before the device has been asked for, the sound starts when it opens: at the end of
    // this frame at the latest, a frame's time behind the clock at most.
    if (system.deviceAsked()) StartChannel(system);
}

void AudioSource::StartChannel(AudioSystem& system) {
    if (!clip || !system.deviceOpen()) return;
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return;
    const int channel = mixer::api().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0) {
        // Every channel busy: this one is not heard, but its clock still runs.
        Log::Debug("No free sound channel for " + clip->name());
        return;
    }
    channel_ = channel;
    channelChunk_ = chunk;
    mixer::api().Volume(channel_,
                        static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (system.paused()) mixer::api().Pause(channel_);
}

void AudioSource::Stop() {
    playing_ = false;
    elapsed_ = 0.0;
    HaltChannel();
}

bool AudioSource::isPlaying() const {
    return playing_ && (loop || elapsed_ < length_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (channel_ >= 0 && mixer::api().GetChunk(channel_) == channelChunk_) {
        mixer::api().Volume(channel_,
                            static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

bool AudioSource::Advance(double seconds) {
    if (!playing_) return false;
    elapsed_ += seconds;
    if (elapsed_ < length_) return true;
    if (loop && length_ > 0.0) {
        elapsed_ = std::fmod(elapsed_, length_);
        return true;
    }
    playing_ = false;
    elapsed_ = 0.0;
    channel_ = -1;  // the channel ends by itself
    channelChunk_ = nullptr;
    return false;
}

void AudioSource::HaltChannel() {
    if (channel_ < 0) return;
    // The channel may have been taken by another source since: halt it only if it still
    // plays our chunk.
    AudioSystem* system = AudioSystem::TryCurrent();
    if (system && system->deviceAsked() && system->deviceOpen() &&
        mixer::api().GetChunk(channel_) == channelChunk_ && mixer::api().Playing(channel_)) {
        mixer::api().HaltChannel(channel_);
    }
    channel_ = -1;
    channelChunk_ = nullptr;
}

}  // namespace eng
