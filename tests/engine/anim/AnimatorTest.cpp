/*
 * Tests the Animator: how states change through triggers, bools and Play, how clips pose objects,
 * and when clip events fire. DemoAnimatorTest runs the shipped demo controller on a hierarchy
 * built in code, SharedStateTest a small controller with one reaction shared by two states, and
 * ClipPlaybackTest single clips written for each case. Each test changes the animator, runs frames
 * of 1/8 s and reads poses, state names, event counts or log entries. A state entered by a trigger
 * or bool needs a frame to be taken, while Play takes effect at once, so the expected times differ
 * by one frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

using animtest::AnimFixture;
using animtest::EventCounter;
using animtest::Tint;
using eng::Animator;
using eng::GameObject;

// The tolerance absorbs the rounding of blended keys.
void ExpectVec(eng::Vector3 actual, eng::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The shipped bobbing demo: Bobber (animator, events) > Body (sprite, tint) > Head (sprite).
class DemoAnimatorTest : public AnimFixture {
  protected:
    // The children carry the names the clips' paths use, and the hierarchy is complete before the
    // controller is set.
    DemoAnimatorTest() {
        bobber = GameObject::Create("Bobber");
        counter = bobber->AddComponent<EventCounter>();
        body = GameObject::Create("Body");
        body->transform().SetParent(&bobber->transform(), false);
        bodySprite = body->AddComponent<eng::SpriteRenderer>();
        bodyTint = body->AddComponent<Tint>();
        head = GameObject::Create("Head");
        head->transform().SetParent(&body->transform(), false);
        headSprite = head->AddComponent<eng::SpriteRenderer>();
        animator = bobber->AddComponent<Animator>();
        animator->SetController(eng::AnimatorController::Load("animations/demo/BobController"));
    }

    GameObject* bobber = nullptr;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    EventCounter* counter = nullptr;
    eng::SpriteRenderer* bodySprite = nullptr;
    eng::SpriteRenderer* headSprite = nullptr;
    Tint* bodyTint = nullptr;
    Animator* animator = nullptr;
};

TEST_F(DemoAnimatorTest, TriggerMovesFromStateToStateAndTheClipEventFiresOncePerPass) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    Seconds(3.0);  // three passes of the 1 s idle loop, its event at 0.5 s
    EXPECT_EQ(counter->steps, 3);
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetTrigger("Hop");
    // The frame that takes the trigger enters Hop at time 0. The next three bring it to 0.375 s,
    // and only the fourth reaches the end at 0.5 s.
    Seconds(FRAME);
    EXPECT_EQ(animator->currentStateName(), "Hop");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    // The hop ends after one pass (0.5 s), fires its event at its last frame, and goes
    // back to idle; the trigger was used up, so it does not hop again.
    Seconds(0.375);
    EXPECT_EQ(counter->landed, 0);
    Seconds(FRAME);
    EXPECT_EQ(counter->landed, 1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    Seconds(2.0);
    EXPECT_EQ(counter->landed, 1);
    // Three steps from before the hop and two from the new idle passes, at 0.5 s and 1.5 s after
    // the return.
    EXPECT_EQ(counter->steps, 5);

    animator->SetTrigger("Hop");
    Seconds(1.0);
    EXPECT_EQ(counter->landed, 2);
}

TEST_F(DemoAnimatorTest, ClipsPoseTheObjectAndItsDescendantsByChildPath) {
    Seconds(0.25);
    ExpectVec(body->transform().localPosition, {0, 0.125f, 0});  // linear, halfway up
    EXPECT_NEAR(head->transform().localRotation, 0.0f, 1e-4f);   // -5 -> 5 at 0.5 s
    Seconds(0.25);
    ExpectVec(body->transform().localPosition, {0, 0.25f, 0});
    ExpectVec(bobber->transform().localPosition, {0, 0, 0});  // the animator's own object is not keyed

    animator->Play("Hop");
    // Colour bytes scaled to 0..1: 0xD5 is 213, so green is about 0.835, and 0x4F is 79, so blue
    // is about 0.310.
    const eng::Color yellow{1.0f, 0xD5 / 255.0f, 0x4F / 255.0f, 1.0f};
    Seconds(FRAME);
    ExpectVec(body->transform().localScale, {0.9f, 1.15f, 1});
    // Constant colour keys jump; both the colour target and the plain sprite renderer follow.
    EXPECT_EQ(bodyTint->color, eng::Color::white());
    EXPECT_EQ(bodySprite->color, eng::Color::white());
    ASSERT_TRUE(headSprite->sprite);
    EXPECT_EQ(headSprite->sprite, eng::Sprite::Load("sprites/demo/ball"));
    // Now 0.25 s into the hop, where the next constant colour and sprite keys have taken over.
    Seconds(FRAME);
    EXPECT_NEAR(bodyTint->color.g, yellow.g, 1e-4f);
    EXPECT_NEAR(bodySprite->color.b, yellow.b, 1e-4f);
    EXPECT_EQ(headSprite->sprite, eng::Sprite::Load("sprites/demo/spark"));
}

TEST_F(DemoAnimatorTest, BoolsDriveTransitionsFromAnyStateAndBack) {
    animator->SetBool("Resting", true);
    EXPECT_TRUE(animator->GetBool("Resting"));
    Seconds(FRAME);
    EXPECT_EQ(animator->currentStateName(), "Rest");
    // Rest was entered at time 0 by the frame before, so its own clock now reads 0.25 s, not 0.375
    // s.
    Seconds(0.25);
    // Alpha keys leave the colour alone; active keys switch the child off at 0.25 s.
    EXPECT_NEAR(bodyTint->color.a, 0.75f, 1e-4f);
    EXPECT_EQ(bodyTint->color.r, 1.0f);
    EXPECT_FALSE(head->activeSelf());
    Seconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Rest");  // the bool holds; no re-entry from any state

    animator->SetBool("Resting", false);
    Seconds(FRAME);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// A reaction shared by two base states returns to the one it was entered from, whether a
// trigger or Play led into it; the bool that tells them apart is set by entering the bases.
class SharedStateTest : public AnimFixture {
  protected:
    // Both ways out of Wave wait for its end, and the Walking bool picks one. Stand and Walk set
    // that bool on entry and Wave leaves it alone, so it still records the base state when Wave
    // ends. Wave does not loop, so its 0.5 s clip has a definite end.
    SharedStateTest() {
        Write("animations/t/Short.json", R"({"length": 0.5})");
        Write("animations/t/Shared.json", R"({
            "parameters": [{"name": "Walking", "type": "bool"}, {"name": "Walk", "type": "trigger"},
                           {"name": "Wave", "type": "trigger"}],
            "states": [
              {"name": "Stand", "setBools": {"Walking": false},
               "transitions": [{"to": "Walk", "trigger": "Walk"}, {"to": "Wave", "trigger": "Wave"}]},
              {"name": "Walk", "setBools": {"Walking": true},
               "transitions": [{"to": "Wave", "trigger": "Wave"}]},
              {"name": "Wave", "clip": "animations/t/Short", "loop": false,
               "transitions": [{"to": "Walk", "atEnd": true, "bools": {"Walking": true}},
                               {"to": "Stand", "atEnd": true, "bools": {"Walking": false}}]}]})");
        go = GameObject::Create("Rig");
        animator = go->AddComponent<Animator>();
        animator->SetController(eng::AnimatorController::Load("animations/t/Shared"));
    }
    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

TEST_F(SharedStateTest, ASharedStateLeadsBackToTheStateItWasEnteredFrom) {
    const struct {
        const char* name;
        bool walkFirst;
        bool byPlay;
        const char* back;
    } cases[] = {
        {"standing, by trigger", false, false, "Stand"},
        {"walking, by trigger", true, false, "Walk"},
        {"standing, played by name", false, true, "Stand"},
        {"walking, played by name", true, true, "Walk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the one animator the rows share back to a known base; entering Stand clears
        // Walking at once, without a frame.
        animator->Play("Stand");
        EXPECT_FALSE(animator->GetBool("Walking"));
        if (c.walkFirst) {
            animator->SetTrigger("Walk");
            Seconds(FRAME);
            ASSERT_EQ(animator->currentStateName(), "Walk");
            EXPECT_TRUE(animator->GetBool("Walking"));
        }
        if (c.byPlay) {
            // Play enters Wave immediately, whereas the trigger below needs a frame to be taken;
            // both then stand at the start of Wave.
            animator->Play("Wave");
        } else {
            animator->SetTrigger("Wave");
            Seconds(FRAME);
        }
        ASSERT_EQ(animator->currentStateName(), "Wave");
        Seconds(0.25);
        EXPECT_EQ(animator->currentStateName(), "Wave");
        // 0.25 s of Wave are left, so this passes its end and gives the return transition time to
        // be taken.
        Seconds(0.5);
        EXPECT_EQ(animator->currentStateName(), c.back);
    }
}

TEST_F(DemoAnimatorTest, StopPlaybackHoldsThePoseUntilTheNextPlay) {
    Seconds(0.25);
    animator->StopPlayback();
    EXPECT_FALSE(animator->isPlaying());
    // Set while playback is stopped: it is neither taken nor lost, and waits for the next Play.
    animator->SetTrigger("Hop");
    Seconds(2.0);
    ExpectVec(body->transform().localPosition, {0, 0.125f, 0});
    // Playback stopped at 0.25 s, before the idle event at 0.5 s, so the 2 s that follow must not
    // fire it.
    EXPECT_EQ(counter->steps, 0);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // Starts the 1 s idle clip midway, where the body is at its top height of 0.25.
    animator->Play("Idle", 0.5f);
    EXPECT_TRUE(animator->isPlaying());
    ExpectVec(body->transform().localPosition, {0, 0.25f, 0});  // posed at once
    Seconds(FRAME);
    // The pending trigger is taken as soon as playback resumes.
    EXPECT_EQ(animator->currentStateName(), "Hop");
}

TEST_F(DemoAnimatorTest, SpeedScalesTimeButNotTheStateLengthAndTimeScaleZeroFreezesIt) {
    // Each frame now covers 0.25 s of clip, so two frames finish the 0.5 s hop.
    animator->speed = 2.0f;
    animator->Play("Hop");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    Seconds(0.25);
    EXPECT_EQ(counter->landed, 1);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->speed = 1.0f;
    eng::Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_EQ(counter->steps, 0);
    // Unscaled time ignores the zero scale, so one second runs a full idle pass and fires its
    // event once.
    animator->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    Seconds(1.0);
    EXPECT_EQ(counter->steps, 1);
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(DemoAnimatorTest, UnknownNamesAreWarningsAndChangeNothing) {
    animator->SetTrigger("Jump");
    animator->SetBool("Hop", true);  // a trigger, not a bool
    animator->Play("Dance");
    // A frame runs before the checks, so a change wrongly left pending by the calls above would
    // show.
    Seconds(FRAME);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "Jump"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "SetBool(\"Hop\")"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "Dance"), 1);
}

TEST_F(DemoAnimatorTest, ReenablingStartsOverAndADestroyedAnimatorIsDropped) {
    animator->SetBool("Resting", true);
    Seconds(0.5);
    // Off and on again without a frame between: the animator is back in its default state at once,
    // and its bools are reset as well.
    bobber->SetActive(false);
    bobber->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Resting"));

    eng::Object::Destroy(bobber);
    Seconds(1.0);  // nothing left to animate, nothing to crash on
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// --- behaviour of single clips, on clips written for each case -----------------------

class ClipPlaybackTest : public AnimFixture {
  protected:
    // A one-state controller over `clipJson`, on an object with a child "Arm".
    Animator* Start(const std::string& clipJson, bool loop, float stateSpeed = 1.0f) {
        // Both files are rewritten on each call, and Write clears the caches, so a second Start in
        // one test gets its own clip and speed.
        Write("animations/t/Clip.json", clipJson);
        // std::to_string writes the speed in fixed notation, such as -1.000000, which is a valid
        // JSON number.
        Write("animations/t/Controller.json",
              R"({"states": [{"name": "S", "clip": "animations/t/Clip", "loop": )" +
                  std::string(loop ? "true" : "false") + R"(, "speed": )" + std::to_string(stateSpeed) +
                  "}]}");
        go = GameObject::Create("Rig");
        // Added before the animator, so the counter is there to receive an event at time 0.
        counter = go->AddComponent<EventCounter>();
        arm = GameObject::Create("Arm");
        arm->transform().SetParent(&go->transform(), false);
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(eng::AnimatorController::Load("animations/t/Controller"));
        return animator;
    }
    GameObject* go = nullptr;
    GameObject* arm = nullptr;
    EventCounter* counter = nullptr;
};

// Events at both ends of a 1 s clip, and an x ramp 0 -> 4.
constexpr const char* kSeamClip = R"({"length": 1,
    "curves": [{"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [4, 0]}]}],
    "events": [{"time": 0, "method": "Begin"}, {"time": 1, "method": "End"}]})";

TEST_F(ClipPlaybackTest, LoopingAndOnceClipsAtTheSeam) {
    // The loop of 2.5 s fires Begin at 0, 1 and 2 s and End at 1 and 2 s, and stops at 0.5 s of
    // its third pass, where x is 2. Backwards for 1.5 s it fires End on entry, then Begin and End
    // together at the seam, and again rests at x 2. At speed 8 each 1/8 s frame is a whole pass: 8
    // ends, and 9 starts with the one on entry.
    const struct {
        const char* name;
        bool loop;
        float speed;
        double seconds;
        int starts, ends;
        // The arm's x is 4 times the clip time, so it shows where the clip stands.
        float x;
    } cases[] = {
        // Forwards, a loop's seam fires its end and its start event once each a pass.
        {"loop 2.5 s", true, 1.0f, 2.5, 3, 2, 2.0f},
        {"loop just short of a pass", true, 1.0f, 0.875, 1, 0, 3.5f},
        {"loop exactly one pass", true, 1.0f, 1.0, 2, 1, 0.0f},
        // Once: both events once, then the last pose holds.
        {"once 3 s", false, 1.0f, 3.0, 1, 1, 4.0f},
        // Backwards the clip starts at its end: its end event comes first.
        {"once backwards", false, -1.0f, 3.0, 1, 1, 0.0f},
        {"loop backwards 1.5 s", true, -1.0f, 1.5, 1, 2, 2.0f},
        // Speed 0 holds the entry pose and fires nothing.
        {"speed 0", true, 0.0f, 2.0, 0, 0, 0.0f},
        // A fast loop: every pass counts.
        {"loop at speed 8", true, 8.0f, 1.0, 9, 8, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* animator = Start(kSeamClip, c.loop, c.speed);
        Seconds(c.seconds);
        EXPECT_EQ(counter->starts, c.starts);
        EXPECT_EQ(counter->ends, c.ends);
        EXPECT_NEAR(arm->transform().localPosition.x, c.x, 1e-4f);
        eng::Object::Destroy(go);
        (void)animator;
        // A frame runs between rows so that the destroyed rig is gone before Start builds another
        // of the same name.
        Seconds(FRAME);
    }
}

TEST_F(ClipPlaybackTest, ReversingSpeedMidClipPlaysBackWithoutRefiringPassedEvents) {
    Animator* animator = Start(kSeamClip, false);
    Seconds(0.5);
    animator->speed = -1.0f;
    // Twice the 0.5 s needed to get back, so the clip must also hold at 0 and fire Begin no
    // further.
    Seconds(1.0);
    EXPECT_NEAR(arm->transform().localPosition.x, 0.0f, 1e-4f);
    EXPECT_EQ(counter->starts, 2);  // at entry, and again on the way back to 0
    EXPECT_EQ(counter->ends, 0);
}

TEST_F(ClipPlaybackTest, ConstantKeysHoldAndLinearKeysBlend) {
    Start(R"({"length": 1, "curves": [
        {"path": "Arm", "property": "rotation", "interpolation": "constant",
         "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}, {"time": 0.75, "value": 180}]},
        {"path": "Arm", "property": "scale",
         "keys": [{"time": 0.25, "value": [1, 1, 1]}, {"time": 0.75, "value": [3, 2, 1]}]}]})",
          false);
    // Rotation jumps exactly on its keys: still 0 at 0.375 s, 90 at 0.5 s. Scale blends between
    // its keys: 0.375 s is a quarter of the way from 0.25 to 0.75, giving 1 + 0.25 * 2 = 1.5.
    // Outside the keys the nearest one holds, so x is 1 at 0.125 s and 3 at 1 s.
    const struct {
        double at;
        float rotation, scaleX;
    } checks[] = {
        {0.125, 0, 1},     {0.25, 0, 1},   {0.375, 0, 1.5f}, {0.5, 90, 2},
        {0.625, 90, 2.5f}, {0.75, 180, 3}, {1.0, 180, 3},
    };
    double now = 0;
    for (const auto& c : checks) {
        // The table holds absolute times and Seconds takes a duration, so only the difference is
        // run.
        Seconds(c.at - now);
        now = c.at;
        SCOPED_TRACE(c.at);
        EXPECT_FLOAT_EQ(arm->transform().localRotation, c.rotation);
        EXPECT_NEAR(arm->transform().localScale.x, c.scaleX, 1e-4f);
    }
}

TEST_F(ClipPlaybackTest, AMissingChildPathIsWarnedOnceAndTheOtherCurvesStillPlay) {
    Animator* animator = Start(R"({"length": 0.5, "curves": [
        {"path": "Arm/Hand", "property": "position", "keys": [{"time": 0, "value": [1, 1]}]},
        {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [2, 0]}]}]})",
                               true);
    // Four passes of the loop and then a fresh Play: none of them may repeat the warning about the
    // path.
    Seconds(2.0);
    animator->Play("S");
    Seconds(0.25);
    EXPECT_NEAR(arm->transform().localPosition.x, 1.0f, 1e-4f);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "'Arm/Hand'"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(ClipPlaybackTest, EventsThatFailOrEndTheAnimatorDoNotBreakTheFrame) {
    // Halt and End share one instant and run in the order they are listed, so End shows whether
    // events continue after the animator is switched off.
    Write("animations/t/Sabotage.json", R"({"length": 1, "events": [{"time": 0.25, "method": "Nobody"},
        {"time": 0.375, "method": "Throw"}, {"time": 0.5, "method": "Halt"}, {"time": 0.5, "method": "End"}]})");
    Write("animations/t/SabotageController.json",
          R"({"states": [{"name": "S", "clip": "animations/t/Sabotage", "loop": false}]})");
    // Built by hand instead of through Start, because this rig also needs the Saboteur component.
    GameObject* rig = GameObject::Create("Rig");
    auto* events = rig->AddComponent<EventCounter>();
    rig->AddComponent<animtest::Saboteur>();
    auto* animator = rig->AddComponent<Animator>();
    animator->SetController(eng::AnimatorController::Load("animations/t/SabotageController"));
    Seconds(1.0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "'Nobody' has no receiver"), 1);
    // The exception ends up in the log and playback goes on, since Halt at 0.5 s still runs after
    // Throw at 0.375 s.
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception, "event failed"), 1);
    // Halt switched the animator off: the event after it at the same instant did not run.
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(events->ends, 0);

    animator->SetEnabled(true);  // starts over and plays the clip again
    Seconds(1.0);
    // The second count proves the replay: the clip passed 0.375 s again after being enabled.
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception, "event failed"), 2);
}

TEST_F(ClipPlaybackTest, TheControllerComesFromSceneDataAndClonesPlayOnTheirOwn) {
    Write("animations/t/Clip.json", kSeamClip);
    Write("animations/t/Controller.json", R"({"states": [{"name": "S", "clip": "animations/t/Clip"}]})");
    Write("scenes/Rig.json", R"({"objects": [{"id": 1, "name": "Rig", "components": [
        {"type": "AnimTestEventCounter"},
        {"type": "Animator", "controller": "animations/t/Controller", "speed": 0.5}],
        "children": [{"id": 2, "name": "Arm"}]}]})");
    eng::SceneManager::LoadScene("Rig");
    GameObject* rig = GameObject::Find("Rig");
    ASSERT_NE(rig, nullptr);
    auto* animator = rig->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_EQ(animator->currentStateName(), "S");
    // At speed 0.5 one second covers half the clip, so the arm is at x 2.
    Seconds(1.0);
    EXPECT_NEAR(rig->transform().Find("Arm")->localPosition.x, 2.0f, 1e-4f);

    GameObject* copy = eng::Instantiate(*rig);
    // Adds 0.25 s of clip time to each. The original goes from 0.5 to 0.75 s, x 3, while the copy
    // starts at 0 and reaches x 1, so it keeps the speed but not the playback position.
    Seconds(0.5);
    EXPECT_NEAR(rig->transform().Find("Arm")->localPosition.x, 3.0f, 1e-4f);
    EXPECT_NEAR(copy->transform().Find("Arm")->localPosition.x, 1.0f, 1e-4f);
}

}  // namespace
