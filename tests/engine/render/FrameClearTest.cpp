#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"

namespace rendertest {
namespace {

class FrameClearTest : public RenderFixture {};

// A camera that fills the target clears all of it, so the frame skips clearing to black
// first; once it stops filling the target (a narrower viewport, or no clear) the bars
// must be black again, not what the last frame left there.
TEST_F(FrameClearTest, BarsTurnBlackAgainWhenTheCameraStopsCoveringTheTarget) {
    eng::Camera& cam = AddCamera({1.0f, 0.0f, 0.0f, 1.0f});
    Draw();
    EXPECT_TRUE(Near(PixelAt(10, 90), 0xFF0000));
    cam.rect = {0.25f, 0.0f, 0.5f, 1.0f};
    Draw();
    EXPECT_TRUE(Near(PixelAt(10, 90), 0x000000)) << "left bar";
    EXPECT_TRUE(Near(PixelAt(160, 90), 0xFF0000));
    cam.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    Draw();
    cam.clearFlags = eng::CameraClearFlags::Nothing;
    Draw();
    EXPECT_TRUE(Near(PixelAt(160, 90), 0x000000)) << "a camera that clears nothing leaves black";
}

}  // namespace
}  // namespace rendertest
