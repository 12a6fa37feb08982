// The object-command kinds as level files write them: every kind read with its fields (null
// for an axis left out), and every bad value or missing field one SceneLoadError naming the
// file, the object and the field, with nothing of the file loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "ScriptingTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"
#include "game/scripting/ChangeBodyTypeCommand.h"
#include "game/scripting/CommandKinds.h"
#include "game/scripting/GameObjectsCommandHolder.h"
#include "game/scripting/MoveToCommand.h"
#include "game/scripting/ReplacePreSlicedLinesCommand.h"
#include "game/scripting/ScaleCommand.h"
#include "game/scripting/SetAngularVelocityCommand.h"
#include "game/scripting/SetVelocityCommand.h"
#include "game/scripting/ShowHideCommand.h"
#include "game/scripting/SoundFXOnGameObjectCommand.h"
#include "game/scripting/ToggleBehaviourCommand.h"

namespace {

using scriptingtest::EventsHolder;
using ObjectCommandType = game::GameObjectsCommandHolder::GameObjectCommandType;

// Writes scene files, loads them through the real SceneManager and looks at what came of it. The
// test types are registered first because the scenes name EventsHolder as a component. The only
// sound template written here is sounds/Ding, which lets a case name sounds/Dong as one that is
// not there.
class MoreObjectCommandFilesTest : public ::testing::Test, public enginetest::SceneFixture {
  protected:
    MoreObjectCommandFilesTest() {
        scriptingtest::RegisterScriptingTestTypes();
        WriteTemplate("sounds/Ding",
                      R"({"name": "Ding", "components": [{"type": "SoundFXPrefabBehaviour"}]})");
    }

    // Builds a scene of two objects from raw JSON: `assets` fills the table of shared commands and
    // `triggers` is a comma-separated list of definitions for Lever's touch event. Lever must stay
    // the second object with EventsHolder as its first component, because the expected error paths
    // spell out objects[1] and components[0].
    static std::string Scene(const std::string& assets, const std::string& triggers) {
        return R"({"assets": {)" + assets + R"(}, "objects": [
            {"id": "bridge", "name": "Bridge"},
            {"name": "Lever", "components": [{"type": "EventsHolder", "events": {"onTouchEnter": [)" +
               triggers + "]}}]}]}";
    }
    // A holder acting on "Bridge" with the object command given by `command`'s JSON.
    static std::string On(const std::string& command) {
        // The text is pasted in unquoted, so `command` may be an object such as {"type":
        // "ScaleCommand"} or a quoted id from the "assets" table.
        return R"({"trigger": {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Bridge"},
                   "command": )" +
               command + "}}";
    }

    // Gives the object command of the i-th definition on Lever as a T. A wrong holder or command
    // type is recorded as a failure and a default T comes back, so the caller can go on reading
    // fields without a null check. An index past the list throws from at().
    template <class T>
    static const T& CommandAt(std::size_t i) {
        const auto* lever = eng::GameObject::Find("Lever")->GetComponent<EventsHolder>();
        const auto& def = (*lever->events.onTouchEnter->commandList()).at(i)->def;
        const auto* holder = dynamic_cast<const game::GameObjectsCommandHolder*>(def.trigger.get());
        EXPECT_NE(holder, nullptr);
        const auto* command = holder ? dynamic_cast<const T*>(holder->command.get()) : nullptr;
        EXPECT_NE(command, nullptr) << i;
        // Static because the function returns a reference, which has to stay valid after the call.
        static const T none{};
        return command ? *command : none;
    }
};

// Loads one scene holding all the entries and reads each back by its place in the table. The
// numbers given to CommandAt below are those places, so a new entry belongs at the end or the
// numbers must be shifted.
TEST_F(MoreObjectCommandFilesTest, EveryKindReadsItsFields) {
    struct Entry {
        const char* kind;
        const char* fields;
    };
    // MoveToCommand appears three times, at 3, 4 and 5, for the three ways of leaving an axis out:
    // null in a list, a key not written, and a list of two.
    const Entry entries[] = {
        {"AddHideBehaviourCommand", ""},
        {"ChangeBodyTypeCommand", R"("newBodyType": "BODY_TYPE_DYNAMIC")"},
        {"DeactivateGameObjectCommand", ""},
        {"MoveToCommand", R"("newPosition": [null, 3, null], "duration": 2, "transition": "easeOutBack")"},
        {"MoveToCommand", R"("newPosition": {"x": 4})"},
        {"MoveToCommand", R"("newPosition": [1, 2])"},
        {"ScaleCommand", R"("scale": [2, null], "duration": 0.5)"},
        {"SetAngularVelocityCommand", R"("angularVelocity": -90)"},
        {"SetVelocityCommand", R"("linearVelocity": [3, -1])"},
        {"ShowHideCommand", R"("visible": true)"},
        {"SoundFXOnGameObjectCommand", R"("soundFX": {"soundFXPrefab": "sounds/Ding"})"},
        {"ToggleBehaviourCommand", R"("behaviourType": "SpriteRenderer", "state": true)"},
        {"ReplacePreSlicedLinesCommand", R"("listOfPreSlicedLines": [{"start": [-1, 0], "end": [1, 0.5]}])"},
    };
    std::string triggers;
    for (const Entry& e : entries) {
        // A kind without fields gets no comma, since a trailing one would be bad JSON: entry 0
        // becomes {"type": "AddHideBehaviourCommand"}.
        const std::string fields = *e.fields ? std::string(", ") + e.fields : std::string();
        triggers +=
            (triggers.empty() ? "" : ", ") + On(R"({"type": ")" + std::string(e.kind) + "\"" + fields + "}");
    }
    WriteScene("Good", Scene("", triggers));
    eng::SceneManager::LoadScene("Good");

    const auto* lever = eng::GameObject::Find("Lever")->GetComponent<EventsHolder>();
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(entries[i].kind);
        // Checks the kind twice for every entry: as the name kept in the definition and as the
        // enum value on the holder.
        const auto& def = (*lever->events.onTouchEnter->commandList()).at(i)->def;
        EXPECT_EQ(def.childCommandType, entries[i].kind);
        const auto* holder = static_cast<const game::GameObjectsCommandHolder*>(def.trigger.get());
        // The lookup is dereferenced unchecked, so each kind in the table has to be one that
        // CommandKinds knows.
        EXPECT_EQ(holder->commandType, *game::CommandKinds::ObjectCommandTypeOf(entries[i].kind));
    }

    EXPECT_EQ(CommandAt<game::ChangeBodyTypeCommand>(1).newBodyType,
              game::ChangeBodyTypeCommand::eBodyType::BODY_TYPE_DYNAMIC);
    const auto& upOnly = CommandAt<game::MoveToCommand>(3);
    // An axis left out is held as NaN. NaN is not equal even to itself, so these checks need isnan
    // and not a comparison.
    EXPECT_TRUE(std::isnan(upOnly.newPosition.x));
    EXPECT_EQ(upOnly.newPosition.y, 3.0f);
    EXPECT_TRUE(std::isnan(upOnly.newPosition.z));
    EXPECT_EQ(upOnly.duration, 2.0f);
    EXPECT_EQ(upOnly.transition, "easeOutBack");
    const auto& acrossOnly = CommandAt<game::MoveToCommand>(4);
    EXPECT_EQ(acrossOnly.newPosition.x, 4.0f) << "keys not written are left out";
    EXPECT_TRUE(std::isnan(acrossOnly.newPosition.y));
    EXPECT_TRUE(std::isnan(acrossOnly.newPosition.z));
    EXPECT_TRUE(std::isnan(CommandAt<game::MoveToCommand>(5).newPosition.z)) << "a 2D goal keeps the depth";
    const auto& wider = CommandAt<game::ScaleCommand>(6);
    EXPECT_EQ(wider.scale.x, 2.0f);
    EXPECT_TRUE(std::isnan(wider.scale.y));
    // The entry writes no transition, so this is the default that the command has after loading.
    EXPECT_EQ(wider.transition, "linear");
    EXPECT_EQ(CommandAt<game::SetAngularVelocityCommand>(7).angularVelocity, -90.0f);
    EXPECT_EQ(CommandAt<game::SetVelocityCommand>(8).linearVelocity, (eng::Vector2{3.0f, -1.0f}));
    EXPECT_TRUE(CommandAt<game::ShowHideCommand>(9).visible);
    EXPECT_EQ(CommandAt<game::SoundFXOnGameObjectCommand>(10).soundFX.soundFXPrefab.path, "sounds/Ding");
    const auto& toggle = CommandAt<game::ToggleBehaviourCommand>(11);
    EXPECT_EQ(toggle.behaviourType, "SpriteRenderer");
    EXPECT_TRUE(toggle.state);
    const auto& lines = CommandAt<game::ReplacePreSlicedLinesCommand>(12).listOfPreSlicedLines;
    // Stops the test if the list is empty, before the next line indexes it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].end, (eng::Vector2{1.0f, 0.5f}));
}

// Loads one broken scene per case over a good one and checks the error's file, its exact path and
// a part of its reason. The load must also leave nothing of the bad scene behind and keep the good
// one.
TEST_F(MoreObjectCommandFilesTest, BadKindsFailNamingFileObjectAndField) {
    struct Case {
        const char* what;
        // Entries for the "assets" table; empty unless the case refers to a shared command or
        // holder by id.
        std::string assets;
        std::string trigger;  // a whole definition
        const char* path;     // after the definition's trigger
        // Looked for inside the message and not compared whole, so "must be" is enough for a range
        // error whatever limits it prints.
        const char* reason;
    };
    // Two sizes of wrong number are told apart: 1e39 does not fit a 32-bit float, whose largest
    // value is about 3.4e38, while 2e6 fits but lies outside the range allowed for a goal. Paths
    // use [i] for a list and .key for an object, so a bad "y" key ends in .newPosition.y. For a
    // shared entry the path stops where the id is used, and the reason names the id and the field.
    const Case cases[] = {
        {"goal axis beyond a float", "", On(R"({"type": "MoveToCommand", "newPosition": [1e39, 0]})"),
         ".command.newPosition[0]", "too large for a 32-bit float"},
        {"goal axis beyond the world", "", On(R"({"type": "MoveToCommand", "newPosition": [0, null, 2e6]})"),
         ".command.newPosition[2]", "must be"},
        {"goal axis not a number", "", On(R"({"type": "MoveToCommand", "newPosition": {"y": "up"}})"),
         ".command.newPosition.y", "expected a number"},
        {"goal of four axes", "", On(R"({"type": "MoveToCommand", "newPosition": [1, 2, 3, 4]})"),
         ".command.newPosition", "got a list of 4"},
        {"goal with an unknown axis", "", On(R"({"type": "MoveToCommand", "newPosition": {"w": 1}})"),
         ".command.newPosition.w", "unknown axis 'w'"},
        {"goal not a vector", "", On(R"({"type": "MoveToCommand", "newPosition": 3})"),
         ".command.newPosition", "expected [x, y(, z)]"},
        {"negative move duration", "", On(R"({"type": "MoveToCommand", "duration": -1})"),
         ".command.duration", "must be"},
        {"scale beyond any zoom", "", On(R"({"type": "ScaleCommand", "scale": [2e4, 1]})"),
         ".command.scale[0]", "must be"},
        {"scale with a depth", "", On(R"({"type": "ScaleCommand", "scale": [1, 2, 3]})"), ".command.scale",
         "got a list of 3"},
        {"unknown ease", "", On(R"({"type": "ScaleCommand", "transition": "bouncy"})"), ".command.transition",
         "no ease type 'bouncy'"},
        {"unknown body type", "",
         On(R"({"type": "ChangeBodyTypeCommand", "newBodyType": "BODY_TYPE_FLOATING"})"),
         ".command.newBodyType", "unknown member 'BODY_TYPE_FLOATING'"},
        {"velocity beyond any level's", "",
         On(R"({"type": "SetVelocityCommand", "linearVelocity": [1e6, 0]})"), ".command.linearVelocity[0]",
         "must be"},
        {"spin not a number", "", On(R"({"type": "SetAngularVelocityCommand", "angularVelocity": "fast"})"),
         ".command.angularVelocity", "expected a number"},
        {"visibility not a boolean", "", On(R"({"type": "ShowHideCommand", "visible": "yes"})"),
         ".command.visible", "expected a boolean"},
        {"toggle of an unknown type", "",
         On(R"({"type": "ToggleBehaviourCommand", "behaviourType": "SpriteRendrer"})"),
         ".command.behaviourType", "no component type 'SpriteRendrer'"},
        {"toggle of a component that cannot be switched", "",
         On(R"({"type": "ToggleBehaviourCommand", "behaviourType": "Rigidbody2D"})"),
         ".command.behaviourType", "component type 'Rigidbody2D' cannot be switched on and off"},
        {"toggle of something that is no component", "",
         On(R"({"type": "ToggleBehaviourCommand", "behaviourType": "MoveToCommand"})"),
         ".command.behaviourType", "'MoveToCommand' is not a component type"},
        {"toggle naming no type", "", On(R"({"type": "ToggleBehaviourCommand", "state": true})"),
         ".command.behaviourType", "missing: give the type of the component"},
        {"sound with no definition", "", On(R"({"type": "SoundFXOnGameObjectCommand"})"),
         ".command.soundFX.soundFXPrefab", "missing: give the sound definition"},
        {"sound kind written alone", "",
         R"({"trigger": {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Bridge"},
                         "commandType": "SoundFXOnGameObjectCommand"}})",
         ".command.soundFX.soundFXPrefab", "missing: give the sound definition"},
        {"sound definition not there", "",
         On(R"({"type": "SoundFXOnGameObjectCommand", "soundFX": {"soundFXPrefab": "sounds/Dong"}})"),
         ".command.soundFX.soundFXPrefab", "missing template 'sounds/Dong'"},
        {"line point beyond a float", "",
         On(R"({"type": "ReplacePreSlicedLinesCommand", "listOfPreSlicedLines": [{"start": [0, 1e39]}]})"),
         ".command.listOfPreSlicedLines[0].start[1]", "too large for a 32-bit float"},
        {"line not a line", "",
         On(R"({"type": "ReplacePreSlicedLinesCommand", "listOfPreSlicedLines": [[0, 1]]})"),
         ".command.listOfPreSlicedLines[0]", "expected an object"},
        // The checks of what a file leaves out, through the "assets" table: named by id.
        {"shared object command naming no type", R"("toggle": {"type": "ToggleBehaviourCommand"})",
         On(R"("toggle")"), ".command", "object command 'toggle': behaviourType: missing"},
        {"shared holder whose command names no sound",
         R"("ring": {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Bridge"},
                     "command": {"type": "SoundFXOnGameObjectCommand"}})",
         R"({"trigger": "ring"})", "", "command object 'ring': command.soundFX.soundFXPrefab: missing"},
    };
    // The start of every expected path, up to the definition's trigger. The first case, for
    // example, adds .command.newPosition[0] to it.
    const std::string definition = "objects[1] \"Lever\": components[0].events.onTouchEnter[0].trigger";
    WriteScene("Keep", R"({"objects": [{"name": "keeper"}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded again for each case, so every bad load starts with "keeper" in place and the last
        // check means something.
        eng::SceneManager::LoadScene("Keep");
        WriteScene("Bad", Scene(c.assets, c.trigger));
        try {
            eng::SceneManager::LoadScene("Bad");
            // Reached only if the bad scene loads. It records the failure without ending the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "scenes/Bad.json");
            // Compared whole, unlike the reason, so an error that names a neighbouring field or
            // stops one level too early fails.
            EXPECT_EQ(e.jsonPath(), definition + c.path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(eng::GameObject::Find("Lever"), nullptr) << "nothing of the bad file loads";
        EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
    }
}

}  // namespace
