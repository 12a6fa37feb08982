// The shipped main camera drawn headless: black bars exactly where the picture ends on
// screens outside the supported ratios, world 1's tundra sky inside, and a resized target
// framed again.

#include <memory>
#include <ostream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"

namespace game {
namespace {

class CameraBarsPixelTest : public ::testing::Test {
  protected:
    // The static caches are emptied before the runtime exists, so no entry left by an earlier test
    // reaches this one.
    CameraBarsPixelTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        runtime = std::make_unique<eng::Runtime>();
        runtime->UseVirtualClock();
    }
    // The screen size is static and outlives the runtime, so it is put back for the tests that
    // follow.
    ~CameraBarsPixelTest() override {
        if (pixels) SDL_FreeSurface(pixels);
        runtime.reset();
        eng::Screen::SetSize(1280, 720);
    }

    // Returns void because ASSERT_NE leaves the function with a bare return. The renderer is added
    // first, so the camera has a target when Draw runs the frames.
    void Start(int width, int height) {
        renderer = &runtime->AddSubsystem(eng::RenderSystem::CreateHeadless(width, height));
        ASSERT_NE(eng::InstantiateTemplate("camera/MainCamera"), nullptr);
        Draw();
    }
    // The fixture owns the surface from ReadPixels, so the old one is freed before the pointer is
    // replaced.
    void Draw() {
        runtime->RunFrames(2);
        if (pixels) SDL_FreeSurface(pixels);
        pixels = renderer->ReadPixels();
    }
    // Reads four bytes a pixel, red first, and steps rows by pitch because rows may be padded.
    // Bytes DA, F0, FC give 0xDAF0FC. The coordinates are not checked.
    unsigned Rgb(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    // The tundra sky: pale blue overhead to white, never grey or black.
    static bool IsSky(unsigned c) {
        return ((c >> 16) & 255) >= 0xDA && ((c >> 8) & 255) >= 0xF0 && (c & 255) >= 0xFC;
    }
    // Every pixel of the row span [x0, x1) black, or every one sky.
    ::testing::AssertionResult Span(int y, int x0, int x1, bool black) const {
        // An empty span succeeds, which lets the cases with a bar of 0 use the same checks.
        for (int x = x0; x < x1; ++x) {
            const unsigned c = Rgb(x, y);
            // Black must be exactly 0, so a blended pixel at the edge of a bar fails.
            if (black ? c != 0 : !IsSky(c))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is #" << std::hex
                                                     << c << ", want " << (black ? "black" : "sky");
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Column(int x, int y0, int y1, bool black) const {
        // Goes through Span one pixel at a time, so a failure names the exact pixel.
        for (int y = y0; y < y1; ++y) {
            if (auto r = Span(y, x, x + 1, black); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<eng::Runtime> runtime;
    eng::RenderSystem* renderer = nullptr;
    SDL_Surface* pixels = nullptr;
};

// For 1560x720, a 1.8 picture is 720 * 1.8 = 1296 wide, which leaves 264 pixels, or 132 a side.
struct BarsCase {
    int width;
    int height;
    int bar;  // (1 - 1.8 / r) / 2 of the width, each side
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BarsCase.
void PrintTo(const BarsCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " with bars of " << c.bar << " px";
}

class ScreenRatios : public CameraBarsPixelTest, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(ScreenRatios, HaveBlackBarsOfTheRightWidthOnlyOutsideTheSupportedOnes) {
    const BarsCase c = GetParam();
    Start(c.width, c.height);
    // The first, middle and last rows show that the bars run the full height.
    for (int y : {0, c.height / 2, c.height - 1}) {
        EXPECT_TRUE(Span(y, 0, c.bar, true));
        EXPECT_TRUE(Span(y, c.bar, c.width - c.bar, false));
        EXPECT_TRUE(Span(y, c.width - c.bar, c.width, true));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenRatios,
                         ::testing::Values(BarsCase{1560, 720, 132},  // 19.5:9
                                           BarsCase{1440, 720, 72},   // 2:1
                                           BarsCase{1280, 720, 0},    // 16:9: no bar
                                           BarsCase{1024, 768, 0}),   // 4:3: no bar
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence "x"
                             // between the numbers.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(CameraBarsPixelTest, APortraitScreenHasBarsAboveAndBelowAndTheSkyFadesDownwards) {
    Start(768, 1024);
    // A 4:3 picture 576 pixels tall in the middle.
    EXPECT_TRUE(Column(0, 0, 224, true));
    // The bar is (1024 - 576) / 2 = 224, so the picture fills rows 224 to 799. Columns 0 and 767
    // are the screen's edges, so a side bar would fail too.
    EXPECT_TRUE(Column(0, 224, 800, false));
    EXPECT_TRUE(Column(767, 800, 1024, true));
    // The picture's first and last rows. IsSky alone accepts any red from 0xDA up, so the fade
    // needs these tighter limits.
    const unsigned top = Rgb(384, 224);
    const unsigned bottom = Rgb(384, 799);
    EXPECT_LE((top >> 16) & 255, 0xE0u) << "pale blue overhead: #" << std::hex << top;
    EXPECT_GE((bottom >> 16) & 255, 0xFCu) << "white at the horizon: #" << std::hex << bottom;
}

TEST_F(CameraBarsPixelTest, AResizedTargetGetsItsBarsAtOnce) {
    Start(1280, 720);
    EXPECT_TRUE(Span(360, 0, 1280, false));
    // The camera from Start stays; only the target changes, and Draw must run before the new
    // pixels can be read.
    renderer->ResizeHeadless(1560, 720);
    Draw();
    EXPECT_TRUE(Span(360, 0, 132, true));
    EXPECT_TRUE(Span(360, 132, 1428, false));
    EXPECT_TRUE(Span(360, 1428, 1560, true));
    renderer->ResizeHeadless(1024, 768);
    Draw();
    EXPECT_TRUE(Span(384, 0, 1024, false));
    EXPECT_NEAR(eng::Camera::main()->transform().position().y, 1.0f, 1e-5f) << "4:3: one unit higher";
}

}  // namespace
}  // namespace game
