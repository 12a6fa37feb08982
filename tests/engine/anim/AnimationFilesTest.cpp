/*
 * Checks that the shipped animation files load and that broken ones fail with an error pointing at
 * the fault. The malformed inputs are tables of JSON text, each with the JSON path and a piece of
 * the reason expected in the SceneLoadError. A loop writes each text over the same file, loads it
 * and compares the error. The first Write of a test switches the asset root to a private folder,
 * so a test that reads the shipped files must not call Write before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AnimFixture.h"
#include "engine/anim/AnimJson.h"
#include "engine/core/ReadContext.h"
#include "engine/scene/SceneBuilder.h"

namespace {

using animtest::AnimFixture;
using eng::AnimationClip;
using eng::AnimatorController;

class AnimationFilesTest : public AnimFixture {};

TEST_F(AnimationFilesTest, EveryShippedFileLoads) {
    // The shipped assets, not the private folder. Controllers are the files with "states".
    const auto root = eng::Resources::AssetRoot() / "animations";
    // Counted so that an empty or wrongly located folder fails the check after the loop instead of
    // passing with nothing tested.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // Rebuilds the asset name from the path: demo/BobHop.json under the root becomes
        // animations/demo/BobHop, with forward slashes on every platform.
        const std::string name =
            "animations/" +
            std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(name);
        ++files;
        const std::string text = eng::ReadAnimationFile(name + ".json");
        // The quotes belong to the search, so it looks for the JSON key and not for the bare word;
        // a clip containing that quoted text would be loaded as a controller.
        if (text.find("\"states\"") != std::string::npos) {
            EXPECT_NO_THROW(AnimatorController::Load(name));
        } else {
            EXPECT_NO_THROW(AnimationClip::Load(name));
        }
    }
    EXPECT_GE(files, 4);

    auto controller = AnimatorController::Load("animations/demo/BobController");
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(controller->states().size(), 3u);
    EXPECT_EQ(controller->states()[controller->defaultState()].name, "Idle");
    const auto& hop = controller->states()[controller->FindState("Hop")];
    EXPECT_FALSE(hop.loop);
    // The clip is dereferenced next, so a null one has to end the test here.
    ASSERT_TRUE(hop.clip);
    EXPECT_FLOAT_EQ(hop.clip->length(), 0.5f);
    // Compares the pointers, not the contents: the controller's clip and a direct load must share
    // one cached object.
    EXPECT_EQ(hop.clip, AnimationClip::Load("animations/demo/BobHop"));  // loaded once
}

// Each row breaks one rule of the clip format, so the reported path and reason can only come from
// that fault.
TEST_F(AnimationFilesTest, MalformedClipsNameTheFileAndTheJsonPath) {
    const struct {
        const char* text;
        // Indexes count from 0: in the time order case curves[0].keys[1].time is the second key,
        // whose 0.5 follows a 1.
        const char* path;
        // Searched for anywhere in the message, so the wording around it may change without
        // touching the table.
        const char* reason;
    } cases[] = {
        {R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": "up"}]}]})",
         "curves[0].keys[0].value", "Vector3"},
        {R"({"curves": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]})", "curves[0].property",
         "wobble"},
        {R"({"curves": [{"property": "alpha", "interpolation": "smooth", "keys": [{"time": 0, "value": 1}]}]})",
         "curves[0].interpolation", "smooth"},
        {R"({"curves": [{"property": "alpha", "keys": []}]})", "curves[0].keys", "at least one"},
        {R"({"curves": [{"property": "alpha", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 0}]}]})",
         "curves[0].keys[1].time", "time order"},
        {R"({"curves": [{"property": "alpha", "keys": [{"time": -1, "value": 1}]}]})",
         "curves[0].keys[0].time", "0 or more"},
        {R"({"curves": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
         "curves[0].keys[0].value", "boolean"},
        {R"({"curves": [{"property": "sprite", "keys": [{"time": 0, "value": "sprites/none"}]}]})",
         "curves[0].keys[0].value", "sprites/none"},
        {R"({"curves": [{"property": "alpha", "keys": [{"tiem": 0, "value": 1}]}]})",
         "curves[0].keys[0].tiem", "unknown key"},
        {R"({"length": 0.5, "events": [{"time": 1, "method": "Step"}]})", "length", "shorter"},
        {R"({"events": [{"time": 1}]})", "events[0]", "\"method\""},
        {R"({"curves": [ )", "", "parse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Write also clears the caches, which makes each row a fresh parse although the file name
        // stays the same.
        Write("animations/t/Bad.json", c.text);
        try {
            AnimationClip::Load("animations/t/Bad");
            // Reached only when the load did not throw, so a loader that becomes too lenient fails
            // here.
            ADD_FAILURE() << "accepted";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "animations/t/Bad.json");
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Works like the clip test, for rules that span several parts of a controller: state names are
// unique, transitions lead to an existing state and have a condition, and a parameter is used only
// as its declared type. A Go declared as bool, for example, cannot serve as a trigger.
TEST_F(AnimationFilesTest, MalformedControllersNameTheFileAndTheJsonPath) {
    Write("animations/t/Ok.json", R"({"length": 1})");
    // Valid JSON with a length of the wrong type. One row reaches it through a state's clip: the
    // error's file stays Bad.json and its path the state's clip field, while the message carries
    // the clip's own file and path.
    Write("animations/t/Broken.json", R"({"length": "long"})");
    const struct {
        const char* text;
        const char* path;
        const char* reason;
    } cases[] = {
        {R"({"states": []})", "", "at least one"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name", "second state"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "atEnd": true}]}]})",
         "states[0].transitions[0].to", "'B'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "states[0].transitions[0]",
         "needs a"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "trigger": "Go"}]}]})",
         "states[0].transitions[0].trigger", "'Go'"},
        {R"({"parameters": [{"name": "Go", "type": "bool"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "trigger": "Go"}]}]})",
         "states[0].transitions[0].trigger", "no trigger"},
        {R"({"parameters": [{"name": "Go", "type": "trigger"}],
             "states": [{"name": "A"}], "anyState": [{"to": "A", "bools": {"Go": true}}]})",
         "anyState[0].bools.Go", "no bool"},
        {R"({"parameters": [{"name": "Go", "type": "trigger"}],
             "states": [{"name": "A", "setBools": {"Go": true}}]})",
         "states[0].setBools.Go", "no bool"},
        {R"({"parameters": [{"name": "Up", "type": "bool"}],
             "states": [{"name": "A", "setBools": {"Up": 1}}]})",
         "states[0].setBools.Up", "bool"},
        {R"({"parameters": [{"name": "Go", "type": "number"}], "states": [{"name": "A"}]})",
         "parameters[0].type", "number"},
        {R"({"states": [{"name": "A", "clip": "animations/t/Missing"}]})", "states[0].clip",
         "animations/t/Missing"},
        // A broken clip: both files and both paths are named.
        {R"({"states": [{"name": "A", "clip": "animations/t/Broken"}]})", "states[0].clip",
         "animations/t/Broken.json: length"},
        {R"({"states": [{"name": "A", "clip": "animations/t/Ok", "speed": "fast"}]})", "states[0].speed",
         "number"},
        {R"({"defaultState": "Z", "states": [{"name": "A"}]})", "defaultState", "'Z'"},
        {R"({"state": [{"name": "A"}]})", "state", "unknown key"},
    };
    // Ok.json and Broken.json stay in place while Bad.json is overwritten for each row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("animations/t/Bad.json", c.text);
        try {
            AnimatorController::Load("animations/t/Bad");
            ADD_FAILURE() << "accepted";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "animations/t/Bad.json");
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimationFilesTest, AMissingFileNamesItAndABadControllerInSceneDataNamesTheField) {
    // Neither load below uses this clip; writing it makes the private folder the asset root, so
    // both lookups run there.
    Write("animations/t/Ok.json", R"({"length": 1})");
    try {
        AnimatorController::Load("animations/t/Nothing");
        ADD_FAILURE() << "accepted";
    } catch (const eng::AssetNotFoundError& e) {
        // A direct load reports the missing file with its own error type, and the name has the
        // .json extension added.
        EXPECT_EQ(e.fileName(), "animations/t/Nothing.json");
    }
    // The same missing controller, now reached through a component field, surfaces as a scene
    // error.
    try {
        eng::SceneBuilder::BuildSceneFromText(R"({"objects": [{"id": 1, "name": "Rig",
            "components": [{"type": "Animator", "controller": "animations/t/Nothing"}]}]})",
                                              "scenes/Rig.json");
        ADD_FAILURE() << "accepted";
    } catch (const eng::SceneLoadError& e) {
        EXPECT_EQ(e.file(), "scenes/Rig.json");
        // The path gives the object by index and name, then the component and its field. The
        // error's file is the scene, so the missing controller file shows up only in the message.
        EXPECT_EQ(e.jsonPath(), "objects[0] \"Rig\": components[0].controller") << e.what();
        EXPECT_NE(std::string(e.what()).find("animations/t/Nothing.json"), std::string::npos) << e.what();
    }
}

}  // namespace
