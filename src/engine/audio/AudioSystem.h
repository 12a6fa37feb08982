#pragma once

#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"

namespace eng {

class AudioSource;
class Runtime;

// Opens the sound device (or runs silently without one) and moves every playing source's
// clock on at the start of each frame.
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

    bool deviceOpen() const { return deviceOpen_; }
    void PollEvents() override;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    void StartTracking(AudioSource& source);

  private:
    bool deviceOpen_ = false;
    float volume_ = 1.0f;
    bool paused_ = false;
    std::vector<Ref<AudioSource>> playing_;
};

}  // namespace eng
