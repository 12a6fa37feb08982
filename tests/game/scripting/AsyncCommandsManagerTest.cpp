/*
 * Schedules delayed and repeating commands through MainBehaviour and checks when they are called,
 * how they are stopped and which entries the manager still lists. A test hands RecordingTrigger
 * objects to the level, advances a virtual clock by whole frames, then compares the counters on
 * the triggers with the names in commandsList(). Nothing happens between frames, so a call count
 * depends on the number of frames run and on the time scale, not on real time. Stops reach a
 * command object through StopCommand, while StopAllCommands drops the runs without telling the
 * objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/MainBehaviour.h"
#include "game/scripting/ScriptingTestTrigger.h"

namespace game {
namespace {

using scriptingtest::RecordingTrigger;

// Both the virtual clock and Advance() use this step, so seconds turn into frames exactly: 1.9 s
// is 114 frames and 2.1 s is 126.
constexpr double kFrame = 1.0 / 60.0;

class AsyncCommandsTest : public ::testing::Test {
  protected:
    AsyncCommandsTest() {
        eng::Log::SetEcho(false);
        runtime.UseVirtualClock(kFrame);
        level = eng::GameObject::Create("Level")->AddComponent<MainBehaviour>();
        manager = level->asyncCommands();
    }
    // The time scale and the log echo are static settings that outlive the fixture, so they are
    // put back here for whichever test runs next.
    ~AsyncCommandsTest() override {
        eng::Time::SetTimeScale(1.0f);
        eng::Log::SetEcho(true);
    }

    // Runs frames for `seconds` of unscaled time.
    void Advance(double seconds) { runtime.RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }

    // Goes through the level, not straight to the manager, so the same entry point is exercised as
    // with level->StopCommand(). A frequency of 0 asks for a single call.
    void Schedule(RecordingTrigger& trigger, float delay, float frequency, const std::string& name,
                  EventParameters parameters = nullptr) {
        level->CallCommandAsync(trigger.Callback(), trigger, delay, frequency, std::move(parameters), {},
                                name);
    }

    // Names come in list order, which is the order of adding, and include finished runs that still
    // have an entry.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const AsyncCommand& c : manager->commandsList())
            names.push_back(c.name);
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the capture is there before the
    // runtime starts and until after it has gone.
    eng::LogCapture log;
    eng::Runtime runtime;
    MainBehaviour* level = nullptr;
    AsyncCommandsManager* manager = nullptr;
};

TEST_F(AsyncCommandsTest, DelaysAndRepeatsCountGameTime) {
    struct Case {
        const char* what;
        float delay;
        float frequency;
        float timeScale;
        double seconds;  // unscaled
        int calls;
    };
    // A repeating run with delay 0 is called in the next frame and then once a second: in 3.5 s
    // that is near 0, 1, 2 and 3 s, four calls. At half speed 4.1 s are 2.05 s of game time,
    // giving calls near 0, 1 and 2, three in total. At time scale 0 a run with no delay still gets
    // its first call, but no repeat.
    const Case cases[] = {
        {"delay 2, once: not yet", 2.0f, 0.0f, 1.0f, 1.9, 0},
        {"delay 2, once: called", 2.0f, 0.0f, 1.0f, 2.1, 1},
        {"delay 2, once: never again", 2.0f, 0.0f, 1.0f, 10.0, 1},
        {"frequency below 0.001 is once", 0.5f, 0.0005f, 1.0f, 5.0, 1},
        {"delay 0, every 1 s: next frame", 0.0f, 1.0f, 1.0f, kFrame, 1},
        {"delay 0, every 1 s: for 3.5 s", 0.0f, 1.0f, 1.0f, 3.5, 4},
        {"half speed stretches the delay", 1.0f, 0.0f, 0.5f, 1.9, 0},
        {"half speed: called at 2 s", 1.0f, 0.0f, 0.5f, 2.1, 1},
        {"half speed stretches the repeats", 0.0f, 1.0f, 0.5f, 4.1, 3},
        {"time scale 0 holds a delay", 0.5f, 0.0f, 0.0f, 5.0, 0},
        {"time scale 0 holds repeats", 0.0f, 1.0f, 0.0f, 5.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->StopAllCommands();
        eng::Time::SetTimeScale(c.timeScale);
        RecordingTrigger trigger;
        Schedule(trigger, c.delay, c.frequency, "run");
        EXPECT_EQ(trigger.triggers, 0) << "never during the raise";
        Advance(c.seconds);
        EXPECT_EQ(trigger.triggers, c.calls);
        // The trigger ends with this pass, so its runs and its finished entry are dropped first
        // and the next row starts from an empty list.
        manager->StopAllCommands();
    }
}

TEST_F(AsyncCommandsTest, AHeldRunGoesOnWhenTimeRunsAgain) {
    eng::Time::SetTimeScale(0.0f);
    RecordingTrigger trigger;
    Schedule(trigger, 0.5f, 0.0f, "run");
    // Three seconds at time scale 0 use up none of the 0.5 s delay, so the 0.6 s after the scale
    // is restored are enough to reach the call.
    Advance(3.0);
    EXPECT_EQ(trigger.triggers, 0);
    eng::Time::SetTimeScale(1.0f);
    Advance(0.6);
    EXPECT_EQ(trigger.triggers, 1);
}

TEST_F(AsyncCommandsTest, StopsByExactNameOrPrefixFromTheLastAdded) {
    struct Case {
        const char* commandName;
        bool isPrefix;
        std::vector<std::string> stopped;  // in the order Stop() was called
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"cloud", true, {"cloud_2", "cloud_1"}, {"rain"}},
        {"cloud", false, {}, {"cloud_1", "cloud_2", "rain"}},
        {"cloud_1", false, {"cloud_1"}, {"cloud_2", "rain"}},
        {"", true, {"rain", "cloud_2", "cloud_1"}, {}},
        {"", false, {}, {"cloud_1", "cloud_2", "rain"}},
        {"cloud_1x", true, {}, {"cloud_1", "cloud_2", "rain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandName) + (c.isPrefix ? " (prefix)" : " (exact)"));
        std::vector<std::string> stops;
        // The three triggers write into one shared vector, which is what makes the order of stops
        // across objects visible.
        RecordingTrigger cloud1("cloud_1", &stops), cloud2("cloud_2", &stops), rain("rain", &stops);
        Schedule(cloud1, 0.0f, 1.0f, "cloud_1");
        Schedule(cloud2, 0.0f, 1.0f, "cloud_2");
        Schedule(rain, 0.0f, 1.0f, "rain");
        Advance(0.5);
        level->StopCommand(c.commandName, c.isPrefix);
        EXPECT_EQ(stops, c.stopped);
        EXPECT_EQ(ListedNames(), c.left);
        Advance(2.0);
        // Stopped runs call nothing more; the others go on.
        for (RecordingTrigger* t : {&cloud1, &cloud2, &rain}) {
            const bool stopped = t->stops > 0;
            // A surviving run has been called in its first frame and near 1 s and 2 s by the 2.5 s
            // mark, three times. A stopped one keeps the single call it got before the stop at 0.5
            // s.
            EXPECT_EQ(t->triggers, stopped ? 1 : 3) << t->label;
        }
        manager->StopAllCommands();
    }
}

TEST_F(AsyncCommandsTest, FinishedRunsKeepOneEntryPerNameAndCommandObject) {
    RecordingTrigger hit("hit"), other("other");
    for (int i = 0; i < 10000; ++i)
        Schedule(hit, 0.0f, 0.0f, "hit");
    // Same name but another command object, so its finished entry must not be merged with that of
    // `hit`.
    Schedule(other, 0.0f, 0.0f, "hit");
    runtime.RunFrame();
    // Merging concerns the list alone: the 10000 runs are still called one by one. Without it the
    // list would grow with every one-off command a level raises.
    EXPECT_EQ(hit.triggers, 10000);
    // One finished entry for each command object under that name.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"hit", "hit"}));

    // A waiting run of the same command is listed beside its finished one.
    Schedule(hit, 5.0f, 0.0f, "hit");
    EXPECT_EQ(manager->commandsList().size(), 3u);

    // A stop still reaches each command object, once per listed entry: not once per run.
    level->StopCommand("hit", false);
    EXPECT_EQ(hit.stops, 2);  // the finished entry and the waiting one
    EXPECT_EQ(other.stops, 1);
    EXPECT_TRUE(manager->commandsList().empty());
    // Passes the 5 s delay of the waiting run, to show that the stop cancelled it.
    Advance(6.0);
    EXPECT_EQ(hit.triggers, 10000);
}

TEST_F(AsyncCommandsTest, RunsSkipParameterObjectsAndCommandObjectsThatAreGone) {
    // "go1" destroyed between the dispatch and the delayed run: the run sees it absent.
    eng::GameObject* go1 = eng::GameObject::Create("go1");
    auto parameters = std::make_shared<EventParameterMap>();
    parameters->emplace("go1", EventParameter(go1));
    RecordingTrigger delayed;
    Schedule(delayed, 0.5f, 0.0f, "delayed", parameters);
    // The map still has its "go1" entry after this; it is the object behind the entry that reads
    // as absent when the run comes at 0.5 s.
    eng::Object::DestroyImmediate(go1);
    Advance(1.0);
    EXPECT_EQ(delayed.go1Present, std::vector<bool>{false});

    // A repeating run: present at its first call, absent at the next ones.
    eng::GameObject* go1b = eng::GameObject::Create("go1");
    auto again = std::make_shared<EventParameterMap>();
    again->emplace("go1", EventParameter(go1b));
    RecordingTrigger repeating;
    Schedule(repeating, 0.0f, 1.0f, "repeating", again);
    runtime.RunFrame();
    eng::Object::Destroy(go1b);
    Advance(2.1);
    // The first call came in the frame before the destruction, the other two near 1 s and 2 s
    // after it.
    EXPECT_EQ(repeating.go1Present, (std::vector<bool>{true, false, false}));

    // The command object itself unloaded while its run waits: nothing is called and the run
    // is forgotten (there is nothing left for a stop to reach).
    auto gone = std::make_unique<RecordingTrigger>();
    int callsAfterFree = 0;
    // The counter lives outside the trigger, so it can still be read once the trigger has been
    // freed.
    gone->onTrigger = [&callsAfterFree] { ++callsAfterFree; };
    Schedule(*gone, 0.5f, 1.0f, "gone");
    gone.reset();
    Advance(3.0);
    EXPECT_EQ(callsAfterFree, 0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"delayed", "repeating"}));
}

TEST_F(AsyncCommandsTest, ARunStoppingItselfEndsAfterItsCall) {
    RecordingTrigger blink("blink");
    blink.onTrigger = [this, &blink] {
        // The count already includes the current call here, so the stop comes from inside the
        // second call and the one due near 1 s is not made.
        if (blink.triggers == 2) level->StopCommand("blink", false);
    };
    Schedule(blink, 0.0f, 0.5f, "blink");
    Advance(3.0);
    EXPECT_EQ(blink.triggers, 2);
    EXPECT_EQ(blink.stops, 1);
    EXPECT_TRUE(manager->commandsList().empty());

    // A one-off run stopping itself from its only call leaves no finished entry behind.
    RecordingTrigger once("once");
    // The stop removes the entry while the run is still inside its call, and finishing that call
    // must not add one again.
    once.onTrigger = [this] { level->StopCommand("once", false); };
    Schedule(once, 0.0f, 0.0f, "once");
    Advance(0.5);
    EXPECT_EQ(once.triggers, 1);
    EXPECT_EQ(once.stops, 1);
    EXPECT_TRUE(manager->commandsList().empty());
}

TEST_F(AsyncCommandsTest, StopAllEndsEveryRunWithoutStoppingTheCommandObjects) {
    RecordingTrigger waiting("waiting"), repeating("repeating"), finished("finished");
    Schedule(finished, 0.0f, 0.0f, "finished");
    runtime.RunFrame();
    Schedule(waiting, 1.0f, 0.0f, "waiting");
    Schedule(repeating, 0.0f, 0.5f, "repeating");
    manager->StopAllCommands();
    Advance(3.0);
    // `finished` is left out of this sum because it was called in the frame before the stop. The
    // other two had not had a frame yet.
    EXPECT_EQ(waiting.triggers + repeating.triggers, 0);
    EXPECT_EQ(waiting.stops + repeating.stops + finished.stops, 0);
    EXPECT_TRUE(manager->commandsList().empty());
}

}  // namespace
}  // namespace game
