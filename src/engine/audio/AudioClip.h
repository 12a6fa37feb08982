#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/CloneContext.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/ReadContext.h"

struct Mix_Chunk;

namespace eng {

// A sound asset: a WAV (PCM) or Ogg Vorbis file. Its length comes from the file itself, so
// it is known with no sound card; the samples are decoded for the device on first play.
class AudioClip {
  public:
    // By asset path without extension, the way data names sounds: "sounds/pop" reads
    // assets/sounds/pop.wav (or .ogg). Cached. AssetNotFoundError when missing,
    // std::runtime_error naming the file when it is not a sound we read.
    static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
    // Any file; std::runtime_error naming the file and the fault (and the header field at
    // fault). Only the header is read: a file outside the bounds below is refused before
    // SDL_mixer decodes it.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string name = {});

    // Sample rates in Hz: telephone quality to studio masters. SDL_mixer resamples a clip to
    // the device's rate on load, so a rate far below it multiplies the decoded size.
    static constexpr int MIN_FREQUENCY = 8000;
    static constexpr int MAX_FREQUENCY = 192000;
    static constexpr int MAX_CHANNELS = 8;  // 7.1 sound, SDL's own limit
    // The samples decoded for the device, in bytes: some six minutes of 44.1 kHz stereo
    // (our longest sound, the main theme, takes under 2 MB).
    static constexpr long long MAX_DECODED_BYTES = 64LL * 1024 * 1024;
    // The samples a WAV file holds, in bytes, read whole before they are decoded: a 192 kHz
    // 7.1 master of the longest decodable length fits.
    static constexpr long long MAX_WAV_DATA_BYTES = 512LL * 1024 * 1024;
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // Seconds.
    double length() const { return frames_ / static_cast<double>(frequency_); }
    long long samples() const { return frames_; }  // per channel
    int frequency() const { return frequency_; }   // Hz
    int channels() const { return channels_; }

    // The decoded samples for the open device (the current runtime's device is opened first
    // when it has not been asked for yet), or null (no device, or undecodable: logged once).
    // Owned by the clip; dropped when the last user releases the device.
    Mix_Chunk* Chunk();
    void ReleaseChunk();

  private:
    AudioClip() = default;
    std::string name_;
    std::filesystem::path file_;
    long long frames_ = 0;
    int frequency_ = 1;
    int channels_ = 1;
    bool wav_ = false;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
};

// A sound field in level data: the asset path as a string ("sounds/pop"), or null.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out, ReadContext& ctx);
    static void Copy(std::shared_ptr<AudioClip>& dst, const std::shared_ptr<AudioClip>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace eng
