// The level scripts' hold on the mammoth: the traveler-state, hat and animation commands,
// a traveler state a level file may not name, and the node and mammoth events raised
// through the object-event component.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "TravelerFixture.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/AnimationCommand.h"
#include "game/scripting/ChangeHatCommand.h"
#include "game/scripting/ChangeTravelerStateCommand.h"
#include "game/scripting/GameObjectEventBehaviour.h"
#include "game/scripting/GameObjectsCommandHolder.h"
#include "game/scripting/MainBehaviour.h"
#include "game/scripting/ScriptingTestKit.h"

namespace {

using travelertest::TravelerFixture;

// Adds what scripted commands rely on to the traveler fixture: registered test types, an empty
// command journal and a main behaviour in the static service slot.
class TravelerCommandsTest : public TravelerFixture {
  protected:
    TravelerCommandsTest() {
        scriptingtest::RegisterScriptingTestTypes();
        // The journal is static and outlives a test, so old entries would otherwise appear in the
        // exact comparison made by the event test.
        scriptingtest::RecordingCommand::journal().clear();
        game::PMMainServices::mainBehaviour =
            eng::GameObject::Create("level")->AddComponent<game::MainBehaviour>();
    }
    // Runs before the base fixture is torn down, so the static pointer is cleared before the
    // object it points to can go away with the runtime.
    ~TravelerCommandsTest() override { game::PMMainServices::mainBehaviour = nullptr; }

    // Runs a command in two steps, PreTrigger and then Trigger, the order that the journal of the
    // event test below also shows.
    static void Run(game::GameObjectCommand& command, eng::GameObject* target) {
        command.PreTrigger(target, nullptr, {});
        command.Trigger(target, nullptr, {});
    }
};

TEST_F(TravelerCommandsTest, TheTravelerStateCommandSwitchesTheMammoth) {
    struct Case {
        const char* state;
        const char* expected;
    };
    // One mammoth goes through the cases in turn, so each case starts from the state that the one
    // before left behind. The names used in level files differ from the names the mammoth reports.
    const Case cases[] = {{"idle", "IDLE"}, {"evaluate", "EVALUATING"}, {"grabHat", "GRAB_HAT"}};
    Node(0, 0.0f);
    Node(1, 10.0f, 5.0f);
    // Stands close to node 1, at 10, so there is something in the way when the mammoth evaluates
    // its path.
    Block(9.0f);
    game::MammothBehaviour* mammoth = Mammoth();
    eng::GameObject* rock = eng::GameObject::Create("Rock");
    runtime.RunFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        game::ChangeTravelerStateCommand command;
        command.SetState(c.state);
        Run(command, &mammoth->gameObject());
        EXPECT_EQ(StateOf(*mammoth), c.expected);
        Run(command, rock);  // no mammoth: nothing
        Run(command, nullptr);
    }

    // A bad state is stopped at two points: SetState refuses it with invalid_argument, and a value
    // written straight to the field is caught when the command runs, with a runtime_error that
    // names it.
    game::ChangeTravelerStateCommand wrong;
    EXPECT_THROW(wrong.SetState("sleep"), std::invalid_argument);
    wrong.state = "sleep";  // set in code, past the check
    try {
        Run(wrong, &mammoth->gameObject());
        ADD_FAILURE() << "an unknown state ran";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ChangeTravelerStateCommand - Unknown state: sleep");
    }
    // Still the state of the last good case, so the failing command changed nothing before it
    // threw.
    EXPECT_EQ(StateOf(*mammoth), "GRAB_HAT");
}

// The command carries no hat name. The hat comes from the level's navigation entry, set up first,
// and it must also be in the catalogue.
TEST_F(TravelerCommandsTest, TheHatCommandHasTheMammothGrabTheLevelsHat) {
    Navigation("HatLevel", "TopHat");
    travelertest::FakeHats* hats = Hats();
    hats->Add("TopHat", "top_hat", 0.0f, 0.0f);
    travelertest::FakeWornHat* worn = WornHat();
    Node(0, 0.0f);
    game::MammothBehaviour* mammoth = Mammoth(0.0f, true);
    runtime.RunFrame();
    game::ChangeHatCommand command;
    Run(command, &mammoth->gameObject());
    EXPECT_EQ(StateOf(*mammoth), "GRAB_HAT");
    // Checked without a further frame: the hat is recorded as worn when the command runs, not at
    // the end of the grab.
    EXPECT_EQ(worn->worn, std::optional<std::string>("TopHat"));
}

// The command reaches the animator through the mammoth's controller, so a sequence can change the
// base state, play a clip or do both.
TEST_F(TravelerCommandsTest, TheAnimationCommandPlaysTheMammothsSequencesThroughItsController) {
    using State = game::MammothAnimationState;
    struct Case {
        const char* sequence;
        State base;          // the controller's state afterwards
        const char* played;  // the animator's state at once (forced clips), or nullptr
    };
    // Every case starts from Move. Idle and the sequences ending in Idle leave the base state at
    // Idle, while the rest leave it at Move. Idle and Move have no clip to check, because a base
    // state is reached through a trigger that the animator takes on a later pass.
    const Case cases[] = {
        {"Idle", State::Idle, nullptr},
        {"Move", State::Move, nullptr},
        {"Thinking", State::Move, "Thinking"},
        {"JoyIdle", State::Idle, "JoyIdle"},
        {"JoyWalk", State::Move, "JoyWalk"},
        {"ScaredIdle", State::Idle, "ScaredIdle"},
        {"ScaredWalk", State::Move, "ScaredWalk"},
        {"SurprisedIdle", State::Idle, "SurprisedIdle"},
        {"LookForward", State::Move, "LookForward"},
        {"LookDown", State::Move, "LookDown"},
        {"HatGrab", State::Move, "HatGrab"},
        {"GiveHat", State::Move, "GiveHat"},
    };
    Node(0, 0.0f);
    // With forcing on, reactions play their clips directly, so the animation can be read right
    // after the command without running a frame.
    game::MammothBehaviour* mammoth = Mammoth(0.0f, true, /*forceHard=*/true);
    runtime.RunFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        // Both sides are reset: the controller's base state here and the animator's own state on
        // the next line. Otherwise LookForward, which expects Move, would start from the Idle that
        // SurprisedIdle left behind.
        mammoth->AnimatorController().GotoMoveState();
        mammoth->gameObject().GetComponent<eng::Animator>()->Play("Move");
        game::AnimationCommand command;
        command.sequenceName = c.sequence;
        Run(command, &mammoth->gameObject());
        EXPECT_EQ(mammoth->AnimatorController().currentState(), c.base);
        if (c.played) {
            EXPECT_EQ(AnimationOf(*mammoth), c.played);
        }
    }

    // Unlike an unknown traveler state, an unknown sequence does not throw; it is logged with its
    // name.
    game::AnimationCommand unknown;
    unknown.sequenceName = "Dance";
    Run(unknown, &mammoth->gameObject());
    EXPECT_EQ(log.Count(eng::LogSeverity::Error,
                        "Mammoth animation sequence not supported by AnimationCommand: Dance"),
              1);
}

// The prop has no mammoth, so the sequence name is used directly as the name of a state in its
// animator.
TEST_F(TravelerCommandsTest, TheAnimationCommandPlaysAndStopsAnyOtherAnimator) {
    eng::GameObject* prop = eng::GameObject::Create("Prop");
    auto* animator = prop->AddComponent<eng::Animator>();
    animator->controller = travelertest::MammothTestController();
    runtime.RunFrame();

    game::AnimationCommand play;
    play.play = true;
    play.sequenceName = "LookDown";
    Run(play, prop);
    EXPECT_EQ(animator->currentStateName(), "LookDown");
    EXPECT_TRUE(animator->isPlaying());

    // Stopping also takes a sequence name: the animator ends up in that state, GiveHat, and no
    // longer plays, rather than halting in LookDown.
    game::AnimationCommand stop;
    stop.stop = true;
    stop.sequenceName = "GiveHat";
    Run(stop, prop);
    EXPECT_EQ(animator->currentStateName(), "GiveHat");
    EXPECT_FALSE(animator->isPlaying());
}

// One list sits on the last node and the other on the mammoth, and both write to the same journal,
// which makes the order of the two events visible.
TEST_F(TravelerCommandsTest, NodeAndMammothEventListsRunThroughTheObjectEventComponent) {
    Navigation();
    Node(0, 0.0f);
    game::TravelNode* last = Node(1, 5.0f);
    auto* nodeEvents = last->gameObject().AddComponent<game::GameObjectEventBehaviour>();
    // The command may run repeatedly, so a single entry in the journal shows that the event itself
    // was raised once.
    nodeEvents->events.OnTravelNodeReached().AddCommand(
        scriptingtest::Command(scriptingtest::Recording("arrived"), /*once=*/false));
    game::MammothBehaviour* mammoth = Mammoth();
    auto* mammothEvents = mammoth->gameObject().AddComponent<game::GameObjectEventBehaviour>();
    mammothEvents->events.OnLastTravelNodeVisible().AddCommand(
        scriptingtest::Command(scriptingtest::Recording("cheer"), /*once=*/false));
    // Enough frames for the mammoth to walk the five units to the last node and for any repeated
    // event to show up.
    runtime.RunFrames(120);
    // The mammoth's event comes first, since the last node comes into view before it is reached,
    // and each command logs its pre step before its run step.
    EXPECT_EQ(scriptingtest::RecordingCommand::journal(),
              (std::vector<std::string>{"pre:cheer", "run:cheer", "pre:arrived", "run:arrived"}))
        << "a command that is not once runs once at the final node";
}

// Loads scenes from JSON written by the test, so it builds on the scene fixture and not on the
// traveler fixture, whose objects are made in code.
class TravelerCommandFilesTest : public ::testing::Test, public enginetest::SceneFixture {};

// An unusable state has to fail when the level is loaded, not when the lever is first touched.
TEST_F(TravelerCommandFilesTest, AnUnknownTravelerStateFailsTheLoadNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::string holder;
    };
    // The shared start of both holders. It has no outer braces, because the scene text below
    // supplies them around the whole holder.
    const std::string finder = R"("type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"})";
    // The first case nests a full command object, while the second gives just the command's type.
    // Both must be reported against the same field, command.state.
    const Case cases[] = {
        {"a state the mammoth has not",
         finder + R"(, "command": {"type": "ChangeTravelerStateCommand", "state": "sleep"})"},
        {"no state at all", finder + R"(, "commandType": "ChangeTravelerStateCommand")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder is spliced into the braces of "trigger", so its text must stay a plain list
        // of members.
        WriteScene("Sleepy", R"({"objects": [
            {"name": "Traveler001"},
            {"name": "Lever", "components": [{"type": "GameObjectEventBehaviour", "events": {"onTouchEnter": [
                {"trigger": {)" + c.holder +
                                 "}}]}}]}]}");
        try {
            eng::SceneManager::LoadScene("Sleepy");
            ADD_FAILURE() << "the scene loaded";
        } catch (const eng::SceneLoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("scenes/Sleepy.json"), std::string::npos) << message;
            EXPECT_NE(message.find("\"Lever\""), std::string::npos) << message;
            EXPECT_NE(message.find("command.state"), std::string::npos) << message;
            // The search text stops after the colon because what follows depends on the case.
            EXPECT_NE(message.find("ChangeTravelerStateCommand - Unknown state: "), std::string::npos)
                << message;
        }
    }

    // The counterpart with a valid state. The scene holds no Traveler001, so loading it also shows
    // that the finder's target is not required at load time.
    WriteScene("Awake", R"({"objects": [
        {"name": "Lever", "components": [{"type": "GameObjectEventBehaviour", "events": {"onTouchEnter": [
            {"trigger": {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"},
                         "command": {"type": "ChangeTravelerStateCommand", "state": "grabHat"}}}]}}]}]})");
    eng::SceneManager::LoadScene("Awake");
    const auto* lever = eng::GameObject::Find("Lever")->GetComponent<game::GameObjectEventBehaviour>();
    const auto& def = (*lever->events.onTouchEnter->commandList()).at(0)->def;
    // The pointer form of the cast gives null on a wrong type, and the ASSERT below ends the test
    // before that null could be dereferenced.
    const auto* holder = dynamic_cast<const game::GameObjectsCommandHolder*>(def.trigger.get());
    ASSERT_NE(holder, nullptr);
    // The file gives no commandType here; the holder takes it from the type of the nested command.
    EXPECT_EQ(holder->commandType,
              game::GameObjectsCommandHolder::GameObjectCommandType::ChangeTravelerStateCommand);
    // The reference form of the cast throws on a wrong type, so no null check is needed.
    EXPECT_EQ(dynamic_cast<const game::ChangeTravelerStateCommand&>(*holder->command).state, "grabHat");
}

TEST_F(TravelerCommandFilesTest, TheTravelersComponentsReadFromALevelFile) {
    // The mammoth lists "slot" before the child with that id appears in the text, so this also
    // covers a reference to an object declared later. The node refers back to "area", declared
    // earlier.
    WriteScene("Way", R"({"objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
        {"id": "area", "name": "Informant1", "components": [
            {"type": "BoxCollider2D", "size": [4, 2], "isTrigger": true},
            {"type": "TravelNodeInformantBehaviour"}]},
        {"name": "Node1", "transform": {"position": [10, 1, 0]}, "components": [
            {"type": "TravelNode", "nodeId": 1, "backInformant": "area", "checkNextNodeBeforeTraveling": false,
             "isHatNode": true}]},
        {"name": "Detector", "components": [{"type": "BoxCollider2D"}, {"type": "GroundDetectionController"}]},
        {"id": "mammoth", "name": "Traveler001", "components": [
            {"type": "MammothBehaviour", "startIdle": true, "forceHardAnimationTransition": true,
             "hatGameObjects": ["slot"],
             "travelerEntityDef": {"speed": 4, "waitingTimeBeforeStanding": 0.5,
                                   "shouldPlayHappyAnimation": false}}],
         "children": [{"id": "slot", "name": "HatSlot"}]},
        {"name": "Title", "components": [{"type": "TitleMammothBehaviour"}]}]})");
    eng::SceneManager::LoadScene("Way");
    const auto* mammoth = eng::GameObject::Find("Traveler001")->GetComponent<game::MammothBehaviour>();
    ASSERT_NE(mammoth, nullptr);
    EXPECT_TRUE(mammoth->startIdle);
    EXPECT_TRUE(mammoth->forceHardAnimationTransition);
    EXPECT_FLOAT_EQ(mammoth->travelerEntityDef.speed, 4.0f);
    EXPECT_FLOAT_EQ(mammoth->travelerEntityDef.waitingTimeBeforeStanding, 0.5f);
    EXPECT_FALSE(mammoth->travelerEntityDef.shouldPlayHappyAnimation);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(mammoth->hatGameObjects.size(), 1u);
    EXPECT_EQ(mammoth->hatGameObjects[0]->name, "HatSlot");
    const auto* node = eng::GameObject::Find("Node1")->GetComponent<game::TravelNode>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->nodeId, 1);
    // The id in the file must resolve to the very object that has the id, not merely to one with
    // the right components.
    EXPECT_EQ(node->backInformant.get(), eng::GameObject::Find("Informant1"));
    EXPECT_FALSE(node->checkNextNodeBeforeTraveling);
    EXPECT_TRUE(node->isHatNode);

    // Numbers that would send the mammoth off the level are refused where they are written.
    struct Bad {
        const char* def;
        const char* field;
    };
    // Speed is limited at both ends, with -1 too low and 1e9 too high, and a waiting time may not
    // be negative. Each text is a complete definition that is placed into the scene unchanged.
    const Bad bads[] = {
        {R"({"speed": -1})", "travelerEntityDef.speed"},
        {R"({"speed": 1e9})", "travelerEntityDef.speed"},
        {R"({"waitingTimeBeforeStanding": -0.5})", "travelerEntityDef.waitingTimeBeforeStanding"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.def);
        WriteScene("BadWay", std::string(R"({"objects": [{"name": "Traveler001", "components": [
            {"type": "MammothBehaviour", "travelerEntityDef": )") +
                                 bad.def + "}]}]}");
        try {
            eng::SceneManager::LoadScene("BadWay");
            ADD_FAILURE() << "the scene loaded";
        } catch (const eng::SceneLoadError& e) {
            // The message has to lead a level author to the spot: the file, the object and the
            // full path of the field, including the enclosing travelerEntityDef.
            const std::string message = e.what();
            EXPECT_NE(message.find("scenes/BadWay.json"), std::string::npos) << message;
            EXPECT_NE(message.find("\"Traveler001\""), std::string::npos) << message;
            EXPECT_NE(message.find(bad.field), std::string::npos) << message;
        }
    }
}

}  // namespace
