// Object-command holders and the stop command read from level files: kinds taken from the
// objects when left out and checked when written, finders that must name their objects,
// and every bad file one SceneLoadError naming the file, the object and the field.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "ScriptingTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"
#include "game/scripting/ChangeAlphaCommand.h"
#include "game/scripting/CommandKinds.h"
#include "game/scripting/GameObjectsCommandHolder.h"
#include "game/scripting/OffsetPositionCommand.h"
#include "game/scripting/StopCommandCommand.h"

namespace {

using scriptingtest::EventsHolder;
using ObjectCommandType = game::GameObjectsCommandHolder::GameObjectCommandType;

// Each test writes its own scene file with WriteScene, loads it through SceneManager, then checks
// either the objects it made or the SceneLoadError it threw. Scene supplies the same two objects
// every time, so tests differ only in the assets table and in Lever's events. Def reads a loaded
// command back, and KindNotBuilt finds a kind that must be refused.
class ObjectCommandFilesTest : public ::testing::Test, public enginetest::SceneFixture {
  protected:
    // The first object-command kind with no class in this build, or null.
    static const char* KindNotBuilt() {
        // The walk relies on the enumerators running without gaps from 0 to
        // ReplacePreSlicedLinesCommand. A kind added after that one is not probed until this bound
        // moves.
        for (int i = 0; i <= static_cast<int>(ObjectCommandType::ReplacePreSlicedLinesCommand); ++i) {
            const auto kind = static_cast<ObjectCommandType>(i);
            // A null from Create is what marks a kind as having no class; the name can still be
            // looked up, so a scene file can mention it.
            if (!game::CommandKinds::Create(kind)) return game::CommandKinds::NameOf(kind);
        }
        return nullptr;
    }

    // gtest builds a new fixture for each test, so this runs before any scene is loaded and must
    // bear being repeated in one process.
    ObjectCommandFilesTest() { scriptingtest::RegisterScriptingTestTypes(); }

    // Both arguments are pasted in as raw JSON: assets is the inside of the table without its
    // braces, and may be empty, while events is a complete value. Lever must stay second and
    // EventsHolder its first component, because the bad-file test expects paths starting at
    // objects[1] and components[0].
    static std::string Scene(const std::string& assets, const std::string& events) {
        return R"({"assets": {)" + assets + R"(}, "objects": [
            {"id": "bridge", "name": "Bridge"},
            {"name": "Lever", "components": [{"type": "EventsHolder", "events": )" +
               events + "}]}]}";
    }

    // Gives a reference into the loaded command, not a copy, so it is good only while that command
    // lives. The scene must have given Lever an onTouchEnter event.
    static const game::ScriptableCommandDef& Def(const EventsHolder& lever, std::size_t i) {
        return (*lever.events.onTouchEnter->commandList()).at(i)->def;
    }
};

// The index passed to Def is the place in the onTouchEnter list: 0 and 4 use the "slide" asset,
// which leaves commandType out; 1 writes a kind without a command; 2 writes both in agreement; 3
// is the stop command.
TEST_F(ObjectCommandFilesTest, HoldersReadWithKindsTakenFromTheirCommands) {
    WriteScene("Good",
               Scene(R"("slide": {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Bridge"},
                 "command": {"type": "OffsetPositionCommand", "positionOffset": [3, 0], "duration": 1,
                             "transition": "easeInOutQuad", "doNotCacheOriginalPosition": true}},
                 "stop": {"type": "StopCommandCommand", "nameOfCommandToStop": "blink", "nameIsPrefix": true})",
                     R"({"onTouchEnter": [
        {"trigger": "slide", "delay": 0.5},
        {"trigger": {"type": "GameObjectsCommandHolder", "goFinder": {"go": "bridge"},
                     "commandType": "ChangeAlphaCommand"}},
        {"trigger": {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "cloud", "isPrefix": true},
                     "commandType": "ChangeAlphaCommand",
                     "command": {"type": "ChangeAlphaCommand", "alpha": 0.25, "duration": 2}}},
        {"trigger": "stop"},
        {"trigger": "slide"}]})"));
    eng::SceneManager::LoadScene("Good");
    const EventsHolder* lever = eng::GameObject::Find("Lever")->GetComponent<EventsHolder>();
    ASSERT_NE(lever, nullptr);

    const auto* slide = dynamic_cast<game::GameObjectsCommandHolder*>(Def(*lever, 0).trigger.get());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->commandType, ObjectCommandType::OffsetPositionCommand) << "taken from the command";
    EXPECT_EQ(Def(*lever, 0).childCommandType, "OffsetPositionCommand");
    const auto* offset = dynamic_cast<game::OffsetPositionCommand*>(slide->command.get());
    ASSERT_NE(offset, nullptr);
    // Exact comparison is fine here because 3, 0 and 1, like 0.25 further down, have exact binary
    // float values.
    EXPECT_EQ(offset->positionOffset, (eng::Vector2{3.0f, 0.0f}));
    EXPECT_EQ(offset->duration, 1.0f);
    EXPECT_EQ(offset->transition, "easeInOutQuad");
    EXPECT_TRUE(offset->doNotCacheOriginalPosition);
    EXPECT_EQ(slide->goFinder.goName, "Bridge");
    EXPECT_FALSE(slide->goFinder.HasDirectReference());
    // Comparing addresses proves that both uses of the id "slide" reach the same object; two equal
    // copies would fail.
    EXPECT_EQ(Def(*lever, 4).trigger.get(), slide) << "one shared holder";

    const auto* fadeBridge = dynamic_cast<game::GameObjectsCommandHolder*>(Def(*lever, 1).trigger.get());
    ASSERT_NE(fadeBridge, nullptr);
    // The file gives the id "bridge" while Find takes the name "Bridge"; both must lead to the
    // same object.
    EXPECT_EQ(fadeBridge->goFinder.go.get(), eng::GameObject::Find("Bridge")) << "a direct reference by id";
    const auto* made = dynamic_cast<game::ChangeAlphaCommand*>(fadeBridge->command.get());
    ASSERT_NE(made, nullptr) << "a kind written alone gets a default command";
    // The file writes no transition for this holder, so "linear" can only come from the command's
    // own defaults.
    EXPECT_EQ(made->transition, "linear");

    const auto* fadeClouds = dynamic_cast<game::GameObjectsCommandHolder*>(Def(*lever, 2).trigger.get());
    ASSERT_NE(fadeClouds, nullptr);
    // No object in this scene has a name starting with "cloud", so the load also shows that a name
    // without a match is no error, unlike an unknown id in "go".
    EXPECT_TRUE(fadeClouds->goFinder.isPrefix);
    EXPECT_EQ(static_cast<game::ChangeAlphaCommand*>(fadeClouds->command.get())->alpha, 0.25f);

    const auto* stop = dynamic_cast<game::StopCommandCommand*>(Def(*lever, 3).trigger.get());
    ASSERT_NE(stop, nullptr);
    // A stop command shows its kind in globalCommandType and leaves childCommandType empty,
    // whereas the holder at index 0 fills childCommandType with its command's kind.
    EXPECT_EQ(Def(*lever, 3).globalCommandType, game::ScriptableCommandDef::CommandType::StopCommandCommand);
    EXPECT_EQ(stop->nameOfCommandToStop, "blink");
    EXPECT_TRUE(stop->nameIsPrefix);
    EXPECT_TRUE(Def(*lever, 3).childCommandType.empty());
}

TEST_F(ObjectCommandFilesTest, BadHoldersFailNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::string assets;
        std::string trigger;
        const char* path;  // after the event's definition, or whole when it starts with "assets"
        // Matched as a substring of the error's reason. An empty string is found in any text, so
        // such a case checks only the file and the path.
        const char* reason;
    };
    const std::string offset = R"("command": {"type": "OffsetPositionCommand", "duration": 1})";
    const std::string bridge = R"("goFinder": {"goName": "Bridge"})";
    auto holder = [](const std::string& fields) {
        return R"({"type": "GameObjectsCommandHolder", )" + fields + "}";
    };
    // The misspelt "brigde" and "easeInOutQaud" must stay, since the expected reasons quote them.
    // The value 1e39 is a valid double but above the largest float, about 3.4e38, so it fails only
    // as a 32-bit number.
    const Case cases[] = {
        {"finder with neither go nor goName", "", holder(R"("goFinder": {"isPrefix": true}, )" + offset),
         ".goFinder", "names no object"},
        {"finder with an empty goName", "", holder(R"("goFinder": {"goName": ""}, )" + offset), ".goFinder",
         "names no object"},
        {"no finder at all", "", holder(offset), ".goFinder", "goFinder missing"},
        {"finder referring to no object of the file", "",
         holder(R"("goFinder": {"go": "brigde"}, )" + offset), ".goFinder.go", "no object with id 'brigde'"},
        {"unknown object-command kind", "", holder(bridge + R"(, "commandType": "FlyCommand")"),
         ".commandType", "unknown member 'FlyCommand'"},
        {"command that is no object command", "",
         holder(bridge + R"(, "command": {"type": "StopCommandCommand"})"), ".command.type",
         "is a StopCommandCommand, not a GameObjectCommand"},
        {"no command", "", holder(bridge), ".command", "command missing"},
        {"disagreeing commandType", "",
         holder(bridge + R"(, "commandType": "ChangeAlphaCommand", )" + offset), ".commandType",
         "commandType is ChangeAlphaCommand but its command is a OffsetPositionCommand"},
        {"non-finite duration", "",
         holder(bridge + R"(, "command": {"type": "OffsetPositionCommand", "duration": 1e39})"),
         ".command.duration", ""},
        {"negative duration", "",
         holder(bridge + R"(, "command": {"type": "ChangeAlphaCommand", "duration": -1})"),
         ".command.duration", ""},
        {"non-finite offset", "",
         holder(bridge + R"(, "command": {"type": "OffsetPositionCommand", "positionOffset": [0, 1e39]})"),
         ".command.positionOffset[1]", "too large for a 32-bit float"},
        {"alpha beyond opaque", "",
         holder(bridge + R"(, "command": {"type": "ChangeAlphaCommand", "alpha": 2})"), ".command.alpha", ""},
        {"unknown ease name", "",
         holder(bridge + R"(, "command": {"type": "ChangeAlphaCommand", "transition": "easeInOutQaud"})"),
         ".command.transition", "no ease type 'easeInOutQaud'"},
        {"stop command's prefix flag not a boolean", "",
         R"({"type": "StopCommandCommand", "nameIsPrefix": "yes"})", ".nameIsPrefix", "expected a boolean"},
        // A holder of the assets table: its own fields under its id, the checks against the
        // definition where a definition uses it.
        {"shared holder with an empty goName",
         R"("slide": )" + holder(R"("goFinder": {"goName": ""}, )" + offset), R"("slide")",
         "assets.slide.goFinder", "names no object"},
        {"shared holder with a disagreeing commandType",
         R"("slide": )" + holder(bridge + R"(, "commandType": "ChangeAlphaCommand", )" + offset),
         R"("slide")", "", "command object 'slide': commandType is ChangeAlphaCommand"},
    };
    // A kind this build has no class for, while there is one.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The same kind name is refused in two ways: as commandType it is a known member without a
    // class, while as the type of a nested command it is an unknown asset type.
    if (const char* notBuilt = KindNotBuilt()) {
        const std::string kind = notBuilt;
        all.push_back({"object-command kind not built", "",
                       holder(bridge + R"(, "commandType": ")" + kind + "\""), ".commandType",
                       "is not built in this version"});
        all.push_back({"command of a kind not built", "",
                       holder(bridge + R"(, "command": {"type": ")" + kind + "\"}"), ".command.type",
                       "unknown asset type"});
    }
    // Case paths are added to this prefix, so ".goFinder" becomes the full path ending in
    // "trigger.goFinder", and an empty path means the trigger itself.
    const std::string definition = "objects[1] \"Lever\": components[0].events.onTouchEnter[0].trigger";
    WriteScene("Keep", R"({"objects": [{"name": "keeper"}]})");
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        // Reloading the good level for each case gives every failed load the same starting point,
        // whatever the case before it did.
        eng::SceneManager::LoadScene("Keep");
        WriteScene("Bad", Scene(c.assets, R"({"onTouchEnter": [{"trigger": )" + c.trigger + "}]}"));
        try {
            eng::SceneManager::LoadScene("Bad");
            // Reached only when LoadScene did not throw. ADD_FAILURE records the failure without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "scenes/Bad.json");
            // rfind with position 0 tests for a prefix: "assets.slide.goFinder" is used whole,
            // anything else follows the definition's path.
            const std::string path =
                std::string(c.path).rfind("assets", 0) == 0 ? c.path : definition + c.path;
            EXPECT_EQ(e.jsonPath(), path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(eng::GameObject::Find("Lever"), nullptr) << "nothing of the bad file loads";
        // The failed load must leave the previous level standing, so keeper is still found.
        EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
    }
}

}  // namespace
