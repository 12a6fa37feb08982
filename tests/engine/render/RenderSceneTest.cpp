/*
 * Draws scenes and text through the headless renderer and checks the resulting pixels, files,
 * errors and caches. The demo tests build their own 1280 x 720 runtime, load a scene, run a number
 * of frames and then sample the picture or save it. The tests on the shared fixture work on a
 * small target instead, either feeding broken scene files to the loader or drawing a label
 * directly. Sprite, material and font caches outlive a single runtime, so they are cleared before
 * a run that depends on their content. UTF-8 decoding is tested alone, without a renderer.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string rather than an error, so callers comparing two files also have to check the size.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The process id keeps test processes running at the same time from overwriting each other's
// files.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("icefall_" + std::to_string(::getpid()) + "_" + name);
}

// The demo scene drawn headless at 1280 x 720 after `frames` frames.
struct DemoRun {
    // The order matters: the caches are emptied first so nothing carries over from an earlier run,
    // the renderer is in place before the scene loads, and the virtual clock makes the state after
    // a given number of frames repeatable.
    explicit DemoRun(int frames) {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        runtime.UseVirtualClock();
        renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
        eng::SceneManager::LoadScene("RenderDemo");
        runtime.RunFrames(frames);
    }
    // The pixel under a world point on the z = 0 plane.
    SDL_Color At(float x, float y) {
        // Needs a main camera and a point that lands on the screen, since neither is checked here.
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint({x, y, 0});
        SDL_Surface* px = renderer->ReadPixels();
        const int col = static_cast<int>(s.x);
        // Screen points count y from the bottom while the surface stores its top row first, so the
        // row is flipped: a y of 0.5 becomes row 719, the last one.
        const int row = 720 - 1 - static_cast<int>(s.y);
        // Rows are stepped by pitch, which may be larger than the width times 4. Each pixel is
        // four bytes in the order red, green, blue, alpha.
        const auto* p = static_cast<const Uint8*>(px->pixels) + row * px->pitch + col * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(px);
        return c;
    }
    eng::Runtime runtime;
    // Points at the subsystem added to the runtime above, so it must not be used after this object
    // is gone.
    eng::RenderSystem* renderer = nullptr;
};

TEST(RenderDemoTest, ShowsTheMeshTheSpriteAndTheBackgroundWhereTheyBelong) {
    DemoRun demo(30);
    // Fatal on purpose, because each sample below goes through the main camera.
    ASSERT_NE(eng::Camera::main(), nullptr);
    EXPECT_TRUE(Near(demo.At(-4.0f, 0.0f), 0xBFE9FF)) << "ice texture inside the polygon, mid-tile";
    EXPECT_TRUE(Near(demo.At(0.0f, 2.5f), 0xDDF3FF)) << "background outside everything";
    EXPECT_TRUE(Near(demo.At(3.0f, 1.0f), 0xFF7A2F)) << "the ball sprite's fill at its centre";
    EXPECT_TRUE(Near(demo.At(0.0f, -5.0f), 0xB9A58C)) << "the untextured ground mesh";
    // The title's glyphs: dark pixels in its row, background between its lines of text.
    SDL_Surface* px = demo.renderer->ReadPixels();
    // One row of pixels through the title, at world height 4.4. The surface is read once and
    // scanned across its full width, rather than read again for each pixel.
    const int row = 720 - static_cast<int>(eng::Camera::main()->WorldToScreenPoint({0, 4.4f, 0}).y);
    int ink = 0;
    for (int x = 0; x < 1280; ++x) {
        const auto* p = static_cast<const Uint8*>(px->pixels) + row * px->pitch + x * 4;
        // Near ignores alpha, so 255 is only filler. The tolerance of 12 counts pixels close to
        // the full text colour and leaves out glyph edges blended well into the background.
        ink += Near({p[0], p[1], p[2], 255}, 0x1E2A38, 12) ? 1 : 0;
    }
    SDL_FreeSurface(px);
    EXPECT_GT(ink, 40) << "the title text is drawn";
    // Few calls: one per texture run, not one per object.
    EXPECT_LE(demo.renderer->geometryCalls(), 12);
}

// Each run sits in its own block so that its runtime is destroyed before the next one is created.
// The size check comes before the comparison because two missing files would both read as empty
// and compare equal.
TEST(RenderDemoTest, HeadlessScreenshotsAreByteIdenticalAcrossRuns) {
    const fs::path first = TempFile("demo_a.png");
    const fs::path second = TempFile("demo_b.png");
    {
        DemoRun demo(30);
        demo.renderer->SaveScreenshot(first);
    }
    {
        DemoRun demo(30);
        demo.renderer->SaveScreenshot(second);
    }
    const std::string a = ReadBytes(first);
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == ReadBytes(second));
    fs::remove(first);
    fs::remove(second);
}

TEST(RenderDemoTest, AScreenshotThatCannotBeWrittenNamesItsFile) {
    DemoRun demo(1);
    try {
        demo.renderer->SaveScreenshot("/nonexistent-folder/shot.png");
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos) << e.what();
    }
}

class RenderFilesTest : public RenderFixture {};

TEST_F(RenderFilesTest, BadRenderingFieldsAreLoadErrorsNamingTheFileTheFieldAndTheReason) {
    TempAssets assets;
    assets.Write("materials/bad.json", R"({"colour": "#FFFFFF"})");
    // Here the path has to match exactly and only the reason is a fragment. The file is the scene
    // in each case, even when the mistake is inside a material file: that file's name then appears
    // in the reason.
    struct Case {
        const char* component;
        const char* file;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "sortingLayerName": "Sky"})", "scenes/Bad.json",
         "objects[0] \"x\": components[0].sortingLayerName", "unknown sorting layer 'Sky'"},
        {R"({"type": "SpriteRenderer", "sprite": "sprites/demo/nope"})", "scenes/Bad.json",
         "objects[0] \"x\": components[0].sprite", "Sprite not found: sprites/demo/nope"},
        {R"({"type": "SpriteRenderer", "sprite": {"path": "sprites/demo/ball", "pixelsPerUnit": 0}})",
         "scenes/Bad.json", "objects[0] \"x\": components[0].sprite.pixelsPerUnit", "must be positive"},
        {R"({"type": "MeshFilter", "mesh": {"vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 5]}})",
         "scenes/Bad.json", "objects[0] \"x\": components[0].mesh", "triangle index 5"},
        {R"({"type": "MeshFilter", "mesh": {"vertices": [[0, 0], [1, 0]], "uv": [[0, 0]]}})",
         "scenes/Bad.json", "objects[0] \"x\": components[0].mesh", "1 uv for 2 vertices"},
        {R"({"type": "MeshRenderer", "materials": ["materials/nope"]})", "scenes/Bad.json",
         "objects[0] \"x\": components[0].materials[0]", "Material not found: materials/nope.json"},
        {R"({"type": "MeshRenderer", "materials": ["materials/bad"]})", "scenes/Bad.json",
         "objects[0] \"x\": components[0].materials[0]",
         "materials/bad.json: colour: unknown material field"},
        {R"({"type": "LineRenderer", "textureMode": "Repeat"})", "scenes/Bad.json",
         "objects[0] \"x\": components[0].textureMode", "unknown member 'Repeat'"},
        {R"({"type": "Camera", "rect": [0, 0, 1, 1]})", "scenes/Bad.json",
         "objects[0] \"x\": components[0].rect", "expected an object (Rect)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Wraps the component in a scene with a single object called "x", which is why the
        // expected paths all begin with objects[0] "x".
        assets.Write("scenes/Bad.json",
                     std::string(R"({"objects": [{"name": "x", "components": [)") + c.component + "]}]}");
        try {
            eng::SceneManager::LoadScene("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
        // Also keeps the cases independent: an object left over from one refused scene would still
        // be found by the check of the next.
        EXPECT_EQ(eng::GameObject::Find("x"), nullptr) << "nothing half-loaded";
    }
}

TEST_F(RenderFilesTest, TextDrawsItsGlyphsTakesJapaneseFromTheFallbackFontAndNamesAMissingFont) {
    AddCamera({1, 1, 1, 1});
    auto* text = eng::GameObject::Create("Label")->AddComponent<eng::TextMesh>();
    text->text = "II";
    text->fontSize = 30;  // three units tall: 54 pixels
    text->color = {0, 0, 0, 1};
    Draw();
    int ink = 0;
    // An 80 x 60 window around (160, 90), the middle of the 320 x 180 target. The text is black on
    // white, so the red channel alone tells ink from background.
    for (int y = 60; y < 120; ++y) {
        for (int x = 120; x < 200; ++x)
            ink += PixelAt(x, y).r < 64 ? 1 : 0;
    }
    EXPECT_GT(ink, 100) << "the glyphs are drawn about the object";
    EXPECT_TRUE(Near(PixelAt(10, 10), 0xFFFFFF)) << "and nowhere else";

    const eng::TextLayout latin = eng::LayoutText("ab", "Andika-Regular", 24, 1.0f, eng::TextAlignment::Left);
    // The second character is three bytes long in UTF-8 but has to yield one quad, just like the
    // "b" it replaces.
    const eng::TextLayout mixed =
        eng::LayoutText("aこ", "Andika-Regular", 24, 1.0f, eng::TextAlignment::Left);
    ASSERT_EQ(latin.quads.size(), 2u);
    ASSERT_EQ(mixed.quads.size(), 2u) << "the Japanese glyph is not dropped";
    EXPECT_EQ(latin.quads[0].texture, mixed.quads[0].texture);
    EXPECT_NE(mixed.quads[1].texture, mixed.quads[0].texture) << "it comes from the Japanese font's atlas";
    // The newline takes no quad, so indices 0 and 1 are the first line and index 2 is the first
    // glyph of the second. If "ab" were 20 wide it would start at -10 and "abab" at -20.
    const eng::TextLayout centred =
        eng::LayoutText("ab\nabab", "Andika-Regular", 24, 1.0f, eng::TextAlignment::Center);
    // Centred lines: each starts half its width left of the object; "abab" is twice "ab".
    EXPECT_NEAR(centred.quads[2].dst.x, 2.0f * centred.quads[0].dst.x, 2.0f);
    EXPECT_LT(centred.quads[2].dst.x, centred.quads[0].dst.x) << "the longer line starts further left";

    // A text with a missing font draws nothing and says so once, naming the object.
    eng::LogCapture log;
    // Drawing turns the missing font into a log entry instead of an exception. Two frames are
    // drawn to show that the message is not repeated with each one.
    text->font = "Andika-Missing";
    Draw();
    Draw();
    EXPECT_EQ(
        log.Count(eng::LogSeverity::Error, "TextMesh on Label: Font not found: fonts/Andika-Missing.ttf"), 1);
    // Asked for directly, the same font throws. The message must name both the file and the
    // package that provides it.
    try {
        eng::Font::Get("Andika-Missing", 20);
        ADD_FAILURE() << "opened";
    } catch (const eng::AssetNotFoundError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("fonts/Andika-Missing.ttf"), std::string::npos) << what;
        EXPECT_NE(what.find("fonts-sil-andika"), std::string::npos) << what;
    }
}

TEST(DecodeUtf8Test, DecodesEveryLengthAndReplacesMalformedBytes) {
    // Sequences of one, two, three and four bytes in turn.
    EXPECT_EQ(eng::DecodeUtf8("a\xC3\xA9\xE3\x81\x93\xF0\x9F\x8D\x95"),
              (std::u32string{U'a', U'é', U'こ', U'\U0001F355'}));
    // C3 opens a two-byte sequence that never gets its second byte. FF cannot occur in UTF-8 at
    // all, so it is replaced alone and decoding resumes at the "z".
    EXPECT_EQ(eng::DecodeUtf8("\xC3"), std::u32string{U'\uFFFD'}) << "truncated";
    EXPECT_EQ(eng::DecodeUtf8("\xFFz"), (std::u32string{U'\uFFFD', U'z'}));
    // These bytes would spell U+D800. Each of the three is replaced separately, giving three
    // replacement characters rather than one.
    EXPECT_EQ(eng::DecodeUtf8("\xED\xA0\x80"), (std::u32string{U'\uFFFD', U'\uFFFD', U'\uFFFD'}))
        << "a lone surrogate is not a character";
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

class FontCacheTest : public RenderFixture {};

TEST_F(FontCacheTest, TrimClosesOnlyTheLeastRecentlyUsedSizesBeyondTheLimitAndNeverThisFramesOnes) {
    // Starts from an empty cache, so the number of sizes opened below is exactly the number Trim
    // has to deal with.
    eng::Font::ClearCache();
    const std::size_t extra = 4;
    for (std::size_t i = 0; i < eng::Font::MAX_CACHED_SIZES + extra; ++i) {
        eng::Font::Get("Andika-Regular", 10 + static_cast<int>(i));
        // Running a frame after each size gives each a different last use, which makes the order
        // of eviction definite: 10 is the oldest, then 11, and so on.
        runtime_->RunFrame();
    }
    // Asking again marks this size as used in the current frame. The reference is kept to compare
    // addresses after trimming.
    const eng::Font& newest =
        eng::Font::Get("Andika-Regular", 10 + static_cast<int>(eng::Font::MAX_CACHED_SIZES + extra - 1));
    // The cache holds the limit plus 4 sizes, so exactly 4 are closed and a second call finds
    // nothing to do.
    EXPECT_EQ(eng::Font::Trim(eng::Time::frameCount()), extra);
    EXPECT_EQ(eng::Font::Trim(eng::Time::frameCount()), 0u) << "already within the limit";
    // The kept sizes are the same objects as before.
    EXPECT_EQ(
        &eng::Font::Get("Andika-Regular", 10 + static_cast<int>(eng::Font::MAX_CACHED_SIZES + extra - 1)),
        &newest);
    // Size 10 was among those closed, so this opens it anew.
    EXPECT_EQ(eng::Font::Get("Andika-Regular", 10).atlasSize(), 256) << "small text gets a small atlas";
    EXPECT_EQ(eng::Font::Get("Andika-Regular", 100).atlasSize(), 1024);
    eng::Font::ClearCache();
}

}  // namespace
}  // namespace rendertest
