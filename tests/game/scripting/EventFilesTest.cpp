// Event lists read from level files: definitions checked against their command objects and
// checkers as they load, and every bad file one SceneLoadError naming the file and the field.

#include <gtest/gtest.h>

#include <string>

#include "ScriptingTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/CollisionEventConditionChecker.h"

namespace {

using scriptingtest::EventsHolder;
using scriptingtest::RecordingCommand;

// Each test writes its scene file as text and loads it by name, so the reader under test sees what
// a level file would give it. The constructor registers the test types first, because the scenes
// name components, commands and checkers by their type strings.
class EventFilesTest : public ::testing::Test, public enginetest::SceneFixture {
  protected:
    EventFilesTest() { scriptingtest::RegisterScriptingTestTypes(); }

    // Splices both arguments into the JSON as they are: `assets` is a run of members without outer
    // braces, `events` a complete JSON value. The order of objects matters, since "keeper" is
    // objects[0] and "Lever" objects[1] with its EventsHolder at components[0], and the expected
    // error paths below are built on those indexes.
    static std::string Scene(const std::string& assets, const std::string& events) {
        return R"({"assets": {)" + assets + R"(}, "objects": [
            {"name": "keeper"},
            {"name": "Lever", "components": [{"type": "EventsHolder", "events": )" +
               events + "}]}]}";
    }

    // Looks the object up afresh in whatever is loaded now. Null is the answer when no "Lever"
    // exists, so callers assert on it before reading its events.
    EventsHolder* Lever() {
        eng::GameObject* go = eng::GameObject::Find("Lever");
        return go ? go->GetComponent<EventsHolder>() : nullptr;
    }
};

// Bare members for the assets block of Scene(). "light" points at "iceOnly" by id, and "iceOnly"
// names EventsHolder, a registered component type, so the set loads without error and each bad
// case can add a single mistake to it.
const std::string kAssets =
    R"("slide": {"type": "ShowRatingDialogCommand", "label": "slide"},
       "iceOnly": {"type": "CollisionEventConditionChecker", "executeIfOtherGOHasComponent": "EventsHolder"},
       "light": {"type": "ShowRatingDialogCommand", "label": "light", "conditionChecker": "iceOnly"})";

TEST_F(EventFilesTest, DefinitionsReadWithTheirKindsTakenFromTheObjects) {
    // The lists differ in what they leave out: the first touch entry has no kind, the second
    // writes a kind that agrees with its trigger, the resize entry has a kind but no trigger, and
    // onStart is present but empty.
    WriteScene("Good", Scene(kAssets, R"({
        "onTouchEnter": [{"commandName": "bridge", "trigger": "slide", "delay": 0.5, "triggerOnce": false},
                         {"trigger": "slide", "globalCommandType": "ShowRatingDialogCommand"}],
        "onCollision": [{"trigger": "light", "duplicateInClonesAndSplits": true, "flag": "f", "nflag": "g"}],
        "onResize": [{"globalCommandType": "ShowRatingDialogCommand"}],
        "onStart": []})"));
    eng::SceneManager::LoadScene("Good");
    EventsHolder* lever = Lever();
    ASSERT_NE(lever, nullptr);

    const auto* touch = lever->events.onTouchEnter->commandList();
    ASSERT_NE(touch, nullptr);
    ASSERT_EQ(touch->size(), 2u);
    const auto& bridge = (*touch)[0]->def;
    EXPECT_EQ(bridge.commandName, "bridge");
    // Exact comparison is fine here, as 0.5 has an exact binary value.
    EXPECT_EQ(bridge.delay, 0.5f);
    EXPECT_FALSE(bridge.triggerOnce);
    EXPECT_EQ(bridge.globalCommandType, game::ScriptableCommandDef::CommandType::ShowRatingDialogCommand)
        << "left out: taken from the command object";
    // Compares addresses: both entries name "slide", so they must hold the very same object and
    // not two equal ones.
    EXPECT_EQ((*touch)[1]->GetTrigger(), bridge.trigger.get()) << "one shared command object";
    EXPECT_EQ(bridge.trigger->assetId(), "slide");

    const auto& light = (*lever->events.onCollision->commandList())[0]->def;
    EXPECT_TRUE(light.duplicateInClonesAndSplits);
    EXPECT_EQ(light.flag, "f");
    EXPECT_EQ(light.nflag, "g");
    EXPECT_EQ(light.trigger->eventConditionType,
              game::CommandTrigger::EventConditionType::CollisionEventConditionChecker)
        << "left out: taken from the checker";

    const auto& made = (*lever->events.onResize->commandList())[0]->def;
    ASSERT_NE(dynamic_cast<RecordingCommand*>(made.trigger.get()), nullptr)
        << "a kind written without its object gets a default one";
    EXPECT_FALSE(lever->events.OnStart().HasListeners());
    // Read through the field, not an accessor: an accessor such as OnResize() creates an empty
    // list on first use, which would hide that the file never mentioned this event.
    EXPECT_EQ(lever->events.onTouchExited, nullptr);
}

// Cloning copies two levels and shares the third: the event and its entries are new for the clone,
// while the command object each entry triggers stays common to both. State kept in a command
// object is therefore seen by the original and its clones alike.
TEST_F(EventFilesTest, ClonesGetTheirOwnListsOnTheSameCommandObjects) {
    WriteScene("Good", Scene(kAssets, R"({"onTouchEnter": [{"trigger": "slide"}]})"));
    eng::SceneManager::LoadScene("Good");
    EventsHolder* lever = Lever();
    ASSERT_NE(lever, nullptr);
    auto* copy = eng::Instantiate(lever->gameObject())->GetComponent<EventsHolder>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->events.onTouchEnter, lever->events.onTouchEnter);
    const auto& mine = *lever->events.onTouchEnter->commandList();
    const auto& theirs = *copy->events.onTouchEnter->commandList();
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_NE(theirs[0], mine[0]);
    EXPECT_EQ(theirs[0]->GetTrigger(), mine[0]->GetTrigger());
    // Emptying the clone's list must leave the original's entry in place, which would fail if the
    // two events shared one list.
    copy->events.onTouchEnter->Clear();
    EXPECT_TRUE(lever->events.onTouchEnter->HasListeners());
}

// Table of level files with one mistake each. Every row must raise a SceneLoadError that names the
// file and the field, and must leave the scene loaded before it untouched.
TEST_F(EventFilesTest, BadEventListsFailNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::string assets;
        std::string events;
        const char* path;
        const char* reason;
    };
    const std::string at = "objects[1] \"Lever\": components[0].events.";
    // A path starting with "objects" is complete; the others are relative to `at`. The frequency
    // 1e39 is a valid JSON number and fits a double, but lies beyond the largest float, about
    // 3.4e38, so it turns non-finite only when narrowed. The last three rows bring their own
    // assets because their mistake sits in the checker, yet the error is still reported at the
    // trigger that uses it.
    const Case cases[] = {
        {"unknown event list", kAssets, R"({"onTouch": []})", "objects[1] \"Lever\": components[0].events",
         "onTouch"},
        {"missing trigger", kAssets, R"({"onTouchEnter": [{"commandName": "x"}]})", "onTouchEnter[0].trigger",
         "missing"},
        {"unknown trigger", kAssets, R"({"onTouchEnter": [{"trigger": "slid"}]})", "onTouchEnter[0].trigger",
         "no shared asset with id 'slid'"},
        {"trigger that is no command", kAssets, R"({"onTouchEnter": [{"trigger": "iceOnly"}]})",
         "onTouchEnter[0].trigger", "is a CollisionEventConditionChecker"},
        {"disagreeing command kind", kAssets,
         R"({"onTouchEnter": [{"trigger": "slide", "globalCommandType": "StopCommandCommand"}]})",
         "onTouchEnter[0].trigger", "globalCommandType is StopCommandCommand but shared asset 'slide'"},
        {"unknown command kind", kAssets, R"({"onTouchEnter": [{"globalCommandType": "FlyCommand"}]})",
         "onTouchEnter[0].globalCommandType", "unknown member 'FlyCommand'"},
        {"kind not built", kAssets, R"({"onTouchEnter": [{"globalCommandType": "AchievementCommand"}]})",
         "onTouchEnter[0].globalCommandType", "AchievementCommand is not built"},
        {"negative delay", kAssets, R"({"onTouchEnter": [{"trigger": "slide", "delay": -0.5}]})",
         "onTouchEnter[0].delay", ""},
        {"non-finite frequency", kAssets, R"({"onTouchEnter": [{"trigger": "slide", "frequency": 1e39}]})",
         "onTouchEnter[0].frequency", ""},
        {"not a list", kAssets, R"({"onCollision": {"trigger": "slide"}})", "onCollision",
         "expected a list of command definitions"},
        {"checker naming no component type",
         R"("slide": {"type": "ShowRatingDialogCommand", "conditionChecker": "c"},
            "c": {"type": "CollisionEventConditionChecker", "executeIfOtherGOHasComponent": "IceBlok"})",
         R"({"onCollision": [{"trigger": "slide"}]})", "onCollision[0].trigger",
         "executeIfOtherGOHasComponent 'IceBlok' names no registered component type"},
        {"checker naming a shared asset type",
         R"("slide": {"type": "ShowRatingDialogCommand", "conditionChecker": "c"},
            "c": {"type": "CollisionEventConditionChecker", "executeIfOtherGOHasComponent": "ShowRatingDialogCommand"})",
         R"({"onCollision": [{"trigger": "slide"}]})", "onCollision[0].trigger",
         "names no registered component"},
        {"disagreeing checker kind",
         R"("slide": {"type": "ShowRatingDialogCommand", "conditionChecker": "c",
                      "eventConditionType": "ResizeEventConditionChecker"},
            "c": {"type": "CollisionEventConditionChecker"})",
         R"({"onCollision": [{"trigger": "slide"}]})", "onCollision[0].trigger",
         "eventConditionType is ResizeEventConditionChecker but its conditionChecker is a "
         "CollisionEventConditionChecker"},
    };
    WriteScene("Keep", R"({"objects": [{"name": "keeper"}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloaded for every row, so the checks after the failed load start from a known active
        // scene whatever the row before did.
        eng::SceneManager::LoadScene("Keep");
        WriteScene("Bad", Scene(c.assets, c.events));
        try {
            eng::SceneManager::LoadScene("Bad");
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "scenes/Bad.json");
            // rfind with position 0 can match only at the start, making this a "starts with" test.
            // For example "onCollision" becomes objects[1] "Lever":
            // components[0].events.onCollision.
            const std::string path = std::string(c.path).rfind("objects", 0) == 0 ? c.path : at + c.path;
            // Only the leading part is compared, so the reported path may go deeper than the table
            // says. A shorter path simply compares unequal, as substr clips its length.
            EXPECT_EQ(e.jsonPath().substr(0, path.size()), path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(eng::GameObject::Find("Lever"), nullptr) << "nothing of the bad file loads";
        EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
        // Both scenes contain a "keeper", so finding one does not tell which scene is loaded; the
        // active scene's name does.
        EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Keep");
    }
}

}  // namespace
