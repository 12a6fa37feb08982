// Sound files whose header would have SDL_mixer decode without bound (a 39 KB WAV at 1 Hz
// resamples to a gigabyte) are refused from the header, naming the file and the field.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "WavWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioClip;

// The WAV header's sample rate field (bytes 24..27), set to `rate`.
std::string WithRate(std::string wav, std::uint32_t rate) {
    std::string field;
    audiotest::Put32(field, rate);
    return wav.replace(24, 4, field);
}

std::string WithChannels(std::string wav, std::uint16_t channels) {
    std::string field;
    audiotest::Put16(field, channels);
    return wav.replace(22, 2, field);
}

class BadSoundTest : public ::testing::Test {
  protected:
    BadSoundTest() : dir_(fs::temp_directory_path() / ("icefall-bad-sound-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~BadSoundTest() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(BadSoundTest, HeadersOutsideTheBoundsAreRefusedNamingTheFileAndTheField) {
    const std::string tone = audiotest::WavBytes(0.9);  // 39 KB at 22.05 kHz
    const struct {
        const char* file;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"onehertz.wav", WithRate(tone, 1), "sample rate 1 Hz is outside 8000 to 192000 Hz"},
        {"low.wav", WithRate(tone, 7999), "sample rate 7999 Hz"},
        {"high.wav", WithRate(tone, 192001), "sample rate 192001 Hz"},
        {"wrapped.wav", WithRate(tone, 0xFFFFFFFFu), "sample rate 4294967295 Hz"},
        {"channels.wav", WithChannels(tone, 9), "9 channels are more than 8"},
        // 400 s at 8 kHz: 6.4 MB of file, 70 MB once resampled to the device's 44.1 kHz stereo.
        {"long.wav", audiotest::WavBytes(400.0, 8000), "decoded size"},
        {"long.ogg", audiotest::OggBytes(8000, 1, 8000ULL * 3600 * 10), "decoded size"},
        {"onehertz.ogg", audiotest::OggBytes(1, 1, 100), "sample rate 1 Hz"},
        {"empty.wav", "", "is empty"},
        {"cut.wav", tone.substr(0, 30), "chunk is too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        audiotest::WriteFile(dir_ / c.file, c.bytes);
        try {
            AudioClip::FromFile(dir_ / c.file);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find((dir_ / c.file).string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST_F(BadSoundTest, TheEdgesOfTheBoundsStillPlay) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::AudioSystem::Of(runtime);
    for (const std::uint32_t rate : {8000u, 192000u}) {
        SCOPED_TRACE(rate);
        const fs::path file = dir_ / ("edge" + std::to_string(rate) + ".wav");
        audiotest::WriteFile(file, audiotest::WavBytes(0.25, static_cast<int>(rate)));
        auto clip = AudioClip::FromFile(file);
        EXPECT_EQ(clip->frequency(), static_cast<int>(rate));
        EXPECT_NEAR(clip->length(), 0.25, 1e-6);
        auto* source = eng::GameObject::Create("Speaker")->AddComponent<eng::AudioSource>();
        source->clip = clip;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
    }
}

// SDL's WAV reader allocates a chunk's declared size before reading it: a file of a few KB
// whose "data" (or "fmt ") chunk claims 4 GB asked for 4 GB. The device now decodes exactly
// the samples the file holds.
TEST_F(BadSoundTest, ChunksDeclaringMoreThanTheFileHoldsDecodeWhatItHolds) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::AudioSystem::Of(runtime);
    const std::string tone = audiotest::WavBytes(0.1);  // 2205 frames of 16-bit mono
    std::string field;
    audiotest::Put32(field, 0xF4FFFFFFu);
    std::string bigFmt = tone;
    bigFmt.replace(16, 4, field);  // "fmt " size: the chunk walk then finds no "data"
    audiotest::WriteFile(dir_ / "bigdata.wav", audiotest::WavBytes(0.1, 22050, 1, 0xF4FFFFFFu));
    auto clip = AudioClip::FromFile(dir_ / "bigdata.wav");
    EXPECT_EQ(clip->samples(), 2205);
    Mix_Chunk* chunk = clip->Chunk();
    ASSERT_NE(chunk, nullptr);
    // 2205 frames at 22.05 kHz are 4410 at the device's 44.1 kHz, 4 bytes each.
    EXPECT_NEAR(static_cast<double>(chunk->alen), 4410.0 * 4, 64.0);
    audiotest::WriteFile(dir_ / "bigfmt.wav", bigFmt);
    EXPECT_THROW(AudioClip::FromFile(dir_ / "bigfmt.wav"), std::runtime_error);
}

}  // namespace
