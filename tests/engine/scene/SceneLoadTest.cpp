/*
 * Loads scene files and checks what comes out: the order of callbacks, the value of each field,
 * the merging of templates with overrides, and the errors for wrong files. Each test writes its
 * JSON into the fixture's folder, loads it by name and looks objects up by name afterwards.
 * Recorder components write their callbacks to the shared journal, which serves as evidence both
 * for order and for the absence of any side effect. The last fixture differs: it loads a scene
 * that ships with the program and lets it run for a while.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/FollowBehaviour.h"
#include "engine/scene/RotateBehaviour.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace {

using enginetest::Holder;
using enginetest::Journal;
using enginetest::Recorder;

class SceneLoadTest : public ::testing::Test, public enginetest::SceneFixture {};

// Loading performs Awake and OnEnable for the whole scene, and Start waits for the next frame. A
// component's Start may therefore rely on every active object of the scene having had its Awake.
TEST_F(SceneLoadTest, AwakeOfEveryObjectOfALoadedSceneRunsBeforeAnyStart) {
    WriteScene("Three", R"({"objects": [
        {"name": "a", "components": [{"type": "Recorder"}],
         "children": [{"name": "a1", "components": [{"type": "Recorder"}]}]},
        {"name": "b", "components": [{"type": "Recorder"}, {"type": "Recorder", "label": "b2"}]},
        {"name": "off", "active": false, "components": [{"type": "Recorder"}]}
    ]})");
    eng::SceneManager::LoadScene("Three");
    // The order follows the file, with a parent before its children and those before the next
    // root. Awake and OnEnable come as a pair for each component, not in two passes. The inactive
    // object leaves no entry. A Recorder without a label uses its object's name, so b has entries
    // as b and as b2.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:a", "OnEnable:a", "Awake:a1", "OnEnable:a1",
                                                   "Awake:b", "OnEnable:b", "Awake:b2", "OnEnable:b2"}));
    runtime.RunFrame();
    std::vector<std::string> starts;
    // The journal was not cleared after loading, so the Start entries are picked out from among
    // the earlier ones.
    for (const auto& e : Journal()) {
        if (e.starts_with("Start:")) starts.push_back(e);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"Start:a", "Start:a1", "Start:b", "Start:b2"}));
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Three");
}

TEST_F(SceneLoadTest, ReadsEveryKindOfField) {
    // The Holder refers to object 7, which comes later in the file, and to its own object h. Both
    // work only because references are resolved after all objects exist. Ids may be numbers as
    // well as strings.
    WriteScene("Fields", R"({
      "assets": {"s1": {"type": "Setting", "value": 3}, "s2": {"type": "Setting", "value": 4}},
      "objects": [
        {"id": "h", "name": "holder", "tag": "Player", "layer": 5,
         "transform": {"position": [1, 2], "rotation": 30, "scale": {"x": 2, "y": 3}},
         "components": [
           {"type": "Recorder"},
           {"type": "Holder", "enabled": false, "flag": true, "count": 7, "speed": 2.5, "area": 0.125,
            "text": "hi", "mood": "Grumpy", "v2": {"x": 1, "y": 2}, "v3": [1, 2, 3], "color": "#FF000080",
            "numbers": [1, 2, 3],
            "points": [{"label": "p", "at": [0.5, 1], "marker": 7}, {"label": "q"}],
            "other": 7, "recorder": "h", "anchor": 7, "setting": "s1", "settings": ["s2", "s1", null]}
         ]},
        {"id": 7, "name": "seven"}
      ]})");
    eng::SceneManager::LoadScene("Fields");
    eng::GameObject* go = eng::GameObject::Find("holder");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->tag, "Player");
    EXPECT_EQ(go->layer, 5);
    // The position has two numbers in the file, and the missing z becomes 0.
    EXPECT_EQ(go->transform().localPosition, eng::Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(go->transform().localRotation, 30.0f);
    // The missing z of a scale becomes 1, not 0, which would flatten the object.
    EXPECT_EQ(go->transform().localScale, eng::Vector3(2.0f, 3.0f, 1.0f));
    auto* h = go->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    eng::GameObject* seven = eng::GameObject::Find("seven");
    EXPECT_FALSE(h->enabled());
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->area, 0.125);
    EXPECT_EQ(h->text, "hi");
    EXPECT_EQ(h->mood, enginetest::Mood::Grumpy);
    EXPECT_EQ(h->v2, eng::Vector2(1.0f, 2.0f));
    EXPECT_EQ(h->v3, eng::Vector3(1.0f, 2.0f, 3.0f));
    // The color is given as red, green, blue and alpha in hex. FF is 255 and gives 1.0, and the
    // final 80 is 128, which gives an alpha of 128/255, about 0.502.
    EXPECT_EQ(h->color, eng::Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(h->points.size(), 2u);
    EXPECT_EQ(h->points[0].at, eng::Vector2(0.5f, 1.0f));
    EXPECT_EQ(h->points[0].marker.get(), seven);
    // The second record has no marker key, so its reference stays empty and is not an error.
    EXPECT_FALSE(h->points[1].marker);
    EXPECT_EQ(h->other.get(), seven);
    // The same kind of id serves fields of different types: recorder takes the Recorder found on
    // object h, and anchor below takes the transform of object 7.
    EXPECT_EQ(h->recorder.get(), go->GetComponent<Recorder>());
    EXPECT_EQ(h->anchor.get(), &seven->transform());
    ASSERT_NE(h->setting, nullptr);
    EXPECT_EQ(h->setting->value, 3);
    ASSERT_EQ(h->settings.size(), 3u);
    EXPECT_EQ(h->settings[1], h->setting);  // one asset per id and load
    EXPECT_EQ(h->settings[0]->value, 4);
    // A null in the list keeps its place as an empty pointer instead of being dropped, so the
    // indexes match the file.
    EXPECT_EQ(h->settings[2], nullptr);
}

// One row of the table below. The file and path are compared exactly, and reason only has to occur
// in the message, so wording around it can change without touching the rows.
struct BadFile {
    const char* what;
    const char* scene;
    const char* file;
    const char* path;
    const char* reason;
};

// The expected file is where the mistake is written: an error in a template names the template,
// while an error in an override names the scene that overrides.
TEST_F(SceneLoadTest, BadFilesGiveOneErrorNamingFileAndPathAndLoadNothing) {
    WriteScene("Good", R"({"objects": [{"name": "keeper", "components": [{"type": "Recorder"}]}]})");
    WriteTemplate("t/Broken", R"({"name": "broken", "components": [{"type": "Holder", "cuont": 1}]})");
    WriteTemplate("t/Fine", R"({"name": "fine", "components": [{"type": "Holder"}]})");
    WriteTemplate("t/Cart",
                  R"({"name": "cart", "children": [{"name": "Wheel", "components": [{"type": "Holder"}]}]})");
    // The same misspelled key as in t/Broken, but on a child, so the path has to include the
    // child's index and name.
    WriteTemplate(
        "t/BrokenCart",
        R"({"name": "cart", "children": [{"name": "Wheel", "components": [{"type": "Holder", "cuont": 1}]}]})");
    eng::SceneManager::LoadScene("Good");
    runtime.RunFrame();

    // A path gives the index of each object, followed by its name in quotes when it has one. So an
    // unnamed object gives objects[0].components[0].count, and one named Lever gives objects[0]
    // "Lever": components[0].count. An instance without a name of its own shows its template's.
    // For a duplicate id, the second use is blamed. Malformed JSON has no path at all, since there
    // is no parsed structure to point into.
    const BadFile cases[] = {
        {"unknown component type", R"({"objects": [{"name": "a"}, {"components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json", "objects[1].components[0].type", "unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"components": [{"type": "Holder", "speeed": 1}]}]})",
         "scenes/Bad.json", "objects[0].components[0].speeed", "unknown field 'speeed' of Holder"},
        {"wrong value kind", R"({"objects": [{"components": [{"type": "Holder", "count": "three"}]}]})",
         "scenes/Bad.json", "objects[0].components[0].count", "expected an integer, got a string"},
        {"wrong kind inside a list of records",
         R"({"objects": [{"components": [{"type": "Holder", "points": [{}, {"at": true}]}]}]})",
         "scenes/Bad.json", "objects[0].components[0].points[1].at", "expected a Vector2"},
        {"fraction for an int", R"({"objects": [{"components": [{"type": "Holder", "count": 2.5}]}]})",
         "scenes/Bad.json", "objects[0].components[0].count", "expected an integer, got 2.5"},
        {"unknown enum member", R"({"objects": [{"components": [{"type": "Holder", "mood": "Sad"}]}]})",
         "scenes/Bad.json", "objects[0].components[0].mood", "unknown member 'Sad'"},
        {"dangling object id",
         R"({"objects": [{"id": "a"}, {"children": [{"components": [{"type": "Holder", "other": "ghost"}]}]}]})",
         "scenes/Bad.json", "objects[1].children[0].components[0].other", "no object with id 'ghost'"},
        {"reference to a missing component",
         R"({"objects": [{"id": "a"}, {"components": [{"type": "Holder", "recorder": "a"}]}]})",
         "scenes/Bad.json", "objects[1].components[0].recorder",
         "object 'a' has no component of type Recorder"},
        {"unknown shared asset", R"({"objects": [{"components": [{"type": "Holder", "setting": "s9"}]}]})",
         "scenes/Bad.json", "objects[0].components[0].setting", "no shared asset with id 's9'"},
        {"missing template", R"({"objects": [{"name": "x"}, {"template": "nowhere/Thing"}]})",
         "scenes/Bad.json", "objects[1].template", "missing template 'nowhere/Thing'"},
        {"error inside a template", R"({"objects": [{"template": "t/Broken"}]})", "templates/t/Broken.json",
         "components[0].cuont", "unknown field 'cuont'"},
        {"override of a template field",
         R"({"objects": [{"template": "t/Fine", "components": [{"type": "Holder", "flag": 1}]}]})",
         "scenes/Bad.json", "objects[0] \"fine\": components[0].flag", "expected a boolean"},
        // Errors name the object after its index: its own name, else its template's.
        {"inside a named object's named child",
         R"({"objects": [{"name": "Lever", "children": [{"name": "Knob", "components": [{"type": "Holder", "count": "x"}]}]}]})",
         "scenes/Bad.json", "objects[0] \"Lever\": children[0] \"Knob\": components[0].count",
         "expected an integer"},
        {"a renamed template instance",
         R"({"objects": [{"name": "Mine", "template": "t/Fine", "components": [{"type": "Holder", "flag": 1}]}]})",
         "scenes/Bad.json", "objects[0] \"Mine\": components[0].flag", "expected a boolean"},
        {"an override of a template's child",
         R"({"objects": [{"template": "t/Cart", "children": [{"name": "Wheel", "components": [{"type": "Holder", "flag": 1}]}]}]})",
         "scenes/Bad.json", "objects[0] \"cart\": children[0] \"Wheel\": components[0].flag",
         "expected a boolean"},
        {"a template's own child", R"({"objects": [{"template": "t/BrokenCart"}]})",
         "templates/t/BrokenCart.json", "children[0] \"Wheel\": components[0].cuont",
         "unknown field 'cuont'"},
        {"a reference resolved after the objects exist",
         R"({"objects": [{"name": "a"}, {"name": "Lever", "components": [{"type": "Holder", "other": "ghost"}]}]})",
         "scenes/Bad.json", "objects[1] \"Lever\": components[0].other", "no object with id 'ghost'"},
        {"a missing shared asset",
         R"({"objects": [{"name": "Lever", "components": [{"type": "Holder", "setting": "slide"}]}]})",
         "scenes/Bad.json", "objects[0] \"Lever\": components[0].setting", "no shared asset with id 'slide'"},
        {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "scenes/Bad.json", "objects[1].id",
         "duplicate object id 'a'"},
        {"unknown object key", R"({"objects": [{"nmae": "a"}]})", "scenes/Bad.json", "objects[0].nmae",
         "unknown key 'nmae'"},
        {"asset of a wrong type", R"({"assets": {"x": {"type": "Holder"}}})", "scenes/Bad.json",
         "assets.x.type", "'Holder' is not a shared asset type"},
        {"malformed JSON", R"({"objects": [ {"name": )", "scenes/Bad.json", "", "invalid JSON"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScene("Bad", c.scene);
        // Cleared for each case, so that an entry found afterwards can only come from the failed
        // load, whether from a new object waking or from keeper being disturbed.
        Journal().clear();
        const std::size_t before = enginetest::LiveObjects(runtime);
        try {
            eng::SceneManager::LoadScene("Bad");
            // Does not end the loop, so one file that loads by mistake still lets the other rows
            // be checked.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            // The full message must also name the file, for readers who see only what() in a log.
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
        // Nothing half-way: no object made, no callback run, the old scene still there.
        EXPECT_EQ(enginetest::LiveObjects(runtime), before);
        EXPECT_TRUE(Journal().empty());
        EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
        // The active scene has to remain Good, not just its objects, so the switch happens only
        // after the new file has been accepted.
        EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Good");
    }
}

TEST_F(SceneLoadTest, TemplateInstancesOverrideFieldsComponentsAndChildrenByName) {
    // The root's Holder refers to the child by an id that is local to the template. Each instance
    // has to resolve it to its own child.
    WriteTemplate("t/Block", R"({
      "id": "self", "name": "Block", "tag": "Block",
      "components": [{"type": "Holder", "count": 1, "other": "graphics"}],
      "children": [{"id": "graphics", "name": "Graphics", "components": [{"type": "Recorder"}]}]
    })");
    // The first instance shows the merging rules. Its Holder matches the template's by type and
    // changes only speed, while the Recorder has no match and is added. The child Graphics matches
    // by name and gets a new tag and the id g1, while Extra has no match and is appended. The
    // second instance overrides nothing but the id.
    WriteScene("Blocks", R"({"objects": [
      {"id": "b1", "name": "First", "template": "t/Block", "transform": {"position": [3, 0]},
       "components": [{"type": "Holder", "speed": 9}, {"type": "Recorder", "label": "added"}],
       "children": [{"id": "g1", "name": "Graphics", "tag": "Art"}, {"name": "Extra"}]},
      {"id": "b2", "template": "t/Block"},
      {"name": "Watcher", "components": [{"type": "Holder", "other": "g1", "recorder": "b1"}]}
    ]})");
    eng::SceneManager::LoadScene("Blocks");
    eng::GameObject* first = eng::GameObject::Find("First");
    ASSERT_NE(first, nullptr);
    // The scene gives this object no tag, so the template's remains.
    EXPECT_EQ(first->tag, "Block");
    EXPECT_EQ(first->transform().localPosition.x, 3.0f);
    auto* h = first->GetComponent<Holder>();
    EXPECT_EQ(h->count, 1);     // from the template
    EXPECT_EQ(h->speed, 9.0f);  // overridden
    // The root has only the added Recorder; the other one belongs to the Graphics child.
    EXPECT_EQ(first->GetComponents<Recorder>().size(), 1u);
    // Two children, Graphics and Extra. A child that was added instead of merged would make it
    // three.
    EXPECT_EQ(first->transform().childCount(), 2u);
    eng::Transform* graphics = first->transform().Find("Graphics");
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->gameObject().tag, "Art");
    // The template's own reference points into each instance.
    EXPECT_EQ(h->other.get(), &graphics->gameObject());
    // Without a name in the scene, the instance keeps the template's plain name. Here, unlike with
    // Instantiate, no (Clone) is appended.
    eng::GameObject* second = eng::GameObject::Find("Block");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Holder>()->other.get(),
              &second->transform().Find("Graphics")->gameObject());
    auto* watcher = eng::GameObject::Find("Watcher")->GetComponent<Holder>();
    // The id g1 was given by the override, and the scene finds the child through it. The
    // template's own id graphics still works for the reference checked above.
    EXPECT_EQ(watcher->other.get(), &graphics->gameObject());
    // The id b1 names an instance whose template root has no Recorder. The reference resolves
    // because the component added by the scene counts too.
    EXPECT_EQ(watcher->recorder.get(), first->GetComponent<Recorder>());
}

// Without detection, expanding this template would never end. The error is placed where the cycle
// closes, at the child inside the template, and not at the scene's use of it.
TEST_F(SceneLoadTest, TemplateThatContainsItselfIsAnError) {
    WriteTemplate("t/Loop", R"({"name": "loop", "children": [{"template": "t/Loop"}]})");
    WriteScene("Loop", R"({"objects": [{"template": "t/Loop"}]})");
    try {
        eng::SceneManager::LoadScene("Loop");
        FAIL() << "loaded";
    } catch (const eng::SceneLoadError& e) {
        EXPECT_EQ(e.file(), "templates/t/Loop.json");
        EXPECT_EQ(e.jsonPath(), "children[0].template");
    }
}

// A name that climbs upwards with two dots or starts at the file system root counts as not found.
// Find reports this as an empty optional, and LoadTemplate as an exception.
TEST_F(SceneLoadTest, MissingSceneAndUnsafeAssetNamesAreErrors) {
    EXPECT_THROW(eng::SceneManager::LoadScene("NoSuchScene"), eng::AssetNotFoundError);
    Write("secret.json", "{}");
    EXPECT_FALSE(eng::Resources::Find("scenes/../secret.json").has_value());
    EXPECT_FALSE(eng::Resources::Find("/etc/passwd").has_value());
    EXPECT_THROW(eng::Resources::LoadTemplate("../secret"), eng::AssetNotFoundError);
}

// Uses the engine fixture alone, so the asset root is not redirected to an empty temporary folder
// and the shipped scene can be found.
class SmokeSceneTest : public ::testing::Test, public enginetest::EngineFixture {};

TEST_F(SmokeSceneTest, TheShippedSmokeSceneLoadsWithTemplatesReferencesAndASharedAsset) {
    eng::SceneManager::LoadScene("EngineSmoke");
    eng::GameObject* sun = eng::GameObject::Find("Sun");
    eng::GameObject* wheel = eng::GameObject::Find("Wheel");
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(wheel, nullptr);
    auto* sunSpin = sun->GetComponent<eng::RotateBehaviour>();
    auto* wheelSpin = wheel->GetComponent<eng::RotateBehaviour>();
    ASSERT_NE(sunSpin->profile, nullptr);
    // Equal pointers show that both objects use one profile asset, although their speeds below
    // differ and so belong to each component.
    EXPECT_EQ(sunSpin->profile, wheelSpin->profile);
    EXPECT_EQ(sunSpin->degreesPerSecond, 90.0f);
    EXPECT_EQ(wheelSpin->degreesPerSecond, -45.0f);

    auto* label = eng::GameObject::Find("SunLabel")->GetComponent<eng::FollowBehaviour>();
    EXPECT_EQ(label->target.get(), &sun->transform());
    eng::GameObject* wheelMarker = &wheel->transform().Find("Marker")->gameObject();
    EXPECT_EQ(wheelMarker->tag, "Marker");
    auto* shadow = wheel->transform().Find("Shadow")->gameObject().GetComponent<eng::FollowBehaviour>();
    // The reference is expected to stay within the wheel: its Shadow follows the wheel's own
    // Marker.
    EXPECT_EQ(shadow->target.get(), &wheelMarker->transform());

    runtime.RunFrames(60);
    // After these frames each object has turned by half its degreesPerSecond: 90 gives 45, and -45
    // gives -22.5. The negative angle is stored wrapped into one full turn, so it reads 337.5. The
    // tolerance allows for rounding summed over 60 steps.
    EXPECT_NEAR(sun->transform().localRotation, 45.0f, 1e-3f);
    EXPECT_NEAR(wheel->transform().localRotation, 360.0f - 22.5f, 1e-3f);
    const eng::Vector3 shadowAt = shadow->transform().position();
    // The follower is expected a quarter unit below its target in world coordinates. The offset
    // does not turn with the wheel, which has rotated by now.
    const eng::Vector3 want = wheelMarker->transform().position() + eng::Vector3(0.0f, -0.25f, 0.0f);
    EXPECT_NEAR(shadowAt.x, want.x, 1e-4f);
    EXPECT_NEAR(shadowAt.y, want.y, 1e-4f);
    // Checked at the end so that it covers loading and all 60 frames; a logged problem need not
    // have changed the positions compared above.
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

}  // namespace
