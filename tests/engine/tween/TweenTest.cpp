/*
 * Runs tweens on a virtual clock and checks the values they leave on transforms, colours and
 * callbacks. A test starts tweens through Tweens with options chained on TweenArgs, steps time
 * with Seconds, then reads the object, so expected values follow from start, goal and the share of
 * time gone. Starting a tween moves nothing by itself except in the "from" form; the rest happens
 * in the runtime's frames. Time scale and log echo are global, so whatever changes them sets them
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::TweenArgs;
using eng::Tweens;
using eng::Vector3;

// As one axis of a goal it means "leave this axis alone".
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Stands in for a renderer's tint.
class Tint : public eng::Behaviour, public eng::IColorTarget {
  public:
    // Opaque at the start, so a fade to 0 reads 0.5 at half time.
    Color color = Color::white();
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

// Receives completions sent by method name.
class Receiver : public eng::Behaviour {
  public:
    int arrived = 0;
    void Arrived() { ++arrived; }
};

void RegisterTypes() {
    // The static makes registration happen once per process, although the constructor of each test
    // calls this function.
    static const bool once = eng::TypeRegistry::Register<Receiver, eng::Behaviour>(
        "TweenTestReceiver",
        [](eng::TypeBuilder<Receiver>& type) { type.Method("Arrived", &Receiver::Arrived); });
    (void)once;
}

void ExpectVec(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Frames of exactly 1/8 s, so times add up without rounding.
class TweenTest : public ::testing::Test {
  protected:
    // The members are already built when this body runs, so "mover" exists before the clock is
    // switched, but no frame has run yet.
    TweenTest() {
        RegisterTypes();
        eng::Log::SetEcho(false);
        runtime.UseVirtualClock(FRAME);
    }
    ~TweenTest() override { eng::Log::SetEcho(true); }

    static constexpr double FRAME = 0.125;
    // Turns seconds into whole frames, rounding to the nearest: 0.5 gives 4 frames and 2.125 gives
    // 17.
    void Seconds(double s) { runtime.RunFrames(static_cast<int>(std::lround(s / FRAME))); }

    // Order matters: the capture is built first and destroyed last, so it spans the runtime's
    // whole life, and the object is created once a runtime exists.
    eng::LogCapture log;
    eng::Runtime runtime;
    GameObject* go = GameObject::Create("mover");
};

TEST_F(TweenTest, MoveReachesItsGoalOnTimeAndCompletesOnce) {
    int completed = 0;
    go->transform().SetPosition({0, 0, 5});
    Tweens::MoveTo(*go, {4, 2, 5}, TweenArgs{}.Time(1.0f).OnComplete([&] { ++completed; }));
    Seconds(0.5);
    // Half the time gives half the way on each axis, as a tween runs linear unless told otherwise;
    // z has the same start and goal.
    ExpectVec(go->transform().position(), {2, 1, 5});
    EXPECT_TRUE(Tweens::IsTweening(*go));
    Seconds(0.5);
    ExpectVec(go->transform().position(), {4, 2, 5});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(*go));
    // Runs on past the end to show that the completion is not sent again.
    Seconds(1.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AxesGivenAsNaNAreLeftToOthers) {
    Tweens::MoveTo(*go, {NaN, 3, NaN}, TweenArgs{}.Time(1.0f));
    // Both moves run on one object at once. This one ends first and leaves x at 6, while the other
    // carries on with y alone.
    Tweens::MoveTo(*go, {6, NaN, NaN}, TweenArgs{}.Time(0.5f));
    Seconds(1.0);
    ExpectVec(go->transform().position(), {6, 3, 0});

    go->transform().localScale = {2, 2, 1};
    Tweens::ScaleTo(*go, {NaN, 0, NaN}, TweenArgs{}.Time(0.5f));
    Seconds(0.5);
    ExpectVec(go->transform().localScale, {2, 0, 1});
}

TEST_F(TweenTest, LocalAndWorldMovesUnderAMovedParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    go->transform().SetParent(&parent->transform(), false);
    GameObject* other = GameObject::Create("other");
    other->transform().SetParent(&parent->transform(), false);

    Tweens::MoveTo(*go, {1, 1, 0}, TweenArgs{}.Time(0.5f).Local());
    // Without Local() the goal is in world space: under a parent at x = 10 the object must end at
    // local x = -9.
    Tweens::MoveTo(*other, {1, 1, 0}, TweenArgs{}.Time(0.5f));
    Seconds(0.5);
    ExpectVec(go->transform().localPosition, {1, 1, 0});
    ExpectVec(go->transform().position(), {11, 1, 0});
    ExpectVec(other->transform().position(), {1, 1, 0});
}

TEST_F(TweenTest, EaseShapesTheWayButNotTheEnd) {
    Tweens::MoveTo(*go, {8, 0, 0}, TweenArgs{}.Time(1.0f).Ease("easeInCubic"));
    Seconds(0.5);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-4f);  // 8 * 0.5^3
    Seconds(0.5);
    EXPECT_FLOAT_EQ(go->transform().position().x, 8.0f);
}

TEST_F(TweenTest, UnknownEaseWarnsAndRunsLinear) {
    Tweens::MoveTo(*go, {8, 0, 0}, TweenArgs{}.Time(1.0f).Ease("easeInSomething"));
    // The warning is expected from the start call itself, before a frame has run.
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "easeInSomething"), 1);
    Seconds(0.25);
    // A quarter of the way to 8 is 2; a cubic ease-in would give only 0.125 here.
    EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, PingPongGoesThereAndBackForever) {
    int completed = 0;
    go->transform().SetPosition({1, 1, 0});
    Tweens::MoveTo(*go, {3, 5, 0},
                   TweenArgs{}.Time(1.0f).Loop(eng::LoopType::PingPong).OnComplete([&] { ++completed; }));
    Seconds(1.0);
    ExpectVec(go->transform().position(), {3, 5, 0});
    Seconds(0.5);
    // Half a second into the way back lies midway between {3, 5, 0} and {1, 1, 0}.
    ExpectVec(go->transform().position(), {2, 3, 0});
    Seconds(0.5);
    ExpectVec(go->transform().position(), {1, 1, 0});
    // A cycle there and back takes 2 s, so going from 2 s to 5 s is one cycle and one way out,
    // ending at the far point; one more second brings it home.
    Seconds(3.0);  // two more cycles
    ExpectVec(go->transform().position(), {3, 5, 0});
    Seconds(1.0);
    ExpectVec(go->transform().position(), {1, 1, 0});
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Tweens::IsTweening(*go));
}

TEST_F(TweenTest, LoopStartsOverFromItsStart) {
    Tweens::MoveTo(*go, {4, 0, 0}, TweenArgs{}.Time(1.0f).Loop(eng::LoopType::Loop));
    // 0.25 s into the second run gives 4 * 0.25 = 1. The next 2.5 s lead to 3.75 s, so 0.75 of the
    // fourth run gives 3.
    Seconds(1.25);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-4f);
    Seconds(2.5);
    EXPECT_NEAR(go->transform().position().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPausedAndGameTimeOnesWait) {
    GameObject* menu = GameObject::Create("menu");
    Tweens::MoveTo(*go, {4, 0, 0}, TweenArgs{}.Time(1.0f));
    Tweens::MoveTo(*menu, {4, 0, 0}, TweenArgs{}.Time(1.0f).RealTime());
    eng::Time::SetTimeScale(0.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(go->transform().position().x, 0.0f);
    EXPECT_NEAR(menu->transform().position().x, 2.0f, 1e-4f);
    // At half speed one real second adds 0.5 s of game time, so the paused tween gets half way,
    // while the real-time one has had 1.5 s and is done.
    eng::Time::SetTimeScale(0.5f);
    Seconds(1.0);
    EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(menu->transform().position().x, 4.0f);
    // Put back because the scale is global and would slow whatever runs next.
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItBegins) {
    Tweens::MoveTo(*go, {10, 0, 0}, TweenArgs{}.Time(1.0f).Delay(0.5f));
    Seconds(0.25);
    go->transform().SetPosition({6, 0, 0});  // moved by something else while waiting
    Seconds(0.25);
    EXPECT_FLOAT_EQ(go->transform().position().x, 6.0f);
    Seconds(0.5);
    // Midway from 6 to 10 is 8. Had the start been read when the tween was created, at x = 0, this
    // would be 5.
    EXPECT_NEAR(go->transform().position().x, 8.0f, 1e-4f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(go->transform().position().x, 10.0f);
}

TEST_F(TweenTest, StopByNameLeavesTheOthersRunning) {
    GameObject* b = GameObject::Create("b");
    int completions = 0;
    auto count = [&] { ++completions; };
    Tweens::MoveTo(*go, {4, 0, 0}, TweenArgs{}.Name("GrwDenom7").Time(1.0f).OnComplete(count));
    Tweens::MoveTo(*b, {4, 0, 0}, TweenArgs{}.Name("ColDenom7").Time(1.0f).OnComplete(count));
    Tweens::ScaleTo(*go, {3, 3, 3}, TweenArgs{}.Name("other").Time(1.0f).OnComplete(count));
    Seconds(0.5);
    EXPECT_EQ(Tweens::Stop("GrwDenom7"), 1);
    Seconds(0.5);
    EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-4f);  // stays where it was stopped
    EXPECT_FLOAT_EQ(b->transform().position().x, 4.0f);
    ExpectVec(go->transform().localScale, {3, 3, 3});
    // A stopped tween sends no completion, so only the two that reached their goals are counted.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, StopByObjectByNameOnAnObjectAndAll) {
    GameObject* b = GameObject::Create("b");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&go->transform());
    Tweens::MoveTo(*go, {4, 0, 0}, TweenArgs{}.Name("x"));
    Tweens::MoveTo(*b, {4, 0, 0}, TweenArgs{}.Name("x"));
    Tweens::MoveTo(*child, {4, 0, 0}, TweenArgs{}.Name("x"));
    EXPECT_EQ(Tweens::StopByName(*b, "y"), 0);
    EXPECT_EQ(Tweens::StopByName(*b, "x"), 1);
    // Only the object's own tween is stopped; the child's keeps running until the call with true
    // below.
    EXPECT_EQ(Tweens::Stop(*go), 1);
    EXPECT_TRUE(Tweens::IsTweening(*child));
    Tweens::MoveTo(*go, {4, 0, 0});
    // Two: the tween just started and the child's, left over from the start of the test.
    EXPECT_EQ(Tweens::Stop(*go, true), 2);
    Tweens::MoveTo(*go, {4, 0, 0});
    Tweens::MoveTo(*b, {4, 0, 0});
    EXPECT_EQ(Tweens::StopAll(), 2);
    Seconds(1.0);
    // No frame ran while tweens were alive, so the object never left its start.
    EXPECT_FLOAT_EQ(go->transform().position().x, 0.0f);
    EXPECT_EQ(eng::TweenSystem::Current().Count(), 0u);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsSilently) {
    int completed = 0;
    Tweens::MoveTo(*go, {4, 0, 0},
                   TweenArgs{}.Time(0.5f).OnComplete([&] { ++completed; }).OnComplete("Arrived"));
    Seconds(0.25);
    eng::Object::Destroy(go);
    Seconds(1.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(eng::TweenSystem::Current().Count(), 0u);
    // With its object gone the tween must drop the "Arrived" message too, without a warning that
    // nobody received it.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TweenTest, CompletionByMethodNameReachesTheObjectOrTheNamedReceiver) {
    auto* own = go->AddComponent<Receiver>();
    GameObject* other = GameObject::Create("other");
    auto* theirs = other->AddComponent<Receiver>();
    Tweens::RotateTo(*go, 90.0f, TweenArgs{}.Time(0.25f).OnComplete("Arrived"));
    Tweens::RotateTo(*go, 90.0f, TweenArgs{}.Time(0.25f).OnComplete("Arrived", other));
    Tweens::RotateTo(*go, 90.0f, TweenArgs{}.Name("lost").Time(0.25f).OnComplete("NoSuchMethod"));
    Seconds(0.25);
    // Stays at 1 although three tweens ran on this object: the second names another receiver and
    // the third a method that does not exist.
    EXPECT_EQ(own->arrived, 1);
    EXPECT_EQ(theirs->arrived, 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "NoSuchMethod"), 1);
}

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
    go->transform().localRotation = 350.0f;
    Tweens::RotateTo(*go, 0.0f, TweenArgs{}.Time(1.0f).Ease("easeInCubic"));
    Seconds(0.5);
    // Adding 360 before fmod folds a slightly negative angle into 0 to 360. Cubic at half time is
    // 0.125, so the short way stands at 351.25, while the long way down would stand at 306.25 and
    // fail the check.
    const float mid = std::fmod(go->transform().rotation() + 360.0f, 360.0f);
    EXPECT_GT(mid, 350.0f);
    Seconds(0.5);
    EXPECT_NEAR(std::fmod(go->transform().rotation() + 360.0f, 360.0f), 0.0f, 1e-3f);

    go->transform().localRotation = 10.0f;
    Tweens::RotateTo(*go, 190.0f, TweenArgs{}.Time(1.0f));
    Seconds(0.5);
    // Both ways round are exactly 180 degrees here; the tween is expected to go up, through 100
    // and not -80.
    EXPECT_NEAR(go->transform().localRotation, 100.0f, 1e-3f);
}

TEST_F(TweenTest, ColourAndAlphaDriveTheObjectAndItsChildren) {
    auto* own = go->AddComponent<Tint>();
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&go->transform());
    auto* childTint = child->AddComponent<Tint>();
    childTint->color = {0.2f, 0.4f, 0.6f, 0.5f};
    child->SetActive(false);  // hidden children fade too

    Tweens::AlphaTo(*go, 0.0f, TweenArgs{}.Time(1.0f));
    Seconds(0.5);
    EXPECT_NEAR(own->color.a, 0.5f, 1e-4f);
    // Each target fades from its own alpha, so the child goes from 0.5 to 0.25 while the parent
    // goes from 1 to 0.5.
    EXPECT_NEAR(childTint->color.a, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(childTint->color.r, 0.2f);  // alpha only
    Seconds(0.5);
    EXPECT_FLOAT_EQ(own->color.a, 0.0f);
    EXPECT_FLOAT_EQ(childTint->color.a, 0.0f);

    Tweens::ColorTo(*go, {1, 0, 0, 1}, TweenArgs{}.Time(0.5f), eng::ColorChannels::Rgb);
    Seconds(0.5);
    // The goal's alpha of 1 is ignored under Rgb, so the 0 left by the fade stays.
    EXPECT_EQ(own->color, (Color{1, 0, 0, 0}));
}

TEST_F(TweenTest, ColourFromShowsItsColourAtOnceAndReturns) {
    auto* tint = go->AddComponent<Tint>();
    tint->color = {0.1f, 0.2f, 0.3f, 0.8f};
    Tweens::ColorFrom(*go, {1, 1, 0, 1}, TweenArgs{}.Time(2.0f).Delay(0.01f), eng::ColorChannels::Rgb);
    // The colour is shown before a frame has run, even though a delay is set; alpha keeps its 0.8.
    EXPECT_EQ(tint->color, (Color{1, 1, 0, 0.8f}));
    // Delay and duration add up to 2.01 s, so the end falls in the 17th frame, at 2.125 s.
    Seconds(2.125);
    EXPECT_NEAR(tint->color.r, 0.1f, 1e-5f);
    EXPECT_NEAR(tint->color.g, 0.2f, 1e-5f);
    EXPECT_NEAR(tint->color.b, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.8f);
}

TEST_F(TweenTest, ValueTweenHandsOutEachValueAndEndsWithItsOwner) {
    std::vector<float> seen;
    Tweens::ValueTo(*go, 2.0f, 4.0f, TweenArgs{}.Time(0.5f).OnUpdate([&](float v) { seen.push_back(v); }));
    Seconds(1.0);
    // Four frames of 1/8 s add 0.5 each. The first value handed out is 2.5, not the start, and
    // nothing follows once 4 is reached.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 3.0f, 3.5f, 4.0f}));

    GameObject* owner = GameObject::Create("camera");
    seen.clear();
    Tweens::ValueTo(*owner, 0.0f, 1.0f, TweenArgs{}.Time(1.0f).OnUpdate([&](float v) { seen.push_back(v); }));
    Seconds(0.25);
    eng::Object::DestroyImmediate(owner);
    Seconds(1.0);
    // Two frames ran before the owner was destroyed, and none of the later ones may call back.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyBegan) {
    go->transform().localScale = {1, 1, 1};
    go->transform().SetPosition({2, 3, 0});
    Tweens::PunchScale(*go, {1.2f, 1.2f, 0}, TweenArgs{}.Time(2.0f).Delay(0.01f));
    Tweens::ShakePosition(*go, {0.25f, 0, 0}, TweenArgs{}.Time(0.5f).RealTime());
    float biggest = 0.0f;
    float furthest = 0.0f;
    bool shookY = false;
    // 17 frames make 2.125 s, enough for the punch's 2.01 s; the shake ends well before that.
    for (int i = 0; i < 17; ++i) {
        runtime.RunFrame();
        biggest = std::max(biggest, go->transform().localScale.x);
        furthest = std::max(furthest, std::abs(go->transform().position().x - 2.0f));
        // An exact comparison works because the shake has no amount on y and must not write to it.
        shookY = shookY || go->transform().position().y != 3.0f;
        EXPECT_EQ(go->transform().localScale.z, 1.0f);  // an axis with no amount is left alone
    }
    // The scale has to swing well above its start of 1 during the punch, yet be back at exactly
    // that size afterwards.
    EXPECT_GT(biggest, 1.6f);
    EXPECT_LE(furthest, 0.25f);
    EXPECT_GT(furthest, 0.0f);
    EXPECT_FALSE(shookY);
    ExpectVec(go->transform().localScale, {1, 1, 1});
    ExpectVec(go->transform().position(), {2, 3, 0});
    EXPECT_FALSE(Tweens::IsTweening(*go));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOthersRunOn) {
    GameObject* b = GameObject::Create("b");
    Tweens::MoveTo(*go, {1, 0, 0},
                   TweenArgs{}.Time(0.25f).OnComplete([] { throw std::runtime_error("boom"); }));
    Tweens::MoveTo(*b, {1, 0, 0}, TweenArgs{}.Time(0.5f));
    // Runs beyond the throw at 0.25 s, so the second tween has to finish in frames that follow it.
    Seconds(0.5);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception, "boom"), 1);
    EXPECT_FLOAT_EQ(b->transform().position().x, 1.0f);
}

TEST_F(TweenTest, ATweenStartedFromACompletionStartsOnTheNextFrame) {
    // Capturing this is enough, since the fixture outlives the tween and holds the object.
    Tweens::MoveTo(*go, {1, 0, 0}, TweenArgs{}.Time(0.25f).OnComplete([this] {
        Tweens::MoveTo(*go, {1, 4, 0}, TweenArgs{}.Time(0.25f));
    }));
    Seconds(0.25);
    // The completion ran in the frame just finished, and the new tween must not have used any of
    // that frame's time: y is still 0.
    ExpectVec(go->transform().position(), {1, 0, 0});
    runtime.RunFrame();
    // One frame of the two that 0.25 s takes, so y is half way to 4.
    ExpectVec(go->transform().position(), {1, 2, 0});
    runtime.RunFrame();
    ExpectVec(go->transform().position(), {1, 4, 0});
}

}  // namespace
