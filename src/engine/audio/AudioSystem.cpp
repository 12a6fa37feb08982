/*
 * Keeps the clocks of the playing sources and the global volume and pause, with or without a
 * device. A source's Play puts it in playing_; PollEvents advances it and drops it once it is
 * stopped, finished or destroyed. Volume and pause set before the device opens are stored, and
 * OpenDevice applies them before it gives waiting sources their channels.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/AudioDevice.h"
#include "engine/audio/internal/Mixer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace eng {

AudioSystem::AudioSystem() {
    EnsureAudioTypes();
}

AudioSystem::~AudioSystem() {
    if (deviceAsked_) AudioDevice::Release();
}

bool AudioSystem::OpenDevice() {
    if (deviceAsked_) return deviceOpen_;
    // Set before the attempt, so a failure is not retried, and StartChannel's call to deviceOpen()
    // below returns at once instead of opening again.
    deviceAsked_ = true;
    deviceOpen_ = AudioDevice::Acquire();
    if (!deviceOpen_) return false;
    mixer::api().MasterVolume(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
    if (paused_) mixer::api().Pause(-1);
    // Sounds played before the device was asked for start now, from their beginning.
    for (Ref<AudioSource>& ref : playing_) {
        AudioSource* source = ref.get();
        // A source that already has a channel is skipped, or it would be heard twice.
        if (source && source->isPlaying() && source->channel_ < 0) source->StartChannel(*this);
    }
    return true;
}

void AudioSystem::EndOfFrame() {
    if (!deviceAsked_) OpenDevice();
}

AudioSystem& AudioSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.GetSubsystem<AudioSystem>()) return *system;
    return runtime.AddSubsystem(std::make_unique<AudioSystem>());
}

AudioSystem& AudioSystem::Current() {
    return Of(Runtime::Current());
}

AudioSystem* AudioSystem::TryCurrent() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::PollEvents() {
    if (paused_) return;
    const double seconds = Time::unscaledDeltaTime();
    // Stop leaves the source listed; Advance then returns false and it is removed here.
    std::erase_if(playing_, [seconds](Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        return !source || !source->Advance(seconds);
    });
}

void AudioSystem::SetVolume(float volume) {
    // clamp would let NaN through, and lround has no defined result for it.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (deviceOpen_) mixer::api().MasterVolume(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!deviceOpen_) return;
    if (paused) {
        mixer::api().Pause(-1);
    } else {
        mixer::api().Resume(-1);
    }
}

void AudioSystem::StartTracking(AudioSource& source) {
    for (const Ref<AudioSource>& r : playing_) {
        // A source that starts over is still listed; a second entry would advance it twice a
        // frame, ending a 0.5 s clip after 0.25 s.
        if (r.get() == &source) return;
    }
    playing_.emplace_back(&source);
}

float AudioListener::volume() {
    return AudioSystem::Current().volume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetVolume(volume);
}
bool AudioListener::pause() {
    return AudioSystem::Current().paused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::Current().SetPaused(paused);
}

}  // namespace eng
