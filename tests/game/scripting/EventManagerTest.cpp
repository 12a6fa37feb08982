/*
 * Exercises an event's command list: which commands a raise runs, and when edits made during the
 * raise take effect. Trigger locks the list, walks it in order, and applies once removals and
 * queued edits when the outermost raise completes. The tests build entries with Command and
 * Recording, then read what ran through Runs() and what is left through Names(). Runs accumulate
 * in the Journal, so a test that raises twice clears it in between to see the second raise alone.
 * The last tests cover lookups, filters and the holders that group events by object or level.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ScriptingFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestRecorder.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/EventManagerHelpers.h"

namespace {

using game::EventManager;
using game::EventParameters;
using game::TriggerEvent;
using scriptingtest::Command;
using scriptingtest::Recording;
using scriptingtest::RecordingCommand;

using EventManagerTest = scriptingtest::ScriptingFixture;

// A once command is used up by running, not by being raised: "refuses" is turned down by its
// checker, so it stays listed, while "a" and "b" run and go. Command() makes once entries unless
// told otherwise.
TEST_F(EventManagerTest, OnceCommandsRunOnTheirFirstAcceptedRaiseOnly) {
    auto manager = std::make_shared<EventManager>();
    manager->Trigger(nullptr);
    EXPECT_EQ(manager->commandList(), nullptr) << "raising an empty event leaves it absent";

    auto refuses = Recording("refuses");
    struct No : game::EventConditionChecker {
        bool ConditionsAreMet(const EventParameters&) override { return false; }
    };
    refuses->conditionChecker = std::make_shared<No>();
    manager->AddCommand(Command(Recording("a")));
    manager->AddCommand(Command(refuses));
    manager->AddCommand(Command(Recording("b")));
    manager->AddCommand(Command(Recording("always"), /*once=*/false));

    manager->Trigger(nullptr);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"a", "b", "always"}));
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"refuses", "always"}));
    Journal().clear();
    manager->Trigger(nullptr);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"always"}));
}

// Edits made from inside a command are queued, so the walk covers the list as it stood when the
// raise began.
TEST_F(EventManagerTest, ChangesDuringARaiseWaitForItsEnd) {
    auto manager = std::make_shared<EventManager>();
    auto late = Command(Recording("late"), false);
    auto victim = Command(Recording("victim"), false);
    auto editor = Recording("editor");
    editor->onRun = [&](const EventParameters&, const TriggerEvent& e) {
        // The command receives a weak reference to its event and must lock it before use.
        auto event = e.lock();
        ASSERT_EQ(event.get(), manager.get()) << "the command sees the event that raised it";
        // Both edits come before victim's turn, yet victim still runs and late does not; only the
        // list after the raise shows them.
        event->AddCommand(late);
        event->RemoveCommand(victim);
    };
    manager->AddCommand(Command(editor, false));
    manager->AddCommand(victim);

    manager->Trigger(nullptr);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"editor", "victim"}))
        << "an added command waits; a removed one still has its turn";
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"editor", "late"}));
    EXPECT_FALSE(manager->locked());
}

TEST_F(EventManagerTest, NestedRaiseStaysLockedUntilTheOutermostEnds) {
    auto manager = std::make_shared<EventManager>();
    auto added = Command(Recording("added"), false);
    int depth = 0;
    auto reraiser = Recording("reraiser");
    reraiser->onRun = [&](const EventParameters&, const TriggerEvent&) {
        // Stops the recursion at the second level. The command is not a once command, so without
        // this every inner raise would start another.
        if (++depth > 1) return;
        // Queued before the inner raise, so that an inner raise applying edits at its own end
        // would show up in the name check below.
        manager->AddCommand(added);
        manager->Trigger(nullptr);  // e.g. re-enabling the object raises onStart again
        EXPECT_TRUE(manager->locked()) << "the outer raise is still walking";
        EXPECT_EQ(Names(*manager), (std::vector<std::string>{"reraiser", "once", "tail"}))
            << "the inner raise's end changes nothing the outer walk sees";
    };
    manager->AddCommand(Command(reraiser, false));
    manager->AddCommand(Command(Recording("once")));
    manager->AddCommand(Command(Recording("tail"), false));

    manager->Trigger(nullptr);
    // The outer raise runs reraiser, whose inner raise runs reraiser, once and tail; the outer
    // walk then goes on with once and tail. "once" runs twice because its removal waits for the
    // outer end.
    EXPECT_EQ(Runs(), (std::vector<std::string>{"reraiser", "reraiser", "once", "tail", "once", "tail"}));
    EXPECT_FALSE(manager->locked());
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"reraiser", "tail", "added"}))
        << "once removals of both raises and the deferred add land after the outermost";
}

TEST_F(EventManagerTest, ThrowingCommandEndsTheRaiseAndReleasesTheLock) {
    auto manager = std::make_shared<EventManager>();
    bool fail = true;
    auto pending = Command(Recording("pending"), false);
    auto thrower = Recording("thrower");
    thrower->onRun = [&](const EventParameters&, const TriggerEvent&) {
        // Queued before the throw, so each raise leaves one pending add behind, whether it fails
        // or completes.
        manager->AddCommand(pending);
        if (fail) throw std::runtime_error("no target");
    };
    manager->AddCommand(Command(Recording("once")));
    manager->AddCommand(Command(thrower));
    manager->AddCommand(Command(Recording("after"), false));

    EXPECT_THROW(manager->Trigger(nullptr), std::runtime_error);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"once", "thrower"})) << "the commands after it do not run";
    EXPECT_FALSE(manager->locked()) << "raises work again at once";
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"once", "thrower", "after"}))
        << "that raise's once removals and deferred changes are not applied";

    // The lambda captured `fail` by reference, so the same listed command now succeeds.
    fail = false;
    Journal().clear();
    manager->Trigger(nullptr);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"once", "thrower", "after"}));
    // The same entry is listed twice, once from each raise: queued adds are not merged. It did not
    // run above, since adds land only after the walk.
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"after", "pending", "pending"}))
        << "what waited from the failed raise lands with the next raise that completes";
}

// Clear takes effect at once by dropping the list, yet the walk still reaches "next". Both are
// once commands, so the end of the raise has removals to make with no list left.
TEST_F(EventManagerTest, ClearDuringARaiseFinishesTheWalkOverTheOldList) {
    auto manager = std::make_shared<EventManager>();
    auto clearer = Recording("clearer");
    clearer->onRun = [&](const EventParameters&, const TriggerEvent&) { manager->Clear(); };
    manager->AddCommand(Command(clearer));
    manager->AddCommand(Command(Recording("next")));

    manager->Trigger(nullptr);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"clearer", "next"}));
    EXPECT_EQ(manager->commandList(), nullptr) << "end-of-raise removals find no list and do nothing";
}

TEST_F(EventManagerTest, CommandDestroyingTheEventsOwnObjectLeavesTheRaiseSound) {
    // The object's component is the only owner of its event: destroying the object at once
    // frees the component mid-raise.
    eng::GameObject* go = eng::GameObject::Create("lever");
    auto* holder = go->AddComponent<scriptingtest::EventsHolder>();
    auto destroyer = Recording("destroyer");
    destroyer->onRun = [go](const EventParameters&, const TriggerEvent&) {
        eng::Object::DestroyImmediate(go);
    };
    holder->events.OnTouchEnter().AddCommand(Command(destroyer));
    holder->events.OnTouchEnter().AddCommand(Command(Recording("next")));
    // Held weakly so the test does not keep the event alive itself and expiry can be observed.
    std::weak_ptr<EventManager> event = holder->events.onTouchEnter;

    // From here on `go` and `holder` dangle, so only the weak reference may be used.
    holder->events.OnTouchEnter().Trigger(nullptr);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"destroyer", "next"}));
    EXPECT_TRUE(event.expired()) << "freed once the raise let go of it";
}

TEST_F(EventManagerTest, LookupsAndListFilters) {
    auto manager = std::make_shared<EventManager>();
    EXPECT_EQ(manager->GetCommandByName("x"), nullptr);
    auto first = Command(Recording("first"), true, "blink");
    manager->AddCommand(first);
    manager->AddCommand(Command(Recording("second"), true, "blink"));
    // With two commands of one name the earlier entry wins; the next check shows that a prefix
    // does not match.
    EXPECT_EQ(manager->GetCommandByName("blink"), first);
    EXPECT_EQ(manager->GetCommandByName("blin"), nullptr);

    auto imported = Command(Recording("imported"));
    imported->importedFromXML = true;
    manager->AddCommand(imported);
    manager->RemoveImportedCommands();
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"first", "second"}));

    // Neither remaining command is marked to be duplicated, so both are dropped. The list itself
    // stays, unlike after Clear, which leaves none.
    manager->CleanBeforeSplit();
    ASSERT_NE(manager->commandList(), nullptr) << "an existing, empty list";
    EXPECT_FALSE(manager->HasListeners());

    std::shared_ptr<EventManager> absent;
    EXPECT_NE(game::EventManagerHelpers::EnsureEventManager(absent), nullptr);
    game::EventManagerHelpers::Dispose(absent);  // tolerated
    game::EventManagerHelpers::CleanEventBeforeSplit(absent);
}

// CleanEventsBeforeSplit and Dispose both pass over onTouchEnter: it keeps its unmarked command
// through the first and its whole list through the second.
TEST_F(EventManagerTest, ObjectEventsDisposeAndSplitSpareTheTouchLists) {
    game::GameObjectEvents events;
    EXPECT_FALSE(events.OnResize().HasListeners()) << "a property creates an empty list";
    EXPECT_NE(events.onResize, nullptr);

    auto kept = Command(Recording("kept"));
    kept->def.duplicateInClonesAndSplits = true;
    // One `kept` entry is shared by three lists; each also gets its own unmarked "plain", which
    // the split should drop from the collision list.
    for (game::EventManager* list : {&events.OnTouchEnter(), &events.OnCollision(), &events.OnDestroy()}) {
        list->AddCommand(Command(Recording("plain")));
        list->AddCommand(kept);
    }
    events.CleanEventsBeforeSplit();
    EXPECT_EQ(Names(events.OnTouchEnter()), (std::vector<std::string>{"plain", "kept"}));
    EXPECT_EQ(Names(events.OnCollision()), (std::vector<std::string>{"kept"}));

    events.Dispose();
    EXPECT_EQ(events.onCollision, nullptr);
    EXPECT_EQ(events.onDestroy, nullptr);
    EXPECT_EQ(Names(events.OnTouchEnter()), (std::vector<std::string>{"plain", "kept"}));

    game::LevelEvents level;
    level.OnRestart().AddCommand(Command(Recording("r")));
    level.Dispose();
    EXPECT_EQ(level.onRestart, nullptr);
}

}  // namespace
