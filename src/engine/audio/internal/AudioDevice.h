#pragma once

namespace eng {

class AudioClip;

// The process's one SDL_mixer device, shared by every AudioSystem (a test may run a runtime
// inside another). Opening may fail (no sound card, SDL_AUDIODRIVER=dummy missing): the
// game then runs silently.
class AudioDevice {
  public:
    // True when the device is open after the call. The first failure is logged once.
    static bool Acquire();
    static void Release();
    static bool IsOpen();
    // Clips holding decoded samples; freed before the device closes.
    static void Track(AudioClip& clip);
    static void Untrack(AudioClip& clip);
};

}  // namespace eng
