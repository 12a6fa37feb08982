#pragma once

namespace eng {

class AudioClip;

// The process's one SDL_mixer device, shared by every AudioSystem (a test may run a runtime
// inside another). Opening may fail (no sound card, SDL_AUDIODRIVER=dummy missing): the
// game then runs silently.
class AudioDevice {
  public:
    // True when the device is open after the call. The first failure is logged once. When
    // the audio subsystem starts but no device opens, that answer holds for the process.
    static bool Acquire();
    // The last user's release halts every channel and frees every clip's samples, and keeps
    // the device open (silent) for the next Acquire, or for the process's end to close: a
    // close costs tens of milliseconds. A kept device is closed and opened again when
    // SDL_AUDIODRIVER no longer names its driver.
    static void Release();
    // Open, whether or not anyone uses it now.
    static bool IsOpen();
    // Open and acquired: clips decode samples only for a device in use.
    static bool InUse();
    // Clips holding decoded samples; freed before the device closes.
    static void Track(AudioClip& clip);
    static void Untrack(AudioClip& clip);

    // The format the device is opened in, which every clip is decoded to: 44.1 kHz stereo,
    // 16 bits a sample.
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr int BYTES_PER_FRAME = CHANNELS * 2;
};

}  // namespace eng
