#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace eng {

class AudioSystem;

// Plays one clip at a time. "Is playing" follows the engine's clock, not the sound card: a
// 0.5 s clip plays for 0.5 s of frame time with or without a device. Sound is not slowed
// by timeScale (like any real sound); the listener's pause holds it.
class AudioSource : public Behaviour {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1, times the listener's volume
    bool loop = false;
    bool playOnAwake = false;

    ~AudioSource() override;

    // From the start of the clip; a source already playing starts over.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const { return elapsed_; }
    double clipLength() const { return clip ? clip->length() : 0.0; }
    void SetVolume(float v);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    // Frame time passed; false once a non-looping clip has run out.
    bool Advance(double seconds);
    // Puts the clip on a mixer channel (nothing without a device).
    void StartChannel(AudioSystem& system);
    void HaltChannel();

    bool playing_ = false;
    double elapsed_ = 0.0;
    double length_ = 0.0;
    int channel_ = -1;
    const void* channelChunk_ = nullptr;
};

// Registers AudioSource for scene files; call before loading scenes that use it.
void EnsureAudioTypes();

}  // namespace eng
