/*
 * Exercises sound playback from definition file to audio source, along with the music player and
 * mute button built around it. The fixture points the engine at a temporary asset folder and a
 * virtual clock, so clip lengths pass in counted frames, not real time. A sound effect reads its
 * definition when initialised or first played, then applies volume and looping to its source. The
 * last test leaves the fixture aside and reads the definitions that ship with the game.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/services/MainThemeMusicPlayer.h"
#include "game/services/MuteButtonBehaviour.h"
#include "game/services/SoundFX.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using eng::AudioSource;
using eng::GameObject;

// Creates the parent folders first, because an output stream does not create them and would fail
// to open.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small asset folder: three shipped sounds and a few sound definitions made for the tests.
class SoundTest : public ::testing::Test {
  protected:
    // The files are all written before the engine is switched to the new folder, and the resource
    // cache is emptied after the switch so that nothing loaded under the previous root is reused.
    SoundTest() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Must be read before SetAssetRoot below, which would make it point at the temporary
        // folder instead.
        const fs::path shipped = eng::Resources::AssetRoot();
        // The process id keeps test programs running at the same time apart. Tests within one
        // process reuse the name, and the destructor removes the folder between them.
        root_ = fs::temp_directory_path() / ("icefall-sound-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "sounds");
        for (const char* name : {"pop", "thud", "chime"}) {
            fs::copy_file(shipped / "sounds" / (std::string(name) + ".wav"),
                          root_ / "sounds" / (std::string(name) + ".wav"),
                          fs::copy_options::overwrite_existing);
        }
        Definition("One", R"("audioClips": ["sounds/pop"], "volume": 0.5)");
        Definition("Three", R"("audioClips": ["sounds/pop", "sounds/thud", "sounds/chime"])");
        Definition("Loop", R"("audioClips": ["sounds/chime"], "repeat": true, "volume": 0.25)");
        WriteText(root_ / "templates/sounds/NotASound.json", R"({"name": "NotASound"})");
        WriteText(root_ / "scenes/Empty.json", R"({"objects": []})");
        eng::Resources::SetAssetRoot(root_);
        eng::Resources::ClearCache();
        eng::Log::SetEcho(false);
        // Each frame advances the clock by an eighth of a second, a value that floats hold
        // exactly, so frame counts convert to time without drift.
        runtime.UseVirtualClock(0.125);
    }
    // This body runs before the members are destroyed, so the runtime still exists while the
    // caches are emptied. The root has to be reset, since the next fixture and the
    // shipped-definitions test both read it to find the real assets.
    ~SoundTest() override {
        eng::Log::SetEcho(true);
        eng::Resources::SetAssetRoot({});
        eng::Resources::ClearCache();
        eng::AudioClip::ClearCache();
        fs::remove_all(root_);
    }
    // The fields text is pasted in as raw JSON members after the type, so it must be valid JSON
    // without a leading comma. Name is both the file name and the object name.
    void Definition(const std::string& name, const std::string& fields) {
        WriteText(root_ / "templates/sounds" / (name + ".json"),
                  R"({"name": ")" + name + R"(", "components": [{"type": "SoundFXPrefabBehaviour", )" +
                      fields + "}]}");
    }
    // Sets the path and source but reads nothing, so a bad definition shows up at Play or
    // InitIfNeeded, not here. The source is borrowed.
    SoundFX Sound(const std::string& definition, AudioSource* source) {
        SoundFX fx;
        fx.soundFXPrefab.path = definition;
        fx.audioSource = source;
        return fx;
    }
    AudioSource* Speaker(const std::string& name = "speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }

    fs::path root_;
    eng::LogCapture log;
    eng::Runtime runtime;
};

TEST_F(SoundTest, EachPlayPicksOneOfTheDefinitionsClips) {
    AudioSource* speaker = Speaker();
    SoundFX one = Sound("sounds/One", speaker);
    SoundFX three = Sound("sounds/Three", speaker);
    EXPECT_EQ(0.0f, one.CurrentSoundLength());

    std::set<std::string> heardOne;
    std::set<std::string> heardThree;
    // The pick is random, so the loop has to be long enough to hear all three clips. With even,
    // independent picks, the chance of missing one in 60 plays is about 3 * (2/3)^60, below one in
    // a billion.
    for (int i = 0; i < 60; ++i) {
        one.Play();
        heardOne.insert(one.currentAudioClip->name());
        three.Play();
        heardThree.insert(three.currentAudioClip->name());
        // Both effects share one speaker, so this holds because three played last.
        EXPECT_EQ(three.currentAudioClip, speaker->clip);
        EXPECT_TRUE(speaker->isPlaying());
    }
    EXPECT_EQ(1u, heardOne.size());
    EXPECT_EQ(3u, heardThree.size());
    EXPECT_FLOAT_EQ(static_cast<float>(three.currentAudioClip->length()), three.CurrentSoundLength());
}

TEST_F(SoundTest, TheDefinitionSetsVolumeAndLoopOnTheSource) {
    AudioSource* speaker = Speaker();
    SoundFX loop = Sound("sounds/Loop", speaker);
    loop.InitIfNeeded();
    EXPECT_TRUE(loop.initialized);
    EXPECT_FLOAT_EQ(0.25f, speaker->volume);
    EXPECT_TRUE(speaker->loop);

    // A second source given later still plays at the definition's volume.
    AudioSource* fresh = Speaker("fresh");
    // The effect is already initialised, so its settings cannot arrive through InitIfNeeded again;
    // Play has to apply them to whichever source is current.
    loop.audioSource = fresh;
    loop.Play();
    EXPECT_FLOAT_EQ(0.25f, fresh->volume);
    EXPECT_TRUE(fresh->loop);
}

TEST_F(SoundTest, MissingOrBadDefinitionsAreClearErrors) {
    SoundFX none = Sound("", Speaker("Mammoth"));
    try {
        none.Play();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message names the object holding the source, which is how a level author finds the
        // faulty sound. A failed start also leaves the effect uninitialised.
        EXPECT_STREQ("soundFXPrefab isn't defined for soundFX hooked on game object: Mammoth", e.what());
    }
    EXPECT_FALSE(none.initialized);

    // This template exists but lacks the sound component, so the error has to name the file. The
    // next case has no file at all.
    SoundFX notASound = Sound("sounds/NotASound", Speaker());
    try {
        notASound.Play();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("templates/sounds/NotASound.json"))
            << e.what();
    }
    SoundFX missing = Sound("sounds/Nowhere", Speaker());
    EXPECT_THROW(missing.Play(), std::runtime_error);
}

TEST_F(SoundTest, AOneShotSourceGoesOnceTheClipHasPlayed) {
    AudioSource* speaker = Speaker();
    SoundFX once = Sound("sounds/Three", speaker);
    once.disposeOfAudioSourceWhenDone = true;
    // A Ref turns false once its object is destroyed, which makes it a fit watcher where a raw
    // pointer would dangle.
    const eng::Ref<AudioSource> watch = speaker;
    once.Play();
    // With the flag set, the effect lets go of the source as soon as it plays, while the source
    // itself lives on until the clip ends.
    EXPECT_FALSE(once.audioSource);
    EXPECT_TRUE(watch);
    // The division rounds down, so extra frames cover the remainder and the destroy. A clip of 0.3
    // seconds, for example, gives 1 + 2 + 1 = 4 frames, or 0.5 seconds. The length comes from the
    // effect because the clip was picked at random.
    runtime.RunFrames(1 + static_cast<int>(once.CurrentSoundLength() / 0.125f) + 1);
    EXPECT_FALSE(watch);

    // Played again without a new source: reported, nothing else happens.
    once.Play();
    // Playing without a source logs an error and does not throw, unlike a bad definition.
    EXPECT_EQ(1, log.Count(eng::LogSeverity::Error));
}

TEST_F(SoundTest, ARepeatingSoundKeepsItsSourceUntilDisposed) {
    AudioSource* speaker = Speaker();
    SoundFX loop = Sound("sounds/Loop", speaker);
    loop.disposeOfAudioSourceWhenDone = true;
    const eng::Ref<AudioSource> watch = speaker;
    loop.Play();
    // 40 frames of 0.125 seconds are 5 seconds. The dispose flag is set, yet looping holds off the
    // automatic disposal.
    runtime.RunFrames(40);  // several clip lengths
    EXPECT_TRUE(watch);
    EXPECT_TRUE(watch->isPlaying());
    loop.Stop();
    EXPECT_FALSE(watch->isPlaying());
    // Stop leaves the source in place; Dispose is what gives it up, and the object is gone once a
    // frame has run.
    loop.Dispose();
    runtime.RunFrame();
    EXPECT_FALSE(watch);
    EXPECT_FALSE(loop.audioSource);

    // Without the flag Dispose only stops.
    AudioSource* kept = Speaker("kept");
    SoundFX mine = Sound("sounds/Loop", kept);
    mine.Play();
    mine.Dispose();
    runtime.RunFrame();
    EXPECT_TRUE(mine.audioSource);
    EXPECT_FALSE(kept->isPlaying());
}

TEST_F(SoundTest, TheMainThemeSurvivesSceneLoadsAndStopsWhenALevelStarts) {
    GameObject* go = GameObject::Create(MainThemeMusicPlayer::NAME);
    // Held inactive so that the definition path is set before the component first becomes active.
    // No AudioSource is added here: the player provides its own, as the checks after activation
    // show.
    go->SetActive(false);
    auto* player = go->AddComponent<MainThemeMusicPlayer>();
    player->mainThemeSoundFX.soundFXPrefab.path = "sounds/Loop";
    go->SetActive(true);
    ASSERT_TRUE(player->mainThemeSoundFX.audioSource);
    EXPECT_EQ(go->GetComponent<AudioSource>(), player->mainThemeSoundFX.audioSource.get());
    GameObject* bystander = GameObject::Create("bystander");
    const eng::Ref<GameObject> watchBystander = bystander;

    player->mainThemeSoundFX.Play();
    runtime.RunFrame();
    eng::SceneManager::LoadScene("Empty");
    runtime.RunFrame();
    // The bystander is the control: its loss proves that the load really cleared the old scene, so
    // the player's survival means something.
    EXPECT_FALSE(watchBystander);
    ASSERT_EQ(go, GameObject::Find(MainThemeMusicPlayer::NAME));
    EXPECT_TRUE(player->mainThemeSoundFX.audioSource->isPlaying());

    // The message is sent by its name as text, so the compiler cannot catch a spelling that no
    // longer matches the handler.
    go->SendMessage("OnLevelStart");
    EXPECT_FALSE(player->mainThemeSoundFX.audioSource->isPlaying());
}

TEST_F(SoundTest, AClonedOwnerPlaysOnItsOwnSource) {
    GameObject* go = GameObject::Create("theme");
    auto* player = go->AddComponent<MainThemeMusicPlayer>();
    player->mainThemeSoundFX.soundFXPrefab.path = "sounds/One";
    player->mainThemeSoundFX.Play();

    // The original has already played, so it is initialised and bound to a source. The clone must
    // keep the path but drop that state; sharing it would let two owners start and stop the same
    // source.
    GameObject* copy = eng::Instantiate(*go);
    auto* copied = copy->GetComponent<MainThemeMusicPlayer>();
    EXPECT_EQ("sounds/One", copied->mainThemeSoundFX.soundFXPrefab.path);
    EXPECT_FALSE(copied->mainThemeSoundFX.initialized);
    EXPECT_EQ(copy->GetComponent<AudioSource>(), copied->mainThemeSoundFX.audioSource.get());
}

TEST_F(SoundTest, LevelDataNamesTheDefinitionAndAMissingOneIsAnError) {
    const std::string scene = R"({"objects": [{"id": 1, "name": "MainThemeMusicPlayer", "components": [
        {"type": "MainThemeMusicPlayer",
         "mainThemeSoundFX": {"soundFXPrefab": "sounds/Loop", "disposeOfAudioSourceWhenDone": true}}]}]})";
    const auto built = eng::SceneBuilder::BuildSceneFromText(scene, "scenes/Menu.json");
    const auto* player = built.objects.at(0)->GetComponent<MainThemeMusicPlayer>();
    EXPECT_EQ("sounds/Loop", player->mainThemeSoundFX.soundFXPrefab.path);
    EXPECT_TRUE(player->mainThemeSoundFX.disposeOfAudioSourceWhenDone);

    // A wrong path fails while the scene is being built, long before anything plays, and the error
    // names both the scene file and the field.
    const std::string bad = R"({"objects": [{"id": 1, "components": [
        {"type": "MainThemeMusicPlayer", "mainThemeSoundFX": {"soundFXPrefab": "sounds/Nope"}}]}]})";
    try {
        eng::SceneBuilder::BuildSceneFromText(bad, "scenes/Bad.json");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        EXPECT_NE(std::string::npos, what.find("scenes/Bad.json")) << what;
        EXPECT_NE(std::string::npos, what.find("soundFXPrefab")) << what;
    }
}

TEST_F(SoundTest, MuteButtonTogglesTheListenerAndItsPicture) {
    auto on = eng::Sprite::Create(eng::Texture::Create(4, 4, "on"), 100.0f);
    auto off = eng::Sprite::Create(eng::Texture::Create(4, 4, "off"), 100.0f);
    struct Case {
        float start;
        int presses;
        float end;
    };
    // A press turns any volume above zero to 0, and zero to full. From 0.3 two presses go 0.3, 0,
    // 1, so the earlier level is not remembered.
    const std::vector<Case> table = {{1.0f, 2, 1.0f}, {0.3f, 2, 1.0f}, {0.3f, 1, 0.0f}, {0.0f, 1, 1.0f}};
    for (const Case& c : table) {
        // The listener volume is shared by the whole program, so every row sets it before creating
        // its button, whose first frame picks the picture from it.
        eng::AudioListener::SetVolume(c.start);
        GameObject* go = GameObject::Create("mute");
        auto* picture = go->AddComponent<eng::Image>();
        auto* button = go->AddComponent<MuteButtonBehaviour>();
        button->muteButton = picture;
        button->muteButtonSprite = on;
        button->muteActiveButtonSprite = off;
        runtime.RunFrame();
        EXPECT_EQ(c.start == 0.0f ? off : on, picture->sprite) << "from " << c.start;
        for (int i = 0; i < c.presses; ++i)
            button->OnClickMute();
        EXPECT_EQ(c.end, eng::AudioListener::volume())
            << "from " << c.start << ", " << c.presses << " presses";
        EXPECT_EQ(c.end == 0.0f ? off : on, picture->sprite);
    }
}

// The sound definitions the game ships: each reads, and every clip it names exists.
TEST(ShippedSoundDefinitionsTest, EveryDefinitionReadsAndHasClips) {
    eng::Runtime runtime;
    // Relies on the fixture having reset the asset root if its tests ran earlier in the same
    // process.
    const fs::path dir = eng::Resources::AssetRoot() / "templates/sounds";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SoundFX fx;
        fx.soundFXPrefab.path = "sounds/" + entry.path().stem().string();
        // No source is assigned, so initialising must work without one and just read the
        // definition.
        fx.InitIfNeeded();
        EXPECT_FALSE(fx.audioClips.empty()) << entry.path();
        for (const auto& clip : fx.audioClips)
            EXPECT_GT(clip->length(), 0.0) << entry.path();
        ++count;
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(count, 0);
    SoundFX theme;
    theme.soundFXPrefab.path = "sounds/MainTheme";
    theme.InitIfNeeded();
    EXPECT_TRUE(theme.repeat);
}

}  // namespace
}  // namespace game
