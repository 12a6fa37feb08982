/*
 * Plays short generated sounds through the audio classes and checks playback state frame by frame,
 * then covers header parsing, loading from scene data and the lifetime of the sound device. The
 * fixture steps a virtual clock by a fixed amount, so the end of a sound can be predicted as a
 * number of frames. Tests outside the fixture create a Runtime of their own where they need one.
 * The driver variable, the log echo and the open device belong to the whole process, so tests set
 * the driver before the device is asked for and turn the echo back on when done.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "WavWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/AudioDevice.h"
#include "engine/audio/internal/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneBuilder.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioClip;
using eng::AudioSource;

class TempDir {
  public:
    TempDir() {
        // The process id keeps parallel test runs apart, and the counter keeps directories within
        // one process apart.
        path_ = fs::temp_directory_path() /
                ("icefall-audio-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    static inline int next_ = 0;
    fs::path path_;
};

// Frames of 1/8 s on the virtual clock, on SDL's dummy sound driver: a real device, no sound
// card needed, and nothing heard when a developer runs the tests.
class AudioTest : public ::testing::Test {
  protected:
    // The members, runtime included, are already constructed when this body runs. Setting the
    // driver here is still in time, because the device is not asked for until the first frame ends
    // or a test queries deviceOpen().
    AudioTest() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::Log::SetEcho(false);
        // 0.125 is exact in binary, so sums of frames can be compared with EXPECT_DOUBLE_EQ
        // without rounding error.
        runtime.UseVirtualClock(0.125);
    }
    ~AudioTest() override { eng::Log::SetEcho(true); }

    // Calls with the same name write the same path, the later bytes replacing the earlier ones.
    // Pass a name when a test needs separate files.
    std::shared_ptr<AudioClip> Clip(double seconds, const std::string& name = "clip") {
        const fs::path file = dir.path() / (name + ".wav");
        audiotest::WriteFile(file, audiotest::WavBytes(seconds));
        return AudioClip::FromFile(file);
    }
    // The component belongs to its game object, so the returned pointer must not be deleted, nor
    // used once that object is destroyed. A null clip is accepted.
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* source = eng::GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
    // How many frames the source reports playing after Play, at most `limit`.
    int FramesPlaying(AudioSource& source, int limit = 100) {
        int frames = 0;
        // The state is read before each frame, so a source that is already silent gives 0. The
        // limit ends the loop for a source that never stops, such as a looping one.
        while (source.isPlaying() && frames < limit) {
            runtime.RunFrame();
            ++frames;
        }
        return frames;
    }

    // Members are destroyed in reverse order: the runtime goes first, while the log capture and
    // the sound files still exist.
    TempDir dir;
    eng::LogCapture log;
    eng::Runtime runtime;
};

TEST_F(AudioTest, AHalfSecondClipPlaysForHalfASecondOfFrameTime) {
    AudioSource* source = Source(Clip(0.5));
    EXPECT_DOUBLE_EQ(source->clipLength(), 0.5);
    source->Play();
    // No frame has run yet, so it is this query that makes the system ask for the device.
    EXPECT_TRUE(eng::AudioSystem::Current().deviceOpen()) << "the dummy driver opens a device";
    EXPECT_TRUE(source->isPlaying());
    // Three frames make 0.375 s of the 0.5 s clip. The fourth reaches 0.5 s and ends it.
    runtime.RunFrames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.375);
    runtime.RunFrame();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning), 0);
}

// The first frame does not wait for the sound system: the device is asked for at its end,
// and what was played before (a level's sounds start as it loads) starts on it then.
TEST_F(AudioTest, TheDeviceOpensAtTheEndOfTheFirstFrameAndStartsWhatAlreadyPlays) {
    eng::AudioSystem& system = eng::AudioSystem::Current();
    AudioSource* looping = Source(Clip(0.5, "loop"));
    looping->loop = true;
    looping->Play();
    AudioSource* stopped = Source(Clip(0.5, "stopped"));
    stopped->Play();
    stopped->Stop();
    // deviceAsked() only observes. Calling deviceOpen() here would open the device early and
    // defeat the test.
    EXPECT_FALSE(system.deviceAsked());
    EXPECT_TRUE(looping->isPlaying()) << "its clock runs before the device opens";
    runtime.RunFrame();
    ASSERT_TRUE(system.deviceAsked());
    ASSERT_TRUE(system.deviceOpen());
    // Channel -1 asks SDL_mixer for the number of channels playing, over all of them.
    EXPECT_EQ(eng::mixer::api().Playing(-1), 1)
        << "the looping sound is on a channel, the stopped one is not";
    AudioSource* later = Source(Clip(0.5, "later"));
    later->Play();
    EXPECT_EQ(eng::mixer::api().Playing(-1), 2) << "once the device is open a sound starts at once";
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning), 0);
}

TEST_F(AudioTest, LoopsUntilStoppedAndPlayStartsOver) {
    AudioSource* source = Source(Clip(0.5));
    source->loop = true;
    source->Play();
    // Nine frames are 1.125 s: two full passes of 0.5 s and 0.125 s into the third.
    runtime.RunFrames(9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.125);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->loop = false;
    source->Play();
    runtime.RunFrame();
    source->Play();  // again before it ends: the full length from now
    // A full 0.5 s is four frames. Had the second Play been ignored, only three would be left.
    EXPECT_EQ(FramesPlaying(*source), 4);
}

TEST_F(AudioTest, ListenerPauseHoldsTheClockAndTimeScaleDoesNot) {
    AudioSource* source = Source(Clip(0.5));
    source->Play();
    runtime.RunFrame();
    eng::AudioListener::SetPause(true);
    // Ten frames are 1.25 s, more than the whole clip, so a clock that ran on during the pause
    // would have ended the sound.
    runtime.RunFrames(10);
    EXPECT_DOUBLE_EQ(source->time(), 0.125);
    eng::AudioListener::SetPause(false);
    eng::Time::SetTimeScale(0.0f);
    // 0.375 s remain after the one frame before the pause, which is three frames even though game
    // time stands still.
    EXPECT_EQ(FramesPlaying(*source), 3);
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndZeroMutes) {
    eng::AudioListener::SetVolume(0.0f);
    EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
    eng::AudioListener::SetVolume(3.0f);
    EXPECT_EQ(eng::AudioListener::volume(), 1.0f);
    eng::AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
}

TEST_F(AudioTest, DisablingOrDestroyingTheObjectStopsItsSound) {
    AudioSource* a = Source(Clip(2.0));
    AudioSource* b = Source(Clip(2.0));
    a->Play();
    b->Play();
    // The sound has to stop within this call, as no frame runs before the check.
    a->gameObject().SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    eng::Object::Destroy(&b->gameObject());
    // Gives the destruction time to take effect. From here b may dangle, so the test looks only at
    // the log and not at the source.
    runtime.RunFrames(2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(AudioTest, PlayWithoutAClipWarnsAndDoesNothing) {
    AudioSource* source = Source(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "has no clip"), 1);
}

TEST(AudioWithoutDeviceTest, EverythingWorksSilentlyAndFollowsTheClock) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer from getenv. After that, before
    // serves only to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::Log::SetEcho(false);
    {
        // The inner scope ends the runtime before the driver variable is restored, so nothing in
        // it can see the restored value.
        TempDir dir;
        eng::LogCapture log;
        eng::Runtime runtime;
        runtime.UseVirtualClock(0.125);
        audiotest::WriteFile(dir.path() / "tap.wav", audiotest::WavBytes(0.5));
        auto* source = eng::GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::FromFile(dir.path() / "tap.wav");
        source->Play();
        // The query attempts the open, which fails on the unknown driver and logs the warning
        // counted next.
        EXPECT_FALSE(eng::AudioSystem::Current().deviceOpen());
        EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "play silently"), 1);
        // The same four-frame timing as with a device: playback time comes from the frame clock
        // and not from the sound hardware.
        runtime.RunFrames(3);
        EXPECT_TRUE(source->isPlaying());
        runtime.RunFrame();
        EXPECT_FALSE(source->isPlaying());
        eng::AudioListener::SetVolume(0.0f);
        eng::AudioListener::SetPause(true);
        EXPECT_TRUE(eng::AudioListener::pause());
    }
    eng::Log::SetEcho(true);
    if (before) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

TEST(AudioClipTest, LengthComesFromTheFileHeader) {
    TempDir dir;
    audiotest::WriteFile(dir.path() / "stereo.wav", audiotest::WavBytes(0.75, 44100, 2));
    auto stereo = AudioClip::FromFile(dir.path() / "stereo.wav");
    EXPECT_DOUBLE_EQ(stereo->length(), 0.75);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frequency(), 44100);
    EXPECT_EQ(stereo->name(), "stereo");

    // A file cut short plays what it holds.
    std::string cut = audiotest::WavBytes(1.0);
    // 44 bytes of header, then 22050 bytes, which are 11025 two-byte samples at 22050 Hz. The
    // header still declares a full second, so the length must come from the bytes present.
    cut.resize(44 + 22050);  // half a second of 16-bit mono
    audiotest::WriteFile(dir.path() / "cut.wav", cut);
    EXPECT_NEAR(AudioClip::FromFile(dir.path() / "cut.wav")->length(), 0.5, 1e-9);

    // 132300 frames at 44100 Hz give 3 s.
    audiotest::WriteFile(dir.path() / "theme.ogg", audiotest::OggBytes(44100, 2, 44100 * 3));
    auto ogg = AudioClip::FromFile(dir.path() / "theme.ogg");
    EXPECT_DOUBLE_EQ(ogg->length(), 3.0);
    EXPECT_EQ(ogg->channels(), 2);
}

TEST(AudioClipTest, FilesThatAreNotSoundsAreErrorsNamingTheFileAndTheFault) {
    TempDir dir;
    std::string noData = audiotest::WavBytes(0.1);
    // The RIFF header takes 12 bytes and the "fmt " chunk 24, so the cut falls just before the
    // "data" chunk.
    noData.resize(36);
    std::string float64 = audiotest::WavBytes(0.1);
    // Byte 20 is the low byte of the format tag, which is 1 for PCM.
    float64[20] = 2;  // ADPCM
    const struct {
        const char* file;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"text.wav", "hello, not a sound", "neither a WAV nor an Ogg Vorbis file"},
        {"nodata.wav", noData, "no \"data\" chunk"},
        {"adpcm.wav", float64, "is not PCM"},
        {"opus.ogg", audiotest::OggPage(0, "OpusHead........"), "not a Vorbis identification header"},
        {"empty.wav", "", "neither a WAV"},
    };
    for (const auto& c : cases) {
        audiotest::WriteFile(dir.path() / c.file, c.bytes);
        try {
            AudioClip::FromFile(dir.path() / c.file);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AudioClip::FromFile(dir.path() / "missing.wav"), std::runtime_error);
}

TEST(AudioClipTest, SoundFieldsReadAnAssetPathAndNameTheFieldWhenWrong) {
    eng::ReadContext ctx("scenes/Level1.json");
    std::shared_ptr<AudioClip> clip;
    eng::FieldTraits<std::shared_ptr<AudioClip>>::Read(nlohmann::json("sounds/pop"), clip, ctx);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "pop");
    // Comparing shared pointers compares addresses, so this proves that both routes return the
    // same clip object and not two equal ones.
    EXPECT_EQ(AudioClip::Load("sounds/pop"), clip);  // cached, shared
    // A JSON null is a valid value and clears a clip that was set before.
    eng::FieldTraits<std::shared_ptr<AudioClip>>::Read(nlohmann::json(nullptr), clip, ctx);
    EXPECT_FALSE(clip);

    // Adds "clip" to the path of the context while in scope, which is how the errors below come to
    // name the field.
    eng::PathScope at(ctx, "clip");
    // One value has the right type but names no sound, the other has the wrong type. Both must be
    // reported as scene errors.
    for (const nlohmann::json& bad : {nlohmann::json("sounds/no_such_sound"), nlohmann::json(3)}) {
        try {
            eng::FieldTraits<std::shared_ptr<AudioClip>>::Read(bad, clip, ctx);
            ADD_FAILURE() << bad.dump() << " was accepted";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "scenes/Level1.json");
            EXPECT_NE(e.jsonPath().find("clip"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioSourceDataTest, LevelDataSetsTheSourceAndABadSoundNamesTheField) {
    eng::Runtime runtime;
    eng::EnsureAudioTypes();
    auto built = eng::SceneBuilder::BuildSceneFromText(R"({"objects": [{"id": 1, "name": "GlobalAudioSource",
        "components": [{"type": "AudioSource", "clip": "sounds/chime", "volume": 0.5, "loop": true}]}]})",
                                                       "scenes/Sounds.json");
    ASSERT_EQ(built.objects.size(), 1u);
    auto* source = built.objects[0]->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "chime");
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->loop);
    // The data leaves this field out, so the default of false has to survive the load.
    EXPECT_FALSE(source->playOnAwake);

    try {
        eng::SceneBuilder::BuildSceneFromText(R"({"objects": [{"id": 1, "name": "speaker",
            "components": [{"type": "AudioSource", "clip": "sounds/roar"}]}]})",
                                              "scenes/Sounds.json");
        ADD_FAILURE() << "a missing sound was accepted";
    } catch (const eng::SceneLoadError& e) {
        EXPECT_EQ(e.file(), "scenes/Sounds.json");
        // Searched for as a substring because the full path also locates the object within the
        // scene.
        EXPECT_NE(e.jsonPath().find("components[0].clip"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("sounds/roar"), std::string::npos) << e.what();
    }
}

// (After AudioWithoutDeviceTest: the failure it counts is logged once a process.)
// Closing a device waits out its buffer and the drain after it (~70 ms): the last runtime to
// leave halts every sound and keeps the device for the next one, unless the environment now
// asks for another driver.
TEST(AudioDeviceTest, TheDeviceOutlivesItsRuntimeSilentlyAndAnotherDriverReplacesIt) {
    eng::Log::SetEcho(false);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    audiotest::WriteFile(dir.path() / "hum.wav", audiotest::WavBytes(2.0));
    // Held outside the runtime scopes, so that one clip can be seen losing its decoded samples
    // with the first runtime and getting them back with the second.
    auto clip = AudioClip::FromFile(dir.path() / "hum.wav");
    {
        eng::Runtime runtime;
        auto* source = eng::GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        // Opens the device before Play, so the source takes a channel at once and the count below
        // needs no frame.
        ASSERT_TRUE(eng::AudioSystem::Current().deviceOpen());
        source->Play();
        EXPECT_EQ(eng::mixer::api().Playing(-1), 1);
        EXPECT_NE(clip->Chunk(), nullptr);
    }
    EXPECT_TRUE(eng::AudioDevice::IsOpen());
    EXPECT_EQ(eng::mixer::api().Playing(-1), 0) << "nothing plays on the kept device";
    EXPECT_EQ(clip->Chunk(), nullptr) << "no runtime: the samples were freed and none are decoded";
    {
        eng::Runtime runtime;
        EXPECT_TRUE(eng::AudioSystem::Current().deviceOpen());
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        EXPECT_NE(clip->Chunk(), nullptr) << "decoded again for the device's new user";
    }
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        eng::LogCapture log;
        eng::Runtime runtime;
        // The environment now names another driver, so the kept device is closed, and as the new
        // one cannot open, none is left.
        EXPECT_FALSE(eng::AudioSystem::Current().deviceOpen());
        EXPECT_FALSE(eng::AudioDevice::IsOpen());
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetEcho(true);
}

}  // namespace
