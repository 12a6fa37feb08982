// The components that hear every level start: the main theme falls silent, the input is
// unlocked and nobody owns the swipe. Each stops listening when it goes away.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "NavigationTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/input/DefaultMouseSlicingInput.h"
#include "game/input/MouseInputManager.h"
#include "game/input/MouseSlicingInput.h"
#include "game/services/MainThemeMusicPlayer.h"

namespace {

namespace fs = std::filesystem;
using game::MouseSlicingInput;
using navtest::NavigationRun;

// Navigation with no listener of its own, the player in level A.
class LevelStartHandlersTest : public ::testing::Test {
  protected:
    // The untraced start leaves the level start event without subscribers, so an empty event later
    // means that the component under test is not listening. Enter() then loads scene A directly,
    // without raising any navigation event.
    LevelStartHandlersTest() : shipped(eng::Resources::AssetRoot()) {
        nav = &run.Start({}, nullptr, false);
        run.Enter("A");
    }
    bool NobodyListens() const { return nav->LevelStartEvent().empty(); }

    // Declared before run, so it is initialised first and keeps the asset root that was in force
    // before the run's temporary one took its place. The wav file is copied from here.
    fs::path shipped;
    NavigationRun run;
    game::LevelNavigationManager* nav = nullptr;
};

TEST_F(LevelStartHandlersTest, TheMainThemeStopsWhenALevelStarts) {
    fs::create_directories(eng::Resources::AssetRoot() / "sounds");
    fs::copy_file(shipped / "sounds/chime.wav", eng::Resources::AssetRoot() / "sounds/chime.wav");
    run.assets.Write("templates/sounds/Theme.json",
                     R"({"name": "Theme", "components": [{"type": "SoundFXPrefabBehaviour", )"
                     R"("audioClips": ["sounds/chime"], "repeat": true}]})");
    eng::GameObject* go = eng::GameObject::Create(game::MainThemeMusicPlayer::NAME);
    // The object stays inactive while the component is added and its prefab path set, so the
    // player finds the path in place when it is activated.
    go->SetActive(false);
    auto* player = go->AddComponent<game::MainThemeMusicPlayer>();
    player->mainThemeSoundFX.soundFXPrefab.path = "sounds/Theme";
    go->SetActive(true);
    EXPECT_TRUE(NobodyListens()) << "it listens from its first frame";
    // Activation alone does not subscribe the player; the first frame does.
    run.runtime.RunFrame();
    EXPECT_FALSE(NobodyListens());
    player->mainThemeSoundFX.Play();
    ASSERT_TRUE(player->mainThemeSoundFX.audioSource->isPlaying());

    run.InFrame([&] { nav->GotoNextLevel(); });
    ASSERT_EQ(run.ActiveScene(), "B");
    ASSERT_EQ(go, eng::GameObject::Find(game::MainThemeMusicPlayer::NAME)) << "kept across the load";
    EXPECT_FALSE(player->mainThemeSoundFX.audioSource->isPlaying());

    // Opening the main menu is no level start: the theme the menu plays keeps playing.
    player->mainThemeSoundFX.Play();
    run.InFrame([&] { nav->LoadMainMenu(); });
    EXPECT_TRUE(player->mainThemeSoundFX.audioSource->isPlaying());

    // Destroying the object has to remove its subscription, or the event would keep a handler for
    // a player that is gone.
    eng::Object::DestroyImmediate(go);
    EXPECT_TRUE(NobodyListens());
}

TEST_F(LevelStartHandlersTest, TheInputManagerIsUnlockedAtEveryLevelStart) {
    auto* manager = eng::GameObject::Create("Input")->AddComponent<game::MouseInputManager>();
    run.runtime.RunFrame();
    manager->SetInputLocked(true);
    // The Ref turns false once the manager is destroyed, so the probe can test it before use and
    // the test can see that the restart removed the manager.
    const eng::Ref<game::MouseInputManager> alive = manager;
    // Starts as true so the test also fails if the probe never runs or finds the manager already
    // gone.
    bool lockedAtTheLevelStart = true;
    // Subscribed after the manager: told after it.
    const int probe = nav->LevelStartEvent().Subscribe([&](auto&, auto&) {
        if (alive) lockedAtTheLevelStart = alive->InputLocked();
    });
    run.InFrame([&] { nav->GotoLevel("A"); });  // a restart: the manager goes with the scene left
    EXPECT_FALSE(lockedAtTheLevelStart);
    EXPECT_FALSE(alive);
    // The probe is a listener too, so it has to go before NobodyListens() can speak for the
    // manager.
    nav->LevelStartEvent().Unsubscribe(probe);
    EXPECT_TRUE(NobodyListens());
}

TEST_F(LevelStartHandlersTest, ASlicingInputLetsGoOfTheSwipeAtALevelStartUntilItIsDisposed) {
    // A slicing input subscribes in its constructor, with no frame needed, unlike the music
    // player.
    auto input = std::make_unique<MouseSlicingInput>(eng::GameObject::Create("block"));
    EXPECT_FALSE(NobodyListens());
    ASSERT_TRUE(input->AttemptToAcquireSlicingOwnership());
    nav->UnloadLevel();
    EXPECT_EQ(MouseSlicingInput::SlicingOwner(), input.get()) << "only a level start frees it";
    // The input belongs to the test and not to the scene, so it outlives the load and can still be
    // asked for its state.
    run.InFrame([&] { nav->GotoLevel("A"); });
    EXPECT_EQ(MouseSlicingInput::SlicingOwner(), nullptr);
    EXPECT_EQ(input->State(), MouseSlicingInput::SlicingState::NotSlicing);

    input->Dispose();
    EXPECT_TRUE(NobodyListens());
    // Destroys an input that is already disposed, so the destructor has to cope with a
    // subscription that was removed before.
    input.reset();

    {
        SCOPED_TRACE("gone without Dispose");
        auto forgotten = std::make_unique<MouseSlicingInput>(eng::GameObject::Create("block"));
        EXPECT_FALSE(NobodyListens());
        // Here the destructor alone has to unsubscribe.
        forgotten.reset();
        EXPECT_TRUE(NobodyListens());
    }
    {
        SCOPED_TRACE("a bubble's input, which disposes in its own way");
        game::DefaultMouseSlicingInput bubble(eng::GameObject::Create("bubble"));
        ASSERT_TRUE(bubble.AttemptToAcquireSlicingOwnership());
        // No level starts here, so Dispose() itself must release the swipe as well as the
        // subscription.
        bubble.Dispose();
        EXPECT_EQ(MouseSlicingInput::SlicingOwner(), nullptr);
        EXPECT_TRUE(NobodyListens());
    }
}

}  // namespace
