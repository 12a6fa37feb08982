/*
 * Checks what a raise does with a command and which raises a condition checker lets through. The
 * dispatch test raises an EventManager and reads the shared journal, where a recording command
 * leaves a "pre:" line when it is accepted and a "run:" line when it runs. The checker tests skip
 * the manager and call ConditionsAreMet() with small maps built by Params(), because the checkers
 * decide from those parameters and their own settings. Between the two, EventParameter is tested
 * for what it returns on a wrong kind and on a destroyed object.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "ScriptingFixture.h"
#include "engine/core/Log.h"
#include "game/scripting/AppleTVEnterSliceModeEventConditionChecker.h"
#include "game/scripting/CollisionEventConditionChecker.h"
#include "game/scripting/OnRestartEventConditionChecker.h"
#include "game/scripting/ResizeEventConditionChecker.h"

namespace {

using game::EventParameter;
using game::EventParameterMap;
using game::EventParameters;
using scriptingtest::Command;
using scriptingtest::Recording;

using DispatchTest = scriptingtest::ScriptingFixture;

// One row of settings and outcomes. The pre-trigger and the run are told apart because a scheduled
// command gets its pre-trigger during the raise while its run has to wait for a later frame.
struct DispatchCase {
    const char* what;
    float delay;
    float frequency;
    const char* flag;
    const char* nflag;
    bool level;
    bool preTriggered;
    bool ranDuringRaise;
    bool keptAfterRaise;  // a "once" command
};

TEST_F(DispatchTest, LevelFlagsDelayAndFrequencyDecideHowAOnceCommandRuns) {
    // A once command normally leaves the list after the raise, even when its flags or a missing
    // level kept it from running. The exception is a command with a frequency of 0.001 or more,
    // which stays; a delay alone does not keep it.
    const DispatchCase cases[] = {
        {"both zero: at once", 0, 0, "", "", true, true, true, false},
        {"a frequency under 0.001 counts as zero", 0, 0.0005f, "", "", true, true, true, false},
        {"a frequency is scheduled, and keeps a once command", 0, 1, "", "", true, true, false, true},
        {"a delay is scheduled", 0.5f, 0, "", "", true, true, false, false},
        {"no level: nothing, still removed", 0, 0, "", "", false, false, false, false},
        {"flag not set: nothing, still removed", 0, 0, "appletv", "", true, false, false, false},
        {"unknown flag counts as not set", 0, 0, "no such flag", "", true, false, false, false},
        {"nflag false on this platform: runs", 0, 0, "", "appletv", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal().clear();
        // This pointer is static, so it is set again for each row; null stands for a game without
        // a running level.
        game::PMMainServices::mainBehaviour = c.level ? level->GetComponent<game::MainBehaviour>() : nullptr;
        auto manager = std::make_shared<game::EventManager>();
        auto command = Command(Recording("c"));
        command->def.delay = c.delay;
        command->def.frequency = c.frequency;
        command->def.flag = c.flag;
        command->def.nflag = c.nflag;
        manager->AddCommand(command);
        // No frame is run in this test, so a scheduled command shows just its "pre:" line, and a
        // run scheduled by one row cannot write into the journal of the next.
        manager->Trigger(nullptr);

        std::vector<std::string> expected;
        if (c.preTriggered) expected.push_back("pre:c");
        if (c.ranDuringRaise) expected.push_back("run:c");
        EXPECT_EQ(Journal(), expected);
        // The manager holds a single command, so having listeners means that this command was
        // kept.
        EXPECT_EQ(manager->HasListeners(), c.keptAfterRaise);
    }
}

TEST(EventParameterTest, ReadsItsKindAndNamesBothKindsOnAMismatch) {
    const EventParameter number(7);
    EXPECT_EQ(number.GetInt(), 7);
    // Asking a number for an object gives null, whereas asking it for another kind of number
    // throws. Callers can probe for objects freely but must know the kind of a number.
    EXPECT_EQ(number.GetGameObject(), nullptr);
    EXPECT_EQ(number.GetCollision2D(), nullptr);
    // Written out instead of using EXPECT_THROW because the message is checked too: it must name
    // the kind asked for and the kind held.
    try {
        (void)number.GetFloat();
        ADD_FAILURE() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "event parameter read as float holds a int");
    }
    EXPECT_THROW((void)EventParameter(0.5f).GetInt(), std::logic_error);
    EXPECT_STREQ(EventParameter(eng::Collision2D{}).KindName(), "collision");
}

TEST_F(DispatchTest, AnObjectParameterReadsAbsentOnceItsObjectIsGone) {
    eng::GameObject* go = eng::GameObject::Create("piece");
    const EventParameter parameter(go);
    EXPECT_EQ(parameter.GetGameObject(), go);
    eng::Object::DestroyImmediate(go);
    // The parameter follows the object's lifetime instead of keeping a bare pointer, so a command
    // that runs late gets null and not a dangling address.
    EXPECT_EQ(parameter.GetGameObject(), nullptr);
}

// Builds the shared, read-only map that a raise carries, so a check fits on one line.
EventParameters Params(std::initializer_list<std::pair<const std::string, EventParameter>> entries) {
    return std::make_shared<const EventParameterMap>(entries);
}

TEST_F(DispatchTest, CollisionCheckerLooksForTheOtherObjectsComponent) {
    eng::GameObject* ice = eng::GameObject::Create("ice");
    // This component is the one difference between the two objects that the checker looks at; the
    // rock has none.
    ice->AddComponent<scriptingtest::EventsHolder>();
    eng::GameObject* rock = eng::GameObject::Create("rock");
    eng::Collision2D withIce;
    withIce.gameObject = ice;
    eng::Collision2D withRock;
    withRock.gameObject = rock;

    game::CollisionEventConditionChecker checker;
    EXPECT_TRUE(checker.ConditionsAreMet(nullptr)) << "no component named: every collision";
    checker.executeIfOtherGOHasComponent = "EventsHolder";
    EXPECT_TRUE(checker.ConditionsAreMet(Params({{"collision", EventParameter(withIce)}})));
    EXPECT_FALSE(checker.ConditionsAreMet(Params({{"collision", EventParameter(withRock)}})));
    // Once a component is named, a raise without parameters or without a "collision" entry is
    // refused, as there is no other object to examine.
    EXPECT_FALSE(checker.ConditionsAreMet(nullptr));
    EXPECT_FALSE(checker.ConditionsAreMet(Params({{"go1", EventParameter(ice)}})));
    // The typed null pointer selects the collider constructor, so the entry has the right key but
    // holds another kind than a collision.
    eng::Collider2D* noCollider = nullptr;
    EXPECT_FALSE(checker.ConditionsAreMet(Params({{"collision", EventParameter(noCollider)}})))
        << "a trigger area's collider is no collision record";
    // The record withIce was filled while the ice existed and is used again below, so the checker
    // has to notice that its object has gone.
    eng::Object::DestroyImmediate(ice);
    EXPECT_FALSE(checker.ConditionsAreMet(Params({{"collision", EventParameter(withIce)}})))
        << "the other object is gone";
}

TEST(ConditionCheckerTest, RestartCountWindow) {
    struct Case {
        int count, upTo, restartCount;
        bool accepted;
    };
    // As the upper bound this leaves the window open for practically every restart.
    const int kMax = std::numeric_limits<int>::max();
    // The window includes its lower end and excludes its upper one: with count 2 and an upper
    // bound of 4, restarts 2 and 3 pass while 1 and 4 do not.
    const Case cases[] = {{1, kMax, 0, false}, {1, kMax, 1, true}, {1, kMax, 2, true}, {2, 4, 1, false},
                          {2, 4, 2, true},     {2, 4, 3, true},    {2, 4, 4, false}};
    for (const auto& c : cases) {
        game::OnRestartEventConditionChecker checker;
        checker.count = c.count;
        checker.playUpToCount = c.upTo;
        EXPECT_EQ(checker.ConditionsAreMet(Params({{"RESTART_COUNT", EventParameter(c.restartCount)}})),
                  c.accepted)
            << c.count << " <= " << c.restartCount << " < " << c.upTo;
    }
    game::OnRestartEventConditionChecker checker;
    EXPECT_FALSE(checker.ConditionsAreMet(nullptr));
    EXPECT_FALSE(checker.ConditionsAreMet(Params({{"factor", EventParameter(1)}})));
}

TEST(ConditionCheckerTest, ResizeAndSliceModeFactorLists) {
    struct Case {
        std::vector<float> equal, notEqual;
        float value;
        bool accepted;
    };
    // Values are compared with a small tolerance: 0.5004 counts as 0.5 and 0.2505 as 0.25, but
    // 0.502 is too far off. With both lists filled, a value passes if it is in the first or absent
    // from the second, so 0.75 is accepted. With the first list alone it has to match.
    const Case cases[] = {
        {{0.5f}, {0.25f}, 0.5f, true}, {{0.5f}, {0.25f}, 0.75f, true}, {{0.5f}, {0.25f}, 0.25f, false},
        {{0.5f}, {}, 0.5004f, true},   {{0.5f}, {}, 0.502f, false},    {{}, {0.25f}, 0.2505f, false},
        {{}, {}, 123.0f, true},
    };
    for (const auto& c : cases) {
        game::ResizeEventConditionChecker resize;
        resize.executeIfEqual = c.equal;
        resize.executeIfNotEqual = c.notEqual;
        EXPECT_EQ(resize.ConditionsAreMet(Params({{"factor", EventParameter(c.value)}})), c.accepted)
            << c.value;
        // The same lists must give the same answer here; what differs is the key, "size" instead
        // of "factor".
        game::AppleTVEnterSliceModeEventConditionChecker slice;
        slice.executeIfEqual = c.equal;
        slice.executeIfNotEqual = c.notEqual;
        EXPECT_EQ(slice.ConditionsAreMet(Params({{"size", EventParameter(c.value)}})), c.accepted) << c.value;
    }

    // Capturing starts after the table, so the counts below cover just the two refusals that
    // follow.
    eng::LogCapture log;
    game::ResizeEventConditionChecker resize;
    resize.executeIfEqual = {1.0f};
    EXPECT_FALSE(resize.ConditionsAreMet(nullptr));
    game::AppleTVEnterSliceModeEventConditionChecker slice;
    slice.executeIfEqual = {1.0f};
    EXPECT_FALSE(slice.ConditionsAreMet(Params({{"factor", EventParameter(1.0f)}})));
    EXPECT_EQ(
        log.Count(eng::LogSeverity::Error,
                  "No Size parameter was sent for a AppleTVEnterSliceMode event, which makes it impossible "
                  "to check for a condition in AppleTVEnterSliceModeEventConditionChecker"),
        1);
    // The single error is the slice mode one, so the resize checker refuses a raise without
    // parameters silently.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 1);
}

}  // namespace
