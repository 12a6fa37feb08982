// Images are decoded once per file and size for the run, and a sprite's pixels only when it
// is first drawn: a level's load reads PNG headers and checks drawings, nothing more.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "support/TempAssetRoot.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// Twice as wide as it is high, so a raster 32 high is 64 wide and one 64 high is 128 wide. The
// expected widths below rest on this.
const std::string kDot =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<circle cx="20" cy="10" r="8" fill="#3FA7D6"/></svg>)";

class ImageCacheTest : public ::testing::Test {
  protected:
    // The caches are static and outlive a test, so sprites left by an earlier one must not be
    // found here.
    ImageCacheTest() { eng::Sprite::ClearCache(); }
    ~ImageCacheTest() override {
        // This body runs before the members are destroyed, so the caches are emptied while the
        // runtime and the asset directory still exist.
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::Texture::ClearCache();
    }

    // A `w` x `h` PNG of one colour, as its bytes.
    std::string PngBytes(int w, int h) const {
        // Goes through a scratch file in the asset root, so `assets` must be alive. Each call
        // overwrites that file; tests write the returned bytes under the name they need.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
        const fs::path file = eng::Resources::AssetRoot() / "scratch.png";
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Declared before `assets` and therefore destroyed after it.
    eng::Runtime runtime;  // sprites keep their rasters by frame
    testsupport::TempAssetRoot assets;
};

TEST_F(ImageCacheTest, ATextureIsDecodedOncePerFileAndSizeAndAgainWhenTheFileChanges) {
    assets.Write("sprites/dot.svg", kDot);
    assets.Write("sprites/red.png", PngBytes(6, 4));
    const fs::path svg = eng::Resources::AssetRoot() / "sprites/dot.svg";
    const fs::path png = eng::Resources::AssetRoot() / "sprites/red.png";

    // The texture is kept in a variable so that it stays alive. Two live textures cannot share an
    // address, so comparing pointers tells whether a load was answered from the cache.
    const auto dot32 = eng::Texture::Load(svg, 32);
    EXPECT_EQ(eng::Texture::Load(svg, 32), dot32);
    const auto dot64 = eng::Texture::Load(svg, 64);
    EXPECT_NE(dot64, dot32);
    EXPECT_EQ(dot64->height(), 64);
    // 40 x 20 scaled to a height of 64.
    EXPECT_EQ(dot64->width(), 128);
    const auto red = eng::Texture::Load(png);
    EXPECT_EQ(eng::Texture::Load(png, 32), red) << "a PNG has one size whatever height is asked";

    // Same path, other contents: the path alone must not be enough to find the old texture.
    assets.Write("sprites/red.png", PngBytes(3, 5));
    const auto redAgain = eng::Texture::Load(png);
    EXPECT_NE(redAgain, red);
    EXPECT_EQ(redAgain->width(), 3);
    EXPECT_EQ(redAgain->height(), 5);
}

TEST_F(ImageCacheTest, SpritesOfOneDrawingShareTheirRasters) {
    assets.Write("sprites/dot.svg", kDot);
    auto small = eng::Sprite::Load("sprites/dot", 100.0f);
    // The arguments after the path differ, so this is a sprite of its own, although both come from
    // one file.
    auto large = eng::Sprite::Load("sprites/dot", 50.0f, {0.0f, 0.0f});
    ASSERT_NE(small, large);
    // Addresses are compared: both sprites must hand out the very same texture for one height, and
    // a different one for another height.
    EXPECT_EQ(&small->TextureFor(48.0f), &large->TextureFor(48.0f));
    EXPECT_NE(&small->TextureFor(48.0f), &small->TextureFor(96.0f));
}

TEST_F(ImageCacheTest, APngSpriteTakesItsSizeFromTheHeaderAndItsPixelsWhenFirstDrawn) {
    const std::string good = PngBytes(6, 4);
    assets.Write("sprites/red.png", good);
    auto sprite = eng::Sprite::Load("sprites/red");
    EXPECT_EQ(sprite->pixelSize(), (eng::Vector2{6, 4}));
    eng::Texture& texture = sprite->TextureFor(4.0f);
    EXPECT_EQ(texture.width(), 6);
    EXPECT_EQ(texture.height(), 4);
    // RGBA32 stores red first and alpha fourth, so bytes 0 and 3 are the 200 and 255 that PngBytes
    // filled in.
    const auto* pixel = static_cast<const Uint8*>(texture.surface()->pixels);
    EXPECT_EQ(pixel[0], 200);
    EXPECT_EQ(pixel[3], 255);

    // The header and nothing decodable after it: the load succeeds, the first draw reports the
    // file and draws nothing (transparent pixels of the header's size).
    assets.Write("sprites/broken.png", good.substr(0, 33) + std::string(64, 'x'));
    // Must not throw: the load goes by the header, which is intact.
    auto broken = eng::Sprite::Load("sprites/broken");
    EXPECT_EQ(broken->pixelSize(), (eng::Vector2{6, 4}));
    // Starts capturing after the load, so what it counts comes from the draws.
    eng::LogCapture log;
    eng::Texture& blank = broken->TextureFor(4.0f);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "broken.png"), 1);
    EXPECT_EQ(blank.width(), 6);
    EXPECT_EQ(static_cast<const Uint8*>(blank.surface()->pixels)[3], 0);
    (void)broken->TextureFor(4.0f);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 1) << "reported once";
}

TEST_F(ImageCacheTest, APngWithoutAUsableHeaderIsRefusedAtLoadNamingTheFile) {
    const std::string good = PngBytes(6, 4);
    std::string huge = good;
    // Byte 16 follows the 8-byte signature and the chunk's 4-byte length and 4-byte type. It is
    // the top byte of the big-endian width, which turns from 6 into 0x7F000006, or 2130706438. The
    // chunk's checksum is not updated, yet the message must be about the size.
    huge[16] = 0x7F;  // width 2^30 and more
    // The truncated case keeps 20 bytes, which end right after the width, so the height is
    // missing.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "not a PNG"},
        {"text", "just some words, long enough to hold a header", "not a PNG"},
        {"truncated", good.substr(0, 20), "not a PNG"},
        {"huge", huge, "a PNG may be 1 to 8192 a side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write(std::string("sprites/") + c.name + ".png", c.bytes);
        try {
            (void)eng::Sprite::Load(std::string("sprites/") + c.name);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // The sprite is asked for without an extension, but the message has to give the file's
            // name with it.
            EXPECT_NE(what.find(std::string(c.name) + ".png"), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
}

// A material's texture costs nothing until something draws with it: the load checks the file,
// the first use decodes exactly what an eager load decodes, and a body that turns out
// undecodable is reported once, naming the file, and drawn as nothing.
TEST_F(ImageCacheTest, AMaterialsTextureIsCheckedAtLoadAndDecodedWhenFirstUsed) {
    const std::string good = PngBytes(6, 4);
    assets.Write("sprites/dot.svg", kDot);
    assets.Write("sprites/red.png", good);
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte header chunk: 4 for the
    // length, 4 for the type, 13 for the data and 4 for the checksum. The size can be read from
    // them, while the x's that follow cannot be decoded.
    assets.Write("sprites/broken.png", good.substr(0, 33) + std::string(64, 'x'));
    assets.Write("sprites/headless.png", "no header at all, just words");
    assets.Write("materials/Dot.json", R"({"texture": "sprites/dot.svg", "textureHeight": 32})");
    assets.Write("materials/Red.json", R"({"texture": "sprites/red.png"})");
    assets.Write("materials/Broken.json", R"({"texture": "sprites/broken.png"})");
    assets.Write("materials/Headless.json", R"({"color": "#FFFFFF", "texture": "sprites/headless.png"})");

    for (const char* name : {"materials/Dot", "materials/Red"}) {
        SCOPED_TRACE(name);
        const auto material = eng::Material::Load(name);
        // Holding the pointer keeps the texture and its surface alive when the cache is cleared
        // below.
        const std::shared_ptr<eng::Texture> texture = material->mainTexture;
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->decoded());
        // Asking for the surface is what triggers the decoding; loading the material did not.
        SDL_Surface* deferred = texture->surface();
        ASSERT_NE(deferred, nullptr);
        EXPECT_TRUE(texture->decoded());
        // The same file decoded eagerly, with nothing cached, gives the same bytes.
        const fs::path file = texture->name();
        // Without this the load below could hand back the texture already decoded, and the
        // comparison would be of a surface with itself.
        eng::Texture::ClearCache();
        // 32 is the textureHeight that Dot.json asks for. For the PNG the height makes no
        // difference.
        const auto eager = eng::Texture::Load(file, 32);
        ASSERT_EQ(eager->width(), deferred->w);
        ASSERT_EQ(eager->height(), deferred->h);
        for (int y = 0; y < deferred->h; ++y) {
            const auto* a = static_cast<const Uint8*>(deferred->pixels) + y * deferred->pitch;
            const auto* b = static_cast<const Uint8*>(eager->surface()->pixels) + y * eager->surface()->pitch;
            // Only the w * 4 bytes of real pixels in a row are compared, since anything up to the
            // pitch is padding. The first differing row ends the test.
            ASSERT_TRUE(std::equal(a, a + deferred->w * 4, b)) << "row " << y;
        }
    }
    EXPECT_EQ(eng::Material::Load("materials/Dot")->mainTexture->width(), 64);

    const auto broken = eng::Material::Load("materials/Broken");
    eng::LogCapture log;
    // The size is known from the header even though the body cannot be decoded.
    EXPECT_EQ(broken->mainTexture->width(), 6);
    EXPECT_EQ(broken->mainTexture->height(), 4);
    EXPECT_EQ(static_cast<const Uint8*>(broken->mainTexture->surface()->pixels)[3], 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "broken.png"), 1);
    // The first count looks for the file's name, this one takes in every error, so a second
    // message under another wording would show.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 1) << "reported once";

    try {
        (void)eng::Material::Load("materials/Headless");
        ADD_FAILURE() << "a texture that is no PNG was accepted";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // The message has to lead from the material's file to the key in it and on to the image
        // with its fault.
        EXPECT_NE(what.find("materials/Headless.json"), std::string::npos) << what;
        EXPECT_NE(what.find("texture"), std::string::npos) << what;
        EXPECT_NE(what.find("headless.png: not a PNG"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace rendertest
