#pragma once

#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"

namespace eng {

class AudioSource;
class Runtime;

// Opens the sound device (or runs silently without one) and moves every playing source's
// clock on at the start of each frame. The device is opened at the end of the first frame
// (or when deviceOpen() is first asked): probing the system's sound (a sound server, the ALSA
// configuration, SDL_mixer's decoders) costs milliseconds the first frame need not wait for.
// Sounds played before then start when it opens.
class AudioSystem : public ISubsystem {
  public:
    AudioSystem();
    ~AudioSystem() override;

    // This runtime's audio system, installed on it when missing.
    static AudioSystem& Of(Runtime& runtime);
    // Of the current runtime; std::logic_error when there is none.
    static AudioSystem& Current();
    // Null when the current runtime has none (or there is no runtime).
    static AudioSystem* TryCurrent();

    // Whether sounds are heard: the device is opened on the first call (a failure is logged
    // once, and the game plays silently), and the sounds already playing start on it.
    bool deviceOpen() { return OpenDevice(); }
    // Whether the device has been asked for: by deviceOpen(), by a clip's samples being
    // asked for (AudioClip::Chunk), or at the end of the first frame.
    bool deviceAsked() const { return deviceAsked_; }
    bool OpenDevice();
    void PollEvents() override;
    void EndOfFrame() override;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    void StartTracking(AudioSource& source);

  private:
    bool deviceAsked_ = false;
    bool deviceOpen_ = false;
    float volume_ = 1.0f;
    bool paused_ = false;
    std::vector<Ref<AudioSource>> playing_;
};

}  // namespace eng
