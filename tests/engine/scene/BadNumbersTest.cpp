// Scene and template files with numbers no level needs, nesting no reader should walk and
// values a megabyte long: each is one SceneLoadError naming the file and the JSON path,
// quoting at most a few hundred characters, and the scene that was playing stays.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/JsonDocument.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace {

// TEST_F needs a class derived from Test; the second base supplies the runtime and the helpers
// that write scene and template files.
class BadNumbersTest : public ::testing::Test, public enginetest::SceneFixture {};

// The value goes in as raw JSON text, so a case can hold a number beyond a double, such as 1e400,
// and a string must bring its own quotes. With speed and 1e39 the component reads {"type":
// "Holder", "speed": 1e39}, found at objects[0].components[0].speed.
std::string HolderWith(const std::string& field, const std::string& value) {
    return R"({"objects": [{"components": [{"type": "Holder", ")" + field + "\": " + value + "}]}]}";
}

// The object has a name here, which the expected paths then show after its index, as in objects[0]
// "x": transform.rotation.
std::string TransformWith(const std::string& key, const std::string& value) {
    return R"({"objects": [{"name": "x", "transform": {")" + key + "\": " + value + "}}]}";
}

TEST_F(BadNumbersTest, EveryBadNumberIsOneErrorNamingFileAndPath) {
    const std::string mega(1 << 20, 'a');
    // As many closing as opening brackets, so the text is well formed and only its depth can be
    // the reason for refusing it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    WriteScene("Good", R"({"objects": [{"name": "keeper"}]})");
    WriteTemplate("t/Huge", R"({"name": "huge", "transform": {"position": [0, 3.4e38]}})");
    WriteTemplate("t/Plain", R"({"name": "plain", "components": [{"type": "Holder"}]})");
    // A good scene is loaded first so that each failing load has something to leave in place: its
    // object keeper and its name are checked after every case.
    eng::SceneManager::LoadScene("Good");

    struct Case {
        const char* what;
        std::string scene;
        const char* file;
        // Compared as a prefix, so an empty path accepts any, and objects[0].aaaa matches a
        // megabyte key however it is cut short.
        const char* path;
        // Looked for anywhere within the reported reason, so only the telling part is given.
        const char* reason;
    };
    // The numbers are chosen to stop at different checks: 1e400 does not fit a double, 1e39 fits a
    // double but not a float, and 3.4e38 fits a float and is stopped by the allowed range.
    // 2147483648 is one above the largest int. A bad value inside a template is reported against
    // the template's file, an override in the scene against the scene's.
    const Case cases[] = {
        {"1e400, beyond a double", HolderWith("speed", "1e400"), "scenes/Bad.json", "", "number overflow"},
        {"1e39 into a float", HolderWith("speed", "1e39"), "scenes/Bad.json",
         "objects[0].components[0].speed", "too large for a 32-bit float"},
        {"1e308 into a double", HolderWith("area", "1e308"), "scenes/Bad.json",
         "objects[0].components[0].area", "within -1000000 to 1000000"},
        {"the largest unsigned into an int", HolderWith("count", "18446744073709551615"), "scenes/Bad.json",
         "objects[0].components[0].count", "integer out of range"},
        {"2^31 into an int", HolderWith("count", "2147483648"), "scenes/Bad.json",
         "objects[0].components[0].count", "integer out of range"},
        {"-2^31-1 into an int", HolderWith("count", "-2147483649"), "scenes/Bad.json",
         "objects[0].components[0].count", "integer out of range"},
        {"2^31 into a list of ints", HolderWith("numbers", "[1, 2147483648]"), "scenes/Bad.json",
         "objects[0].components[0].numbers[1]", "integer out of range"},
        {"2^31 into the layer", R"({"objects": [{"layer": 2147483648}]})", "scenes/Bad.json",
         "objects[0].layer", "integer out of range"},
        {"a position of 2e19", TransformWith("position", "[2e19, 0]"), "scenes/Bad.json",
         "objects[0] \"x\": transform.position[0]", "got 2e+19"},
        {"a position of 1e39", TransformWith("position", R"({"y": 1e39})"), "scenes/Bad.json",
         "objects[0] \"x\": transform.position.y", "too large for a 32-bit float"},
        {"a scale of 1e30", TransformWith("scale", "[1, 1e30, 1]"), "scenes/Bad.json",
         "objects[0] \"x\": transform.scale[1]", "within -10000 to 10000, got 1e+30"},
        {"a rotation of -1e39", TransformWith("rotation", "-1e39"), "scenes/Bad.json",
         "objects[0] \"x\": transform.rotation", "too large for a 32-bit float"},
        {"a string where a number belongs", TransformWith("rotation", R"("ninety")"), "scenes/Bad.json",
         "objects[0] \"x\": transform.rotation", "expected a number, got a string \"ninety\""},
        {"a collider-sized number in a record of a list", HolderWith("points", R"([{"at": [0, 3.4e38]}])"),
         "scenes/Bad.json", "objects[0].components[0].points[0].at[1]", "within -1000000 to 1000000"},
        {"nesting 100,000 deep", R"({"objects": [{"components": [{"type": "Holder", "v2": )" + deep + "}]}]}",
         "scenes/Bad.json", "", "nested deeper than 64 levels"},
        {"a megabyte string where an int belongs", HolderWith("count", "\"" + mega + "\""), "scenes/Bad.json",
         "objects[0].components[0].count", "expected an integer, got a string \"aaaa"},
        {"a megabyte key", R"({"objects": [{")" + mega + R"(": 1}]})", "scenes/Bad.json", "objects[0].aaaa",
         "unknown key 'aaaa"},
        {"a megabyte component type", R"({"objects": [{"components": [{"type": ")" + mega + R"("}]}]})",
         "scenes/Bad.json", "objects[0].components[0].type", "unknown component type 'aaaa"},
        {"a megabyte template path", R"({"objects": [{"template": ")" + mega + R"("}]})", "scenes/Bad.json",
         "objects[0].template", "missing template 'aaaa"},
        {"a huge number inside a template", R"({"objects": [{"template": "t/Huge"}]})",
         "templates/t/Huge.json", "transform.position[1]", "got 3.4e+38"},
        {"a value its setter refuses",
         R"({"objects": [{"components": [{"type": "Rigidbody2D", "mass": 0}]}]})", "scenes/Bad.json",
         "objects[0].components[0].mass", "a mass must be above 0, got 0"},
        {"a huge override of a template",
         R"({"objects": [{"template": "t/Plain", "transform": {"scale": [1e5, 1]}}]})", "scenes/Bad.json",
         "objects[0] \"plain\": transform.scale[0]", "within -10000 to 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScene("Bad", c.scene);
        // Counted before and after the load: an equal count shows that the failed load left no
        // half-built objects behind.
        const std::size_t before = enginetest::LiveObjects(runtime);
        try {
            eng::SceneManager::LoadScene("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath().substr(0, std::string(c.path).size()), c.path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            // The megabyte inputs make this matter: the message must quote a shortened value,
            // never the whole of it.
            EXPECT_LT(std::string(e.what()).size(), 3 * eng::MAX_QUOTED_CHARS) << e.what();
        }
        EXPECT_EQ(enginetest::LiveObjects(runtime), before);
        EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
        EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Good");
    }
}

TEST_F(BadNumbersTest, AFileBeyondTheBoundIsRefusedUnparsed) {
    // Valid JSON, just too much of it: a string of 16 MB.
    WriteScene("Huge",
               "{\"objects\": [], \"pad\": \"" + std::string(eng::MAX_JSON_DOCUMENT_BYTES, ' ') + "\"}");
    // The padding alone is as long as the bound, so the JSON around it pushes both files over.
    WriteTemplate("t/Huge", "{\"name\": \"" + std::string(eng::MAX_JSON_DOCUMENT_BYTES, 'x') + "\"}");
    try {
        eng::SceneManager::LoadScene("Huge");
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneLoadError& e) {
        EXPECT_EQ(e.file(), "scenes/Huge.json");
        EXPECT_NE(e.reason().find("larger than 16777216 bytes"), std::string::npos) << e.what();
    }
    try {
        // A template loaded directly, without a scene, must meet the same bound and the same error
        // type, naming its own file.
        eng::Resources::LoadTemplate("t/Huge");
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneLoadError& e) {
        EXPECT_EQ(e.file(), "templates/t/Huge.json");
        EXPECT_NE(e.reason().find("larger than"), std::string::npos) << e.what();
    }
}

}  // namespace
