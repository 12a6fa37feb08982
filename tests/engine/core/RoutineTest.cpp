/*
 * Pins down when coroutine routines start, wait, resume and end. A test starts routines on a Host
 * behaviour, drives the runtime frame by frame on the virtual clock, and then reads what the
 * bodies left in the shared journal or behind the pointers they were given. The fixture builds the
 * runtime first, so that the host object has somewhere to live. A body runs up to its first wait
 * inside the start call itself, which is why several tests check for entries before any frame has
 * run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/TestRecorder.h"
#include "engine/core/Time.h"

namespace {

using enginetest::Count;
using enginetest::Journal;

// Runs whatever routine body a test hands it.
class Host : public eng::Behaviour {
  public:
    // The std::function dies when Run returns while the coroutine may still be waiting, so bodies
    // that wait themselves capture nothing and reach the host through their parameter.
    eng::RoutineHandle Run(std::function<eng::Routine(Host&)> body) { return StartRoutine(body(*this)); }
    // Assigned from Run's result, after the body has reached its first wait, so a body may read it
    // only past that wait.
    eng::RoutineHandle self;
};

class RoutineTest : public ::testing::Test, public enginetest::EngineFixture {
  protected:
    Host* host = eng::GameObject::Create("host")->AddComponent<Host>();
};

// Routine bodies take their state as parameters: a coroutine keeps copies of its
// parameters, while a lambda's captures die with the lambda object.
eng::Routine RecordFrameAfter(float seconds, std::int64_t* out) {
    co_await eng::WaitForSeconds{seconds};
    *out = eng::Time::frameCount();
}

eng::Routine SetAfterScaled(float seconds, bool* flag) {
    co_await eng::WaitForSeconds{seconds};
    *flag = true;
}

eng::Routine SetAfterReal(float seconds, bool* flag) {
    co_await eng::WaitForRealSeconds{seconds};
    *flag = true;
}

// The name is taken by value so the coroutine owns it. A wait follows the last entry too: with 3
// times it writes 0 at the start, 1 and 2 in the next two frames, and ends in the third.
eng::Routine Ticker(std::string name, int times) {
    for (int i = 0; i < times; ++i) {
        Journal().push_back(name + std::to_string(i));
        co_await eng::NextFrame{};
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrameInStartOrder) {
    host->Run([](Host&) { return Ticker("a", 3); });
    host->Run([](Host&) { return Ticker("b", 3); });
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a0", "b0"}));
    runtime.RunFrames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(RoutineTest, StoppedFromInsideItselfNeverResumes) {
    host->self = host->Run([](Host& h) -> eng::Routine {
        Journal().push_back("before");
        co_await eng::NextFrame{};
        // Stopping does not cut the running step short: the body goes on to its next co_await and
        // is not resumed from there.
        h.StopRoutine(h.self);
        Journal().push_back("after stop, same step");
        co_await eng::NextFrame{};
        Journal().push_back("resumed");
    });
    runtime.RunFrames(4);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"before", "after stop, same step"}));
    EXPECT_FALSE(host->self.IsRunning());
}

TEST_F(RoutineTest, StopAndStopAllEndWaitingRoutines) {
    auto a = host->Run([](Host&) { return Ticker("a", 10); });
    host->Run([](Host&) { return Ticker("b", 10); });
    EXPECT_TRUE(a.IsRunning());
    host->StopRoutine(a);
    host->StopRoutine(a);  // harmless
    runtime.RunFrame();
    EXPECT_EQ(Count("a1"), 0);
    EXPECT_EQ(Count("b1"), 1);
    host->StopAllRoutines();
    runtime.RunFrame();
    EXPECT_EQ(Count("b2"), 0);
}

TEST_F(RoutineTest, WaitForSecondsZeroResumesOnALaterFrame) {
    std::int64_t resumedAt = -1;
    host->StartRoutine(RecordFrameAfter(0.0f, &resumedAt));
    EXPECT_EQ(resumedAt, -1);
    runtime.RunFrame();
    EXPECT_EQ(resumedAt, 1);

    // Started inside a frame, it still waits for the next one.
    resumedAt = -1;
    class StartsInUpdate : public eng::Behaviour {
      public:
        std::int64_t* out;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            StartRoutine(RecordFrameAfter(0.0f, out));
        }
    };
    eng::GameObject::Create("u")->AddComponent<StartsInUpdate>()->out = &resumedAt;
    runtime.RunFrame();  // frame 2: started in its Update
    EXPECT_EQ(resumedAt, -1);
    runtime.RunFrame();
    EXPECT_EQ(resumedAt, 3);
}

TEST_F(RoutineTest, WaitsLastTheirTimeOnTheVirtualClock) {
    struct Case {
        float seconds;
        std::int64_t frame;  // the frame it resumes in
    };
    // At 60 frames a second 0.01 s is less than one frame and still costs one, while 0.02 s is
    // past the first (0.0167) and resumes in the second (0.0333). 70 frames outlast the longest
    // wait, so no case leaks into the next.
    for (const Case c :
         {Case{1.0f, 60}, Case{0.5f, 30}, Case{0.01f, 1}, Case{1.0f / 60.0f, 1}, Case{0.02f, 2}}) {
        std::int64_t resumedAt = -1;
        const std::int64_t start = eng::Time::frameCount();
        host->StartRoutine(RecordFrameAfter(c.seconds, &resumedAt));
        runtime.RunFrames(70);
        EXPECT_EQ(resumedAt - start, c.frame) << c.seconds << " s";
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealTimeOnes) {
    bool scaled = false;
    bool real = false;
    host->StartRoutine(SetAfterScaled(0.5f, &scaled));
    host->StartRoutine(SetAfterReal(0.5f, &real));
    eng::Time::SetTimeScale(0.0f);
    runtime.RunFrames(60);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    eng::Time::SetTimeScale(1.0f);
    // The frozen frames counted nothing towards the 0.5 s, so the full 30 frames are still due.
    runtime.RunFrames(30);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, EndOfFrameRoutinesRunAfterLateUpdate) {
    host->gameObject().AddComponent<enginetest::Recorder>();
    runtime.RunFrame();
    // Drops the entries of start-up and the first frame, leaving one steady frame to compare.
    Journal().clear();
    host->Run([](Host&) -> eng::Routine {
        co_await eng::WaitForEndOfFrame{};
        Journal().push_back("end of frame");
    });
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"FixedUpdate:host", "Update:host", "LateUpdate:host",
                                                   "end of frame"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    host->Run([](Host&) -> eng::Routine {
        Journal().push_back("outer start");
        // inner0 is written at once and inner1 in frame 1; the inner routine ends in frame 2, and
        // only then does the outer one go on.
        co_await Ticker("inner", 2);
        Journal().push_back("outer end");
    });
    runtime.RunFrames(4);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"outer start", "inner0", "inner1", "outer end"}));
}

TEST_F(RoutineTest, StopWhenTheirObjectIsDeactivatedOrDestroyedAndCannotStartOnAnInactiveOne) {
    host->Run([](Host&) { return Ticker("a", 100); });
    // Switching off ends the routine for good; switching on again does not bring it back.
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    runtime.RunFrames(2);
    EXPECT_EQ(Count("a1"), 0);

    auto b = host->Run([](Host&) { return Ticker("b", 100); });
    eng::Object::DestroyImmediate(&host->gameObject());
    EXPECT_FALSE(b.IsRunning());
    runtime.RunFrames(2);
    EXPECT_EQ(Count("b1"), 0);

    auto* sleeper = eng::GameObject::Create("sleeper");
    Host* h = sleeper->AddComponent<Host>();
    sleeper->SetActive(false);
    // The lambda still creates the coroutine, but none of its body runs, so c0 is missing, and the
    // returned handle tests false.
    EXPECT_FALSE(h->Run([](Host&) { return Ticker("c", 1); }));
    EXPECT_EQ(Count("c0"), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "inactive"), 1);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    host->Run([](Host&) -> eng::Routine {
        // Waiting first makes the throw happen inside a frame, not inside the start call.
        co_await eng::NextFrame{};
        throw std::logic_error("routine broke");
    });
    host->Run([](Host&) { return Ticker("ok", 3); });
    runtime.RunFrames(3);
    EXPECT_EQ(Count("ok2"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception, "std::logic_error: routine broke"), 1);
}

TEST_F(RoutineTest, AFailingWaitConditionEndsItsRoutineWithOneLogLine) {
    auto h = host->StartRoutine([]() -> eng::Routine {
        co_await eng::WaitUntil{[]() -> bool { throw std::runtime_error("no condition"); }};
        Journal().push_back("passed");
    }());
    runtime.RunFrames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Count("passed"), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception, "no condition"), 1);
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    int polls = 0;
    bool open = false;
    bool passed = false;
    // The condition is an object of its own, kept by the routine while it waits.
    host->StartRoutine([](int* p, bool* o, bool* done) -> eng::Routine {
        co_await eng::WaitUntil{[p, o] {
            ++*p;
            return *o;
        }};
        *done = true;
    }(&polls, &open, &passed));
    runtime.RunFrames(3);
    // Three polls in three frames: the condition is not tested during the start call.
    EXPECT_EQ(polls, 3);
    open = true;
    runtime.RunFrame();
    EXPECT_TRUE(passed);
}

}  // namespace
