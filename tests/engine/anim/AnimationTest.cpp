/*
 * Tests the Animation component, which plays named clips without a controller, on a menu loaded
 * from scene data. The fixture writes two clips and a scene, loads it and keeps pointers to the
 * menu's parts; Open starts by itself, so a test begins with that clip at time 0. The tests then
 * run frames and read the panel's pose and the event counts.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/Animation.h"
#include "engine/scene/SceneManager.h"

namespace {

using animtest::AnimFixture;
using animtest::EventCounter;
using eng::Animation;
using eng::GameObject;

// A menu panel that slides in (x 0 -> 1 over 0.5 s), with events at both ends.
class AnimationTest : public AnimFixture {
  protected:
    AnimationTest() {
        // The files must exist before LoadScene, which resolves the clips the scene names.
        Write("animations/menu/Open.json", R"({"length": 0.5,
            "curves": [{"path": "Panel", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [1, 0]}]}],
            "events": [{"time": 0, "method": "Begin"}, {"time": 0.5, "method": "End"}]})");
        Write("animations/menu/Spin.json", R"({"length": 1,
            "curves": [{"path": "Panel", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}]})");
        Write("scenes/Menu.json", R"({"objects": [{"id": 1, "name": "Menu", "components": [
            {"type": "AnimTestEventCounter"},
            {"type": "Animation", "clip": "animations/menu/Open", "clips": ["animations/menu/Spin"]}],
            "children": [{"id": 2, "name": "Panel"}]}]})");
        eng::SceneManager::LoadScene("Menu");
        menu = GameObject::Find("Menu");
        animation = menu->GetComponent<Animation>();
        counter = menu->GetComponent<EventCounter>();
        // The scene always has this child, so the result of Find is dereferenced unchecked.
        panel = &menu->transform().Find("Panel")->gameObject();
    }
    float x() const { return panel->transform().localPosition.x; }

    GameObject* menu = nullptr;
    GameObject* panel = nullptr;
    Animation* animation = nullptr;
    EventCounter* counter = nullptr;
};

TEST_F(AnimationTest, AMenuOpensWithItsClipAndClosesByPlayingItBackwards) {
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("Open"));  // played automatically
    // Halfway through the 0.5 s clip, so x is halfway from 0 to 1.
    Seconds(0.25);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    Seconds(0.25);
    EXPECT_NEAR(x(), 1.0f, 1e-4f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animation->GetTime("Open"), 0.0f);  // rewound; the pose stays
    EXPECT_EQ(counter->starts, 1);
    EXPECT_EQ(counter->ends, 1);

    // Closing: backwards, from the end since it is no longer playing.
    animation->SetSpeed("Open", -1.0f);
    // The finished clip was rewound to 0, so a backwards play has to be placed at its end, 0.5 s,
    // first.
    animation->SetTime("Open", animation->GetClip("Open")->length());
    animation->Play("Open");
    Seconds(0.25);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    // Only 0.25 s are left; the surplus checks that the clip stops at 0 and does not wrap.
    Seconds(0.5);
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
    EXPECT_FALSE(animation->isPlaying());
    // Playing backwards passes both events again, End on starting and Begin on arriving at 0.
    EXPECT_EQ(counter->starts, 2);
    EXPECT_EQ(counter->ends, 2);
}

TEST_F(AnimationTest, ReversingWhilePlayingTurnsBackFromWhereItIs) {
    Seconds(0.375);
    animation->SetSpeed("Open", -1.0f);
    EXPECT_TRUE(animation->Play("Open"));  // already playing: it goes on, now backwards
    // From 0.375 s one frame back leads to 0.25 s, where x is 0.5.
    Seconds(0.125);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    Seconds(1.0);
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
    // The clip turned before 0.5 s, so End never fired, while Begin fired at the start and again
    // on the return.
    EXPECT_EQ(counter->ends, 0);
    EXPECT_EQ(counter->starts, 2);
}

TEST_F(AnimationTest, LoopingClipsRunUntilStoppedAndUnknownNamesAreWarnings) {
    animation->wrapMode = eng::AnimationWrapMode::Loop;
    EXPECT_TRUE(animation->Play("animations/menu/Spin"));  // by path as well as by file name
    Seconds(1.25);
    EXPECT_TRUE(animation->IsPlaying("Spin"));
    // 1.25 s of a 1 s loop leave 0.25 s, a quarter of the 360 degrees.
    EXPECT_NEAR(panel->transform().localRotation, 90.0f, 1e-3f);
    animation->Stop();
    Seconds(0.5);
    EXPECT_NEAR(panel->transform().localRotation, 90.0f, 1e-3f);
    EXPECT_TRUE(animation->Play("Spin"));
    EXPECT_NEAR(panel->transform().localRotation, 0.0f, 1e-3f);  // from its start again

    EXPECT_FALSE(animation->Play("Close"));
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "Play(\"Close\")"), 1);
    // A failed Play must leave the running clip alone.
    EXPECT_TRUE(animation->IsPlaying("Spin"));
}

}  // namespace
