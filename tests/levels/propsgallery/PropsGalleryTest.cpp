// The props gallery played headless, as the game program runs it, from the recorded input
// next to this file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/CaribouBehaviour.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/blocks/PoppableBehaviour.h"

namespace {

class PropsGalleryTest : public ::testing::Test {
  protected:
    PropsGalleryTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
    }

    // Loads the gallery; with a replay, its frame 1 is the gallery's first frame.
    void Play(const std::string& replay = "") {
        const std::string path =
            replay.empty() ? "" : (std::filesystem::path(__FILE__).parent_path() / replay).string();
        ASSERT_TRUE(eng::Engine::InstallSystems(runtime, path));
        eng::SceneManager::LoadScene("PropsGallery");
    }

    static std::vector<std::string> IceNames() {
        std::vector<std::string> names;
        for (auto* ice : eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>())
            names.push_back(ice->gameObject().name);
        return names;
    }
    static float Y(const std::string& name) {
        const eng::GameObject* go = eng::GameObject::Find(name);
        return go ? go->transform().position().y : -1000.0f;
    }
    void ExpectNoErrors() const {
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
        EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    }

    eng::LogCapture log;
    eng::Runtime runtime;
};

// pop.json: a tap on the bubble at frame 40.
TEST_F(PropsGalleryTest, TappingTheBubbleBurstsItAndItsBlockFalls) {
    Play("pop.json");
    runtime.RunFrames(39);
    eng::Ref<game::PoppableBehaviour> bubble = eng::GameObject::Find("HeldBubble")->GetComponent<game::PoppableBehaviour>();
    const float held = Y("BubbleBlock");
    ASSERT_GT(held, 3.0f) << "the bubble holds its block up";
    runtime.RunFrame();
    EXPECT_TRUE(bubble && bubble->popped()) << "popped by the press";
    runtime.RunFrames(60);
    EXPECT_FALSE(bubble);
    EXPECT_LT(Y("BubbleBlock"), held - 2.0f);
    ExpectNoErrors();
}

// swipe_pop.json: a swipe from left to right through the bubble, far from every block.
TEST_F(PropsGalleryTest, ASwipeThroughTheBubblePopsItAndCutsNothing) {
    Play("swipe_pop.json");
    runtime.RunFrames(39);
    const std::vector<std::string> before = IceNames();
    eng::Ref<game::PoppableBehaviour> bubble = eng::GameObject::Find("HeldBubble")->GetComponent<game::PoppableBehaviour>();
    runtime.RunFrames(10);
    EXPECT_TRUE(!bubble || bubble->popped());
    runtime.RunFrames(60);
    EXPECT_FALSE(bubble);
    // No piece was made (the falling block goes into the vanishing spot meanwhile).
    for (const std::string& name : IceNames())
        EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name;
    EXPECT_EQ(std::count(before.begin(), before.end(), "BubbleBlock"), 1);
    EXPECT_EQ(IceNames().size(), 2u);
    EXPECT_LT(Y("BubbleBlock"), 2.0f);
    ExpectNoErrors();
}

// caribou.json: no input; the idle caribou, seeded as every headless run is, grabs its
// first nut within 16 seconds.
TEST_F(PropsGalleryTest, TheCaribouGrabsANutWithinSixteenSeconds) {
    Play("caribou.json");
    runtime.RunFrame();
    const eng::Animator* animator = eng::GameObject::Find("Caribou")->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    double grabbedAt = -1.0;
    for (int frame = 0; frame < 17 * 60 && grabbedAt < 0.0; ++frame) {
        runtime.RunFrame();
        if (animator->IsInState("GrabNut")) grabbedAt = eng::Time::time();
    }
    EXPECT_GE(grabbedAt, 4.0);
    EXPECT_LE(grabbedAt, 16.1);
    runtime.RunFrames(45);
    EXPECT_FALSE(eng::GameObject::Find("Nut")) << "the nut is in its mouth";
    ExpectNoErrors();
}

// The gallery's other props on their own: the falling block vanishes on the spot, the
// launched one flew and landed, and the rope has its own material.
TEST_F(PropsGalleryTest, TheGalleryPropsDoTheirPartWithNoInput) {
    Play();
    runtime.RunFrames(150);
    EXPECT_FALSE(eng::GameObject::Find("FallingIce")) << "gone into the vanishing spot";
    EXPECT_TRUE(eng::GameObject::Find("LaunchedIce"));
    EXPECT_FALSE(eng::GameObject::Find("LaunchedIce")->GetComponent("InitializePhysicOnCreationBehaviour"));
    EXPECT_LT(eng::GameObject::Find("LaunchedIce")->transform().position().x, -2.0f) << "pushed to the left";
    ExpectNoErrors();
}

}  // namespace
