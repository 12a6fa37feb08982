// The stop command ends the running level's scheduled runs by exact name or by prefix,
// from an event or from a scheduled run of its own, and does nothing outside a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObjectCommandsKit.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/StopCommandCommand.h"

namespace {

using objectcommandstest::Event;

class StopCommandCommandTest : public objectcommandstest::ObjectCommandsFixture {
  protected:
    // Three runs repeating every half second from the next frame on.
    void StartBlinking() {
        for (const char* name : {"blink_a", "blink_b", "glow"})
            Event(scriptingtest::Recording(name), 0.0f, 0.5f, name)->Trigger(nullptr);
        // Drops the lines written at dispatch, so tests see only what happens after the three runs
        // are scheduled.
        Journal().clear();
    }
    // Names in the scheduler's own list order, which the tests expect to be the order of adding.
    static std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const game::AsyncCommand& c :
             game::PMMainServices::mainBehaviour->asyncCommands()->commandsList())
            names.push_back(c.name);
        return names;
    }
    // Picks the journal lines of one kind and strips the kind and its colon: "run" turns
    // "run:glow" into "glow".
    static std::vector<std::string> Lines(const std::string& kind) {
        std::vector<std::string> found;
        for (const std::string& line : Journal()) {
            if (line.rfind(kind + ":", 0) == 0) found.push_back(line.substr(kind.size() + 1));
        }
        return found;
    }
    static std::shared_ptr<game::StopCommandCommand> Stopper(const std::string& name, bool prefix) {
        auto stop = std::make_shared<game::StopCommandCommand>();
        stop->nameOfCommandToStop = name;
        stop->nameIsPrefix = prefix;
        return stop;
    }
};

TEST_F(StopCommandCommandTest, StopsTheLevelsRunsByNameOrPrefix) {
    struct Case {
        const char* name;
        bool prefix;
        std::vector<std::string> left;
        std::vector<std::string> stopped;  // later-added runs first
    };
    // An exact "blink" stops nothing because no run has just that name, while an empty prefix
    // matches every run.
    const Case cases[] = {
        {"blink", true, {"glow"}, {"blink_b", "blink_a"}},
        {"blink", false, {"blink_a", "blink_b", "glow"}, {}},
        {"blink_a", false, {"blink_b", "glow"}, {"blink_a"}},
        {"", true, {}, {"glow", "blink_b", "blink_a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix ? "prefix '" : "name '") + c.name + "'");
        StartBlinking();
        Event(Stopper(c.name, c.prefix))->Trigger(nullptr);
        EXPECT_EQ(Lines("stop"), c.stopped) << "at once, during the raise";
        EXPECT_EQ(Listed(), c.left);
        Journal().clear();
        // Each remaining run fires on the next frame and half a second later, hence two; the third
        // comes just after this second ends.
        Advance(1.0);
        std::vector<std::string> ran = Lines("run");
        for (const std::string& name : c.left)
            EXPECT_EQ(std::count(ran.begin(), ran.end(), name), 2) << name;
        // The total also catches a stopped run that still fires: with only "glow" left it must be
        // 2.
        EXPECT_EQ(ran.size(), 2 * c.left.size());
        // Survivors of this case would otherwise be listed again beside the three that the next
        // case starts.
        game::PMMainServices::mainBehaviour->asyncCommands()->StopAllCommands();
    }
}

TEST_F(StopCommandCommandTest, AScheduledStopEndsItsOwnRunToo) {
    StartBlinking();
    // The stopper is itself a scheduled run, and the empty prefix matches its name too. It
    // therefore removes its own entry while the scheduler is running it, which must neither throw
    // nor leave it listed.
    Event(Stopper("", true), 0.25f, 0.25f, "stopper")->Trigger(nullptr);
    Advance(0.3);
    EXPECT_EQ(Listed(), std::vector<std::string>{});
    Journal().clear();
    Advance(1.0);
    EXPECT_EQ(Lines("run"), std::vector<std::string>{});
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(StopCommandCommandTest, DoesNothingOutsideALevel) {
    StartBlinking();
    // Kept to be put back, since Listed reads the scheduler through this pointer. The command is
    // triggered directly, with no event or scheduler involved.
    const eng::Ref<game::MainBehaviour> main = game::PMMainServices::mainBehaviour;
    game::PMMainServices::mainBehaviour = nullptr;
    Stopper("", true)->Trigger(nullptr, {});
    game::PMMainServices::mainBehaviour = main;
    EXPECT_EQ(Listed(), (std::vector<std::string>{"blink_a", "blink_b", "glow"}));
    EXPECT_TRUE(Lines("stop").empty());
}

}  // namespace
