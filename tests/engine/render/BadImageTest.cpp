// Image files that SDL_image cannot or should not take are refused, naming the file and the
// fault, before it parses them: empty, truncated, sizeless, too long or too detailed.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/SvgImage.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// A valid 64 x 64 drawing. Whole, it is the plain case that must load; cut to half its length it
// loses its closing tag and becomes the truncated case.
const std::string kStar =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<path d="M32 4 L40 24 L62 24 L44 38 L50 60 L32 46 L14 60 L20 38 L2 24 L24 24 Z" fill="#FFD23F"/>)"
    "</svg>\n";

class BadImageTest : public ::testing::Test {
  protected:
    // The process id keeps two test programs running at once out of each other's files. Tests of
    // one process use the same path in turn, which works because the destructor removes the
    // directory before the next fixture makes it again.
    BadImageTest() : dir_(fs::temp_directory_path() / ("icefall_images_" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~BadImageTest() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// One path of `segments` short lines in a drawing of the usual size.
std::string LongPath(std::size_t segments) {
    std::string d = "M 0 0";
    // Even steps go left and odd steps go right, each one down, so LongPath(3) draws "M 0 0 l-1 1
    // l1 1 l-1 1". The number of line segments is therefore exactly `segments`.
    for (std::size_t i = 0; i < segments; ++i)
        d += i % 2 ? " l1 1" : " l-1 1";
    return R"(<svg width="64" height="64"><path fill="#000" d=")" + d + R"("/></svg>)";
}

TEST_F(BadImageTest, BadSvgFilesAreErrorsNamingTheFileAndTheFault) {
    const struct {
        const char* file;
        // A std::string rather than a char pointer, so that the NUL inside nul.svg survives. Its
        // explicit length of 38 is 5 for the first tag, 1 for the NUL, 26 for the sized tag and 6
        // for the closing one.
        std::string text;
        const char* fault;
    } cases[] = {
        {"empty.svg", "", "is empty"},
        {"cut.svg", kStar.substr(0, kStar.size() / 2), "is truncated"},
        {"text.svg", "hello, not a drawing", "is truncated or not an SVG"},
        {"sizeless.svg", "<svg><circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>", "has no size"},
        {"zero.svg", "<svg width=\"0\" height=\"64\"></svg>", "has no size"},
        {"percent.svg", "<svg width=\"100%\" height=\"100%\"></svg>", "has no size"},
        // SDL_image leaks its parse of a drawing it finds without a size: the size is taken
        // the way its reader takes it, past comments, look-alike tags and NUL bytes.
        {"commented.svg", "<!-- <svg width=\"8\" height=\"8\"> --><svg></svg>", "has no size"},
        {"lookalike.svg", "<svgx width=\"8\" height=\"8\"></svgx><svg></svg>", "has no size"},
        {"nul.svg", std::string("<svg>\0<svg width=\"8\" height=\"8\"></svg>", 38), "has no size"},
        {"tiny.svg", "<svg width=\"1e-50\" height=\"1e-50\"></svg>", "has no size"},
        {"huge.svg", "<svg width=\"100000\" height=\"100000\"></svg>", "100000 x 100000 pixels"},
        {"huge-mm.svg", "<svg width=\"1000mm\" height=\"10mm\"></svg>", "at most 2048 a side"},
        {"huge-box.svg", "<svg viewBox=\"0 0 5000 10\"></svg>", "at most 2048 a side"},
        {"long.svg",
         "<svg width=\"8\" height=\"8\">" + std::string(eng::SvgImage::MAX_FILE_BYTES, ' ') + "</svg>",
         "bytes; an SVG may have at most 65536"},
        {"detailed.svg", LongPath(eng::SvgImage::MAX_PATH_SEGMENTS + 1),
         "path segments; an SVG may have at most 2000"},
        {"circles.svg",
         [] {
             std::string s = "<svg viewBox=\"0 0 8 8\">";
             // The `<=` adds one circle more than a quarter of the limit. With the limit of 2000
             // that is 501 circles, which pass it only if a circle counts as four segments: 501 x
             // 4 = 2004.
             for (std::size_t i = 0; i <= eng::SvgImage::MAX_PATH_SEGMENTS / 4; ++i)
                 s += "<circle cx=\"4\" cy=\"4\" r=\"3\"/>";
             return s + "</svg>";
         }(),
         "path segments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = dir_ / c.file;
        // Binary mode writes the bytes unaltered, and the temporary stream closes at the end of
        // this statement, so the file is complete before a loader opens it.
        std::ofstream(file, std::ios::binary) << c.text;
        // The unary plus turns each lambda into a plain function pointer. Without it the two would
        // have different types and could not share one braced list. Both ways into the image code
        // must refuse the file.
        for (const auto& load : {+[](const fs::path& f) { (void)eng::SvgImage::Read(f); },
                                 +[](const fs::path& f) { (void)eng::Texture::Load(f); }}) {
            try {
                load(file);
                // Reached only when the load returned without throwing. The failure is not fatal,
                // so the remaining loaders and files are still tried.
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(BadImageTest, DrawingsWithinTheBoundsStillLoad) {
    // The other side of the limits above: viewbox.svg has no width or height and takes 32 from its
    // viewBox, and the long path stays one segment below the maximum.
    const struct {
        const char* file;
        std::string text;
        int width;
    } cases[] = {
        {"star.svg", kStar, 64},
        {"viewbox.svg", R"(<svg viewBox="0 0 32 16"><rect width="32" height="16"/></svg>)", 32},
        {"detailed.svg", LongPath(eng::SvgImage::MAX_PATH_SEGMENTS - 1), 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(dir_ / c.file, std::ios::binary) << c.text;
        EXPECT_EQ(eng::SvgImage::Read(dir_ / c.file).width(), c.width);
    }
}

TEST_F(BadImageTest, ALongThinDrawingAskedForTallIsRasterisedNoWiderThanTheCap) {
    std::ofstream(dir_ / "ribbon.svg", std::ios::binary)
        << R"(<svg width="2000" height="10"><rect width="2000" height="10" fill="#000"/></svg>)";
    // At the drawing's own proportions a height of 2048 would need 409600 columns, so the width
    // has to limit the scale instead.
    SDL_Surface* s = eng::SvgImage::Read(dir_ / "ribbon.svg").Rasterise(2048);
    ASSERT_NE(s, nullptr);
    EXPECT_LE(s->w, static_cast<int>(eng::SvgImage::MAX_RASTER_SIDE));
    // The tolerance leaves room for whole rows: a 2048-wide raster would be 10.24 rows high, and
    // 10 rows give a ratio of 204.8 instead of 200.
    EXPECT_NEAR(static_cast<double>(s->w) / s->h, 200.0, 10.0);
    // The surface that Rasterise returns belongs to the caller.
    SDL_FreeSurface(s);
}

TEST_F(BadImageTest, AnEmptyPngNamesItsFile) {
    // Opening the stream is what creates the file; nothing is written to it.
    std::ofstream(dir_ / "empty.png", std::ios::binary) << "";
    try {
        (void)eng::Texture::Load(dir_ / "empty.png");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir_ / "empty.png").string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace rendertest
