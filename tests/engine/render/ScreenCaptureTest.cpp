/*
 * Asks for screenshots and reads the PNG files back to check them. A capture is a request: it
 * returns before anything is written, and the next frame the runtime runs writes the file, so a
 * test asks, runs one frame and only then looks. Bad scales throw at the request, while a file
 * that cannot be written shows up as a logged error once the frame has run.
 */
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/ScreenCapture.h"

namespace {

using rendertest::Near;

class ScreenCaptureTest : public rendertest::RenderFixture {
  protected:
    // The process id in the folder name keeps test programs running side by side apart; the
    // destructor removes the folder with all that was written.
    ScreenCaptureTest() {
        dir_ = std::filesystem::temp_directory_path() / ("icefall_capture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~ScreenCaptureTest() override { std::filesystem::remove_all(dir_); }

    // A red square two units wide about the origin, on the camera's blue.
    void BuildScene() {
        AddCamera();
        eng::GameObject* go = eng::GameObject::Create("Square");
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
        go->AddComponent<eng::MeshRenderer>()->material().color = eng::Color(1.0f, 0.0f, 0.0f, 1.0f);
    }

    // A loaded PNG may have another pixel layout, so it is first converted to RGBA32, whose bytes
    // lie in memory as red, green, blue, alpha on any machine. The copy is freed here and s stays
    // the caller's.
    static SDL_Color Pixel(SDL_Surface* s, int x, int y) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        return c;
    }

    std::filesystem::path dir_;
};

TEST_F(ScreenCaptureTest, WritesTheNextFrameAtOneOrTwiceTheScreensSize) {
    BuildScene();
    runtime_->RunFrame();
    struct Case {
        int scale;
        int width, height;
    };
    const Case cases[] = {{1, W, H}, {2, 2 * W, 2 * H}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto file = dir_ / ("shot" + std::to_string(c.scale) + ".png");
        ASSERT_TRUE(eng::ScreenCapture::Capture(file, c.scale));
        EXPECT_FALSE(std::filesystem::exists(file)) << "written when the frame is drawn, not before";
        runtime_->RunFrame();
        SDL_Surface* image = IMG_Load(file.string().c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, c.width);
        EXPECT_EQ(image->h, c.height);
        // The same picture, drawn at the larger size rather than a blank or shifted one:
        // 18 pixels a unit at 1x, the square spanning x 142..178 about the centre.
        const int k = c.scale;
        EXPECT_TRUE(Near(Pixel(image, 160 * k, 90 * k), 0xFF0000));
        // Pixel (150, 80) is inside the square near its upper left, and (130, 90) is 12 pixels
        // left of its edge at 142. At twice the size the doubled coordinates must show the same
        // colours, which a small picture on a larger canvas would not.
        EXPECT_TRUE(Near(Pixel(image, 150 * k, 80 * k), 0xFF0000));
        EXPECT_TRUE(Near(Pixel(image, 130 * k, 90 * k), 0x0000FF));
        EXPECT_TRUE(Near(Pixel(image, 10 * k, 10 * k), 0x0000FF));
        SDL_FreeSurface(image);
        // The screen keeps its own size; later frames draw as before.
        EXPECT_EQ(eng::Screen::width(), W);
        EXPECT_EQ(eng::Screen::height(), H);
        EXPECT_TRUE(Near(PixelAt(160, 90), 0xFF0000));
    }
    // Asked once, written once.
    std::filesystem::remove(dir_ / "shot1.png");
    runtime_->RunFrame();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shot1.png"));
}

TEST_F(ScreenCaptureTest, FailuresAreErrorsNamingTheFile) {
    BuildScene();
    EXPECT_THROW(eng::ScreenCapture::Capture(dir_ / "x.png", 3), std::invalid_argument);
    EXPECT_THROW(eng::ScreenCapture::Capture(dir_ / "x.png", 0), std::invalid_argument);
    eng::LogCapture log;
    for (int scale : {1, 2}) {
        // The request itself succeeds, as the missing folder matters only when the frame writes
        // the file; hence one error for each of the two scales.
        ASSERT_TRUE(eng::ScreenCapture::Capture("/nonexistent-folder/shot.png", scale));
        runtime_->RunFrame();
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "/nonexistent-folder/shot.png"), 2);
    EXPECT_EQ(eng::Screen::width(), W);

    // A run that draws nothing cannot take one, and says so.
    eng::Runtime undrawn;
    EXPECT_FALSE(eng::ScreenCapture::Capture(dir_ / "none.png", 1));
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "none.png"), 1);
}

}  // namespace
