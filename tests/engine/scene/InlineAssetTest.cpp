/*
 * Loads scenes in which a shared asset is defined right where a field needs it, instead of by id
 * in the assets section. Scenes and templates are written as JSON, loaded through SceneManager,
 * and the resulting shared_ptr values are compared for identity, since the question is mostly
 * which places share one object. Link and LinkHolder are registered here to give an asset onward
 * references to another asset and to an object. The failing cases check that an error points to
 * the exact place and leaves the loaded scene as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace {

using enginetest::Holder;
using enginetest::Setting;

// A shared asset that refers onwards, to another asset and to an object, as a command
// object refers to its checker and its target.
class Link : public eng::SharedAsset {
  public:
    std::shared_ptr<Setting> next;
    eng::Ref<eng::GameObject> target;
};

// Gives JSON a place for a Link, either by id or defined in place. Holder's setting fields accept
// only Setting.
class LinkHolder : public eng::Behaviour {
  public:
    std::shared_ptr<Link> link;
};

class InlineAssetTest : public ::testing::Test, public enginetest::SceneFixture {
  protected:
    InlineAssetTest() {
        // The constructor runs for each test, but the registry is reached through static functions
        // and outlives the fixture. The function-local static makes the registration happen once
        // per process.
        static const bool once = [] {
            // The strings given to Field are the keys the JSON uses, so renaming one here breaks
            // the scenes written below.
            eng::TypeRegistry::Register<Link, eng::SharedAsset>("Link", [](eng::TypeBuilder<Link>& type) {
                type.Field("next", &Link::next).Field("target", &Link::target);
            });
            eng::TypeRegistry::Register<LinkHolder, eng::Behaviour>(
                "LinkHolder",
                [](eng::TypeBuilder<LinkHolder>& type) { type.Field("link", &LinkHolder::link); });
            return true;
        }();
        (void)once;
    }

    // The reference points into the loaded scene, so it must be fetched again after another
    // LoadScene, as the end of the first test does.
    static Holder& HolderOf(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go->GetComponent<Holder>();
    }
};

TEST_F(InlineAssetTest, DefinedInPlaceOncePerPlaceSharedByClonesAndTemplateInstances) {
    // Written before the scene is loaded, because each write clears the resource cache and the
    // sharing checked below depends on the template staying cached.
    WriteTemplate(
        "t/Inline",
        R"({"name": "inline", "components": [{"type": "Holder", "setting": {"type": "Setting", "value": 4}}]})");
    // Covers each position an inline asset can take: in a plain field, in a list next to an id,
    // inside a named asset, inside another inline asset's owner, and in a template used twice.
    WriteScene("Inline", R"({
      "assets": {"s1": {"type": "Setting", "value": 1}, "chain": {"type": "Link", "next": {"type": "Setting", "value": 7}}},
      "objects": [
        {"name": "chained", "components": [{"type": "LinkHolder", "link": "chain"}]},
        {"id": "a", "name": "a", "components": [{"type": "Holder",
           "setting": {"type": "Setting", "value": 9},
           "settings": [{"type": "Setting", "value": 2}, "s1", {"type": "Setting", "value": 2}]}]},
        {"name": "linker", "components": [{"type": "LinkHolder", "link": {"type": "Link", "next": "s1", "target": "a"}}]},
        {"name": "t1", "template": "t/Inline"},
        {"name": "t2", "template": "t/Inline"}
      ]})");
    eng::SceneManager::LoadScene("Inline");

    Holder& a = HolderOf("a");
    ASSERT_NE(a.setting, nullptr);
    EXPECT_EQ(a.setting->value, 9);
    ASSERT_EQ(a.settings.size(), 3u);
    EXPECT_EQ(a.settings[0]->value, 2);
    // The middle entry is written as an id, so the list may mix both forms and keeps their order.
    EXPECT_EQ(a.settings[1]->assetId(), "s1");
    EXPECT_NE(a.settings[0], a.settings[2]);  // two places, two assets, even when alike

    // An inline asset reads its fields like a named one: ids of assets and objects resolve.
    const auto& link = eng::GameObject::Find("linker")->GetComponent<LinkHolder>()->link;
    ASSERT_NE(link, nullptr);
    // Both places name s1, and within one load an id gives one object, so the pointers are equal
    // and not just the values.
    EXPECT_EQ(link->next, a.settings[1]);
    EXPECT_EQ(link->target.get(), eng::GameObject::Find("a"));

    // A named asset may define its own in place too.
    const auto& chain = eng::GameObject::Find("chained")->GetComponent<LinkHolder>()->link;
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(chain->next->value, 7);

    // Clones share it, as they share a named asset.
    eng::GameObject* copy = eng::Instantiate(*eng::GameObject::Find("a"));
    // Compares pointers: the clone gets a new Holder, but its setting is the same object.
    EXPECT_EQ(copy->GetComponent<Holder>()->setting, a.setting);

    // A template's is the template's: every instance has the same one, in this load and later.
    const std::shared_ptr<Setting> templates = HolderOf("t1").setting;
    ASSERT_NE(templates, nullptr);
    EXPECT_EQ(templates->value, 4);
    EXPECT_EQ(HolderOf("t2").setting, templates);
    // An instance made from code, outside a scene load, still gets the asset that t1 and t2 have.
    EXPECT_EQ(eng::InstantiateTemplate("t/Inline")->GetComponent<Holder>()->setting, templates);

    // A scene file's are made again by the next load.
    const std::shared_ptr<Setting> before = a.setting;
    eng::SceneManager::LoadScene("Inline");
    // The variable before still owns the first load's asset, so its memory cannot have been reused
    // and a different pointer really means a different object.
    EXPECT_NE(HolderOf("a").setting, before);
    EXPECT_EQ(HolderOf("a").setting->value, 9);
    // Nothing is written between the two loads, so the cached template and its asset survive,
    // unlike the assets of the scene file.
    EXPECT_EQ(HolderOf("t1").setting, templates);
}

TEST_F(InlineAssetTest, BadDefinitionsNameTheirPlaceAndLoadNothing) {
    // This scene is loaded first, so each failed load has something to leave in place.
    WriteScene("Good", R"({"objects": [{"name": "keeper"}]})");
    WriteTemplate("t/Refers", R"({"name": "r", "children": [{"id": "c", "name": "c"}],
        "components": [{"type": "LinkHolder", "link": {"type": "Link", "target": "c"}}]})");
    eng::SceneManager::LoadScene("Good");
    // Wraps one field of one component in a complete scene. The field decides the component type:
    // link gives a LinkHolder, anything else a Holder. For example, setting with a value V gives
    // an object h whose Holder has setting V. The asset s1 is always defined, so cases can refer
    // to it.
    const auto holderWith = [](const std::string& field, const std::string& value) {
        return R"({"assets": {"s1": {"type": "Setting"}}, "objects": [{"name": "h", "components": [{"type": ")" +
               std::string(field == "link" ? "LinkHolder" : "Holder") + R"(", ")" + field + "\": " + value +
               "}]}]}";
    };
    // The scene is a std::string because most cases are assembled at run time. File and path must
    // match exactly, while reason needs only to occur in the message.
    struct Case {
        const char* what;
        std::string scene;
        const char* file;
        const char* path;
        const char* reason;
    };
    // The path goes down to the offending key where there is one: an unknown type ends in .type,
    // but a missing type can only point at the asset itself. 2147483648 is one more than the
    // largest 32-bit int, so it is a number of the right kind that still does not fit. For the
    // template case, the file and path are the template's own, not those of the scene that uses
    // it.
    const Case cases[] = {
        {"unknown type", holderWith("setting", R"({"type": "Nope"})"), "scenes/Bad.json",
         "objects[0] \"h\": components[0].setting.type", "unknown asset type 'Nope'"},
        {"no type", holderWith("setting", R"({"value": 1})"), "scenes/Bad.json",
         "objects[0] \"h\": components[0].setting", "missing \"type\""},
        {"a type that is not a shared asset", holderWith("setting", R"({"type": "Holder"})"),
         "scenes/Bad.json", "objects[0] \"h\": components[0].setting.type",
         "'Holder' is not a shared asset type"},
        {"an asset of another type", holderWith("setting", R"({"type": "Link"})"), "scenes/Bad.json",
         "objects[0] \"h\": components[0].setting.type", "is a Link, not a Setting"},
        {"an unknown field", holderWith("setting", R"({"type": "Setting", "valeu": 1})"), "scenes/Bad.json",
         "objects[0] \"h\": components[0].setting.valeu", "unknown field 'valeu'"},
        {"a bad value", holderWith("setting", R"({"type": "Setting", "value": 2147483648})"),
         "scenes/Bad.json", "objects[0] \"h\": components[0].setting.value", "integer out of range"},
        {"in a list", holderWith("settings", R"(["s1", {"type": "Nope"}])"), "scenes/Bad.json",
         "objects[0] \"h\": components[0].settings[1].type", "unknown asset type 'Nope'"},
        {"naming a missing asset", holderWith("link", R"({"type": "Link", "next": "ghost"})"),
         "scenes/Bad.json", "objects[0] \"h\": components[0].link.next", "no shared asset with id 'ghost'"},
        {"naming a missing object", holderWith("link", R"({"type": "Link", "target": "ghost"})"),
         "scenes/Bad.json", "objects[0] \"h\": components[0].link.target", "no object with id 'ghost'"},
        {"inside a named asset", R"({"assets": {"l": {"type": "Link", "next": {"type": "Nope"}}}})",
         "scenes/Bad.json", "assets.l.next.type", "unknown asset type 'Nope'"},
        // Kept with the template, it would point every instance at the first one's child.
        {"a template's naming an object", R"({"objects": [{"template": "t/Refers"}]})",
         "templates/t/Refers.json", "components[0].link.target", "cannot refer to objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScene("Bad", c.scene);
        // Counted again for each case, so objects left by one failure would not hide or cause
        // another.
        const std::size_t before = enginetest::LiveObjects(runtime);
        try {
            eng::SceneManager::LoadScene("Bad");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
        EXPECT_EQ(enginetest::LiveObjects(runtime), before);
        // The earlier scene must survive a failed load, so the new file is judged before the old
        // objects are given up.
        EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
    }
}

TEST_F(InlineAssetTest, TheMessageReadsFileObjectAndField) {
    // The first Holder is valid and only the second one refers to a missing asset, so the index in
    // components[1] is really tested.
    WriteScene("Demo", R"({"objects": [{"name": "a"}, {"name": "Lever",
        "components": [{"type": "Holder"}, {"type": "Holder", "setting": "slide"}]}]})");
    try {
        eng::SceneManager::LoadScene("Demo");
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneLoadError& e) {
        // The whole text is compared: file, then path with the object's name after its index, then
        // reason, joined by a colon and a space. Changing that format anywhere breaks this test.
        EXPECT_STREQ(e.what(),
                     "scenes/Demo.json: objects[1] \"Lever\": components[1].setting: no shared asset with id "
                     "'slide' in \"assets\"");
    }
}

}  // namespace
