// Material files with numbers no surface needs (a texture scale of 1e308 reached SDL and
// crashed it), nesting no reader should walk and values a megabyte long: each is a
// SceneLoadError naming the file and the JSON path, quoting a few hundred characters at most.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/JsonDocument.h"
#include "engine/scene/SceneBuilder.h"

namespace {

// An empty path places no demand on the reported JSON path; reason is a fragment that has to occur
// somewhere in the message.
struct Case {
    const char* what;
    std::string text;
    const char* path;
    const char* reason;
};

void ExpectRefused(const eng::SceneLoadError& e, const char* file, const Case& c) {
    EXPECT_EQ(e.file(), file);
    // Only the beginning is compared, cut to the length of the expected path. That lets "mmmm"
    // stand for a key a megabyte long, however the error shortens it.
    EXPECT_EQ(e.jsonPath().substr(0, std::string(c.path).size()), c.path) << e.what();
    EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    // Bounds the whole message, file and path included, so a megabyte key or value cannot be
    // echoed in full by any part of it.
    EXPECT_LT(std::string(e.what()).size(), 3 * eng::MAX_QUOTED_CHARS) << e.what();
}

TEST(MaterialFileTest, BadNumbersInAMaterialFileNameTheFileAndField) {
    rendertest::TempAssets assets;
    eng::Material::ClearCache();
    const std::string mega(1 << 20, 'm');
    // The numbers fail at different stages. 1e400 is beyond even a double, so the text is refused
    // as JSON and there is no field to name. 1e39 fits a double but exceeds the largest float,
    // about 3.4e38. 1e30 fits a float and is stopped by the field's own range. Likewise 2147483648
    // is one more than a 32-bit int holds, while -2147483648 just fits and is refused by the range
    // 1..4096.
    const std::vector<Case> cases = {
        {"1e400", R"({"mainTextureScale": [1e400, 1]})", "", "not valid JSON"},
        {"a texture scale of 1e308", R"({"mainTextureScale": [1e308, 1]})", "mainTextureScale[0]",
         "1e+308 is too large for a 32-bit float"},
        {"a texture scale of 1e30", R"({"mainTextureScale": [1, -1e30]})", "mainTextureScale[1]",
         "within -10000 to 10000, got -1e+30"},
        {"a texture scale of 1e39", R"({"mainTextureScale": {"y": 1e39}})", "mainTextureScale.y",
         "too large for a 32-bit float"},
        {"a texture offset of 2e19", R"({"mainTextureOffset": [0, 2e19]})", "mainTextureOffset[1]",
         "within -1000000 to 1000000"},
        {"a colour channel of 1e39", R"({"color": [1e39, 0, 0]})", "color[0]",
         "too large for a 32-bit float"},
        {"the largest unsigned texture height", R"({"textureHeight": 18446744073709551615})", "textureHeight",
         "integer out of range"},
        {"2^31 as texture height", R"({"textureHeight": 2147483648})", "textureHeight",
         "integer out of range"},
        {"-2^31 as texture height", R"({"textureHeight": -2147483648})", "textureHeight", "1..4096"},
        {"a string where the scale belongs", R"({"mainTextureScale": "big"})", "mainTextureScale",
         "expected a Vector2"},
        {"nesting 100,000 deep", R"({"color": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "", "nested deeper than 64 levels"},
        {"a megabyte texture path", R"({"texture": ")" + mega + "\"}", "texture", "texture not found: mmmm"},
        {"a megabyte key", "{\"" + mega + "\": 1}", "mmmm", "unknown material field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        assets.Write("materialtest/Bad.json", c.text);
        // Every case reuses the name materialtest/Bad, so the material cache is emptied to make
        // Load read the text just written.
        eng::Material::ClearCache();
        try {
            eng::Material::Load("materialtest/Bad");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const eng::SceneLoadError& e) {
            ExpectRefused(e, "materialtest/Bad.json", c);
        }
    }
    // Both ends of the allowed scale range, -10000 and 10000, are themselves accepted.
    assets.Write("materialtest/Fine.json", R"({"color": "#1E2A38", "mainTextureScale": [1e4, -1e4]})");
    EXPECT_EQ(eng::Material::Load("materialtest/Fine")->mainTextureScale, eng::Vector2(1e4f, -1e4f));
}

TEST(MaterialFileTest, AnInlineMaterialInASceneObeysTheSameRanges) {
    eng::EnsureRenderTypes();
    try {
        // The scene comes from a string, and the second argument is only the name that errors
        // report; no such file is written. The path expected below leads from the scene's root
        // down to the second number of the scale.
        eng::SceneBuilder::BuildSceneFromText(R"({"objects": [{"components": [
            {"type": "MeshRenderer", "materials": [{"mainTextureScale": [1, 1e308]}]}]}]})",
                                              "scenes/Inline.json");
        ADD_FAILURE() << "accepted";
    } catch (const eng::SceneLoadError& e) {
        ExpectRefused(e, "scenes/Inline.json",
                      {"inline", "", "objects[0].components[0].materials[0].mainTextureScale[1]", "1e+308"});
    }
}

}  // namespace
