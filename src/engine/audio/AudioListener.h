#pragma once

namespace eng {

// The global volume and pause of all sound (the mute button, the pause menu).
class AudioListener {
  public:
    static float volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
    static bool pause();
    // Paused sources keep their place and "is playing" stands still.
    static void SetPause(bool paused);
};

}  // namespace eng
