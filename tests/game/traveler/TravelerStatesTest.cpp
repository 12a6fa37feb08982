// The traveler's state machine in a small level with real physics: waiting for a clear way,
// walking, being stopped, standing up, the thinking reaction after a restart, the end of the
// way and the hat grab.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "TravelerFixture.h"
#include "engine/core/Object.h"
#include "game/traveler/TravelerStateGetToStandingPosition.h"

namespace {

using travelertest::TravelerFixture;

// Drives the mammoth's states frame by frame and reads back what an outside observer could see:
// the state name, position, angle, body type, animator state and the event journal. Each test lays
// out its nodes before creating the mammoth, then runs frames either for a fixed count or until a
// condition holds, at 60 frames to the second. The tests built on a table give each row a
// CaseRuntime of its own, while the journal, the log and the static restart count outlive a row
// and are reset by the rows that depend on them.
class TravelerStatesTest : public TravelerFixture {
  protected:
    static float X(const game::MammothBehaviour& m) { return m.transform().position().x; }
    static float Angle(const game::MammothBehaviour& m) { return m.transform().rotation(); }
    static bool Kinematic(game::MammothBehaviour& m) {
        return m.RigidBody()->bodyType() == eng::RigidbodyType2D::Kinematic;
    }
};

TEST_F(TravelerStatesTest, AnIdleStartWaitsForTheScriptToLetTheMammothGo) {
    Node(0, 0.0f);
    Node(1, 10.0f);
    game::MammothBehaviour* mammoth = Mammoth(0.0f, /*startIdle=*/true);
    // Two seconds of frames, many times the quarter second between looks at the way, so a mammoth
    // that was going to leave by itself would have left.
    runtime.RunFrames(120);
    EXPECT_EQ(StateOf(*mammoth), "IDLE");
    EXPECT_FLOAT_EQ(X(*mammoth), 0.0f);

    mammoth->SetToEvaluateState();
    // The exact comparison holds only if the walk ends precisely on the node's x instead of
    // stopping near it or passing it. FramesUntil gives -1 after 600 frames, so a mammoth that
    // never arrives fails here.
    EXPECT_GT(FramesUntil([&] { return X(*mammoth) == 10.0f; }), 0) << "walks once told to evaluate";
}

TEST_F(TravelerStatesTest, ABlockAheadHoldsTheMammothAtTheStartUntilItGoes) {
    Node(0, 0.0f);
    // The informant area is 5 wide and ends at the node, so it covers x from 5 to 10. The block at
    // 9 spans 8.5 to 9.5 and lies wholly inside it.
    Node(1, 10.0f, 5.0f);
    eng::GameObject* block = Block(9.0f);
    game::MammothBehaviour* mammoth = Mammoth();
    runtime.RunFrames(120);
    EXPECT_EQ(StateOf(*mammoth), "EVALUATING");
    EXPECT_FLOAT_EQ(X(*mammoth), 0.0f);
    EXPECT_FALSE(Kinematic(*mammoth)) << "a waiting mammoth can be pushed";

    eng::Object::Destroy(block);
    const int frames = FramesUntil([&] { return StateOf(*mammoth) == "MOVING"; });
    ASSERT_GT(frames, 0);
    // A quarter of a second is 15 frames; the other two are slack for the block's removal and the
    // state switch.
    EXPECT_LE(frames, 17) << "the way is tested four times a second";
    EXPECT_TRUE(Kinematic(*mammoth)) << "a walking mammoth is moved, not pushed";
}

TEST_F(TravelerStatesTest, ABlockDroppedIntoTheWayStopsTheWalkOnTheNextFrame) {
    Node(0, 0.0f);
    Node(1, 20.0f, 8.0f);
    game::MammothBehaviour* mammoth = Mammoth();
    ASSERT_GT(FramesUntil([&] { return X(*mammoth) > 3.0f; }), 0);
    ASSERT_EQ(StateOf(*mammoth), "MOVING");

    // The area of node 1 covers x from 12 to 20 and the mammoth is only just past 3, so it is the
    // block's presence in the area that stops the walk, not a collision.
    Block(17.0f);
    runtime.RunFrame();
    EXPECT_EQ(StateOf(*mammoth), "EVALUATING");
    EXPECT_FALSE(Kinematic(*mammoth));
    const float stoppedAt = X(*mammoth);
    runtime.RunFrames(60);
    // A tolerance is used because the body is dynamic again while it waits, so physics may shift
    // it slightly.
    EXPECT_NEAR(X(*mammoth), stoppedAt, 0.05f) << "it waits where it was stopped";
}

TEST_F(TravelerStatesTest, AKnockedOverMammothStandsUpToItsNodesAngleAndLooksAgain) {
    struct Case {
        const char* what;
        float nodeAngle;
        float mammothAngle;
        bool standsUp;
    };
    // The rows put the limit for standing up somewhere between 30 and 60 degrees, in either
    // direction. The last two show that the tilt is measured from the node's angle: 60 on a node
    // at 60 is no tilt, while 0 on that node is 60 degrees off.
    const Case cases[] = {
        {"60 degrees off an upright node", 0.0f, 60.0f, true},
        {"60 degrees the other way", 0.0f, -60.0f, true},
        {"30 degrees off: stays as it is", 0.0f, 30.0f, false},
        {"upright on a node turned 60 degrees", 60.0f, 0.0f, true},
        {"at the angle of a node turned 60 degrees", 60.0f, 60.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        travelertest::CaseRuntime caseRuntime;
        eng::Runtime& local = caseRuntime.runtime;
        // The floor laid by the fixture's constructor belongs to the fixture's own runtime, so the
        // row needs another for its block to rest on.
        Ground();
        Node(0, 0.0f, 0.0f, c.nodeAngle);
        Node(1, 10.0f, 5.0f);
        Block(9.0f);  // keeps the mammoth evaluating
        game::MammothBehaviour* mammoth = Mammoth(0.0f, false, false, c.mammothAngle);
        local.RunFrames(3);
        EXPECT_EQ(StateOf(*mammoth) == "GOING_TO_STANDING_POSITION", c.standsUp) << StateOf(*mammoth);
        // The wait before standing (0.25 s), the turn (1 s), and a few frames.
        local.RunFrames(90);
        EXPECT_EQ(StateOf(*mammoth), "EVALUATING");
        const float expected = c.standsUp ? c.nodeAngle : c.mammothAngle;
        EXPECT_NEAR(Angle(*mammoth), expected, 0.01f);
        local.RunFrames(90);
        EXPECT_EQ(StateOf(*mammoth), "EVALUATING") << "standing, it does not stand up again";
    }
}

TEST_F(TravelerStatesTest, ASwitchWhileStandingUpStopsTheTurnAndIsNotUndone) {
    Node(0, 0.0f);
    Node(1, 10.0f, 5.0f);
    Block(9.0f);
    game::MammothBehaviour* mammoth = Mammoth(0.0f, false, false, 60.0f);
    ASSERT_GT(FramesUntil([&] { return StateOf(*mammoth) == "GOING_TO_STANDING_POSITION"; }, 10), 0);
    runtime.RunFrames(30);  // half-way through the turn
    const float midTurn = Angle(*mammoth);
    // An angle already below 60 proves that the wait is over and the turn has begun; otherwise the
    // switch to idle would interrupt nothing.
    ASSERT_LT(midTurn, 60.0f);
    mammoth->SetToIdleState();
    // Two seconds run well past the moment the turn would have finished, so a late callback or a
    // turn still running would show.
    runtime.RunFrames(120);
    EXPECT_EQ(StateOf(*mammoth), "IDLE") << "the turn's end does not send it back to evaluating";
    EXPECT_FLOAT_EQ(Angle(*mammoth), midTurn);
}

TEST_F(TravelerStatesTest, AfterARestartTheMammothBlockedPastTheStartThinks) {
    struct Case {
        const char* what;
        int restartCount;
        bool thinkingAllowed;
        bool thinks;
    };
    const Case cases[] = {
        {"first attempt", 0, true, false},
        {"after a restart", 1, true, true},
        {"after a restart, reaction switched off", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        travelertest::CaseRuntime caseRuntime;
        eng::Runtime& local = caseRuntime.runtime;
        game::LevelRestartCounter::restartCount = c.restartCount;
        Ground();
        // With the check off, the mammoth leaves node 0 although the block stands in node 1's
        // area, and so it gets stopped on the way instead of at the start.
        Node(0, 0.0f)->checkNextNodeBeforeTraveling = false;
        Node(1, 10.0f, 5.0f);
        Block(9.0f);
        game::MammothBehaviour* mammoth = Mammoth();
        mammoth->travelerEntityDef.shouldPlayThinkingAnimation = c.thinkingAllowed;
        mammoth->thinkingSoundFX.soundFXPrefab.path = "sounds/Chime";
        // The node id is part of the condition because a mammoth held at the start is evaluating
        // as well.
        ASSERT_GT(FramesUntil(
                      [&] { return mammoth->CurrentNodeId() == 1 && StateOf(*mammoth) == "EVALUATING"; }, 30),
                  0);
        local.RunFrames(3);
        EXPECT_EQ(AnimationOf(*mammoth) == "T.Thinking", c.thinks) << AnimationOf(*mammoth);
        EXPECT_EQ(mammoth->thinkingSoundFX.currentAudioClip != nullptr, c.thinks);
    }
}

TEST_F(TravelerStatesTest, TheMammothWalksTheChainTurningToEachNodeItPasses) {
    Node(0, 0.0f);
    Node(1, 10.0f, 0.0f, 20.0f);
    Node(2, 20.0f);
    game::MammothBehaviour* mammoth = Mammoth();
    ASSERT_GT(FramesUntil([&] { return mammoth->CurrentNodeId() == 2; }), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"reached:Node0", "reached:Node1", "visible:Traveler001"}))
        << "node 2 is in reach and clear once node 1 is left";
    runtime.RunFrames(24);  // 0.4 s: the 0.3 s turn is over
    // Node 2, the one ahead, is upright, so 20 degrees can only come from node 1.
    EXPECT_NEAR(Angle(*mammoth), 20.0f, 0.01f) << "turned to the node it reached";
    EXPECT_EQ(StateOf(*mammoth), "MOVING");
}

TEST_F(TravelerStatesTest, TheFinalNodeIsReachedOnceAndAsksForTheNextLevelOnce) {
    struct Case {
        const char* what;
        bool happy;
        bool withNavigation;
    };
    const Case cases[] = {
        {"the game's way", true, true},
        {"no happy reaction", false, true},
        {"a scene opened on its own", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        travelertest::CaseRuntime caseRuntime;
        eng::Runtime& local = caseRuntime.runtime;
        // Entries left by the previous row would otherwise add to this row's counts.
        journal.clear();
        travelertest::FakeNavigation* navigation = c.withNavigation ? Navigation() : nullptr;
        Node(0, 0.0f);
        Node(1, 5.0f);
        game::MammothBehaviour* mammoth = Mammoth();
        mammoth->travelerEntityDef.shouldPlayHappyAnimation = c.happy;
        // Three seconds have to cover the 5 units of the walk; the frames left over repeat the
        // arrival, which is what makes the counts of one meaningful.
        local.RunFrames(180);
        EXPECT_FLOAT_EQ(X(*mammoth), 5.0f);
        EXPECT_EQ(Count("reached:Node1"), 1) << "the arrival repeats every frame; the event does not";
        EXPECT_EQ(Count("visible:Traveler001"), c.happy ? 1 : 0);
        // Holds in the row without navigation too, so the flag does not depend on a navigation
        // service being there to answer.
        EXPECT_TRUE(mammoth->LoadedNextLevel());
        if (navigation) {
            EXPECT_EQ(navigation->nextLevelRequests, 1);
        }
        EXPECT_EQ(StateOf(*mammoth), "MOVING");
        EXPECT_EQ(AnimationOf(*mammoth) == "T.Happy", c.happy);
    }
}

TEST_F(TravelerStatesTest, GrabbingAHatWinsWearsAndSavesTheLevelsHatOrNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> levelHat;
        bool won;
        const char* error;  // the error line, or nullptr
    };
    const Case cases[] = {
        {"a hat of the catalogue", "TopHat", true, nullptr},
        {"a level with no hatID", std::nullopt, false,
         "Level 'HatLevel' has the mammoth grab a hat, but the catalogue gives the level no hatID"},
        {"a hat the catalogue lacks", "Crown", false,
         "Level 'HatLevel' awards the hat 'Crown', which the hats catalogue lacks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        travelertest::CaseRuntime caseRuntime;
        eng::Runtime& local = caseRuntime.runtime;
        // The log is shared by the rows, and the count of exactly one error below must concern
        // this row alone.
        log.Clear();
        Navigation("HatLevel", c.levelHat);
        travelertest::FakeHats* hats = Hats();
        hats->Add("TopHat", "top_hat", 0.1f, 0.2f);
        travelertest::FakeWornHat* worn = WornHat();
        Node(0, 0.0f);
        game::MammothBehaviour* mammoth = Mammoth(0.0f, true);
        // Gives the grab a motion to cancel. The velocity is read right after the switch, before
        // another frame runs, so the stop has to happen on entering the state.
        mammoth->RigidBody()->SetVelocity({3.0f, 0.0f});
        local.RunFrame();
        mammoth->SetToGrabHatState();
        EXPECT_EQ(StateOf(*mammoth), "GRAB_HAT");
        EXPECT_EQ(mammoth->RigidBody()->velocity().x, 0.0f) << "it stops to grab";
        local.RunFrame();
        if (c.won) {
            EXPECT_EQ(hats->unlocked, (std::vector<std::string>{"TopHat"}));
            EXPECT_EQ(worn->worn, std::optional<std::string>("TopHat"));
            // The fake skips a hat that is already worn and records a save only when it succeeds,
            // so one entry means a single change that was saved.
            EXPECT_EQ(worn->saves.size(), 1u) << "the hat put on is saved at once";
            EXPECT_EQ(AnimationOf(*mammoth), "HatGrab");
        } else {
            EXPECT_TRUE(hats->unlocked.empty());
            EXPECT_EQ(worn->worn, std::nullopt);
            EXPECT_TRUE(worn->saves.empty());
            EXPECT_EQ(log.Count(eng::LogSeverity::Error, c.error), 1);
            EXPECT_NE(AnimationOf(*mammoth), "HatGrab");
        }
    }
}

}  // namespace
