/*
 * Checks the two text formatters on their own, then the display running inside a runtime with a
 * main camera. The display starts switched off and makes no text until it is activated and frames
 * have run. Switching it off again disables its canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/services/FPSDisplay.h"

namespace game {
namespace {

TEST(FPSDisplayTest, FormatsFrameTimeAndPixelSize) {
    struct Case {
        float deltaTime;
        const char* text;
    };
    // The expected texts round to one decimal of a millisecond and to whole frames: 1/60 s is
    // 16.67 ms, shown as 16.7 with 60 fps.
    const std::vector<Case> cases =
        {
            {1.0f / 60.0f, "16.7 ms (60 fps)"}, {0.1f, "100.0 ms (10 fps)"},
            {1.0f / 30.0f, "33.3 ms (30 fps)"}, {0.25f, "250.0 ms (4 fps)"},
            {0.0f, "0.0 ms (0 fps)"},  // before the first frame: no division by zero
        };
    for (const Case& c : cases)
        EXPECT_EQ(FPSDisplay::FrameTimeText(c.deltaTime), c.text) << c.deltaTime;
    EXPECT_EQ(FPSDisplay::PixelSizeText(1280, 720), "1280 x 720");
}

TEST(FPSDisplayTest, ShowsTheSmoothedRateAndTheCamerasSizeOnItsOwnTopCanvas) {
    eng::Screen::SetSize(1280, 720);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0.0f, 0.0f, -10.0f};
    cam->AddComponent<eng::Camera>();
    auto* fps = eng::GameObject::Create("Managers")->AddComponent<FPSDisplay>();
    runtime.RunFrame();
    EXPECT_EQ(fps->frameTimeText(), nullptr);  // off: nothing drawn, nothing made

    fps->activated = true;
    // The rate is smoothed, so it gets 120 frames to settle before it is compared with 1/60.
    runtime.RunFrames(120);
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60.0f, 1e-4f);
    ASSERT_NE(fps->frameTimeText(), nullptr);
    EXPECT_EQ(fps->frameTimeText()->text, "16.7 ms (60 fps)");
    // Integer arithmetic: 1440 / 100 gives a font size of 14.
    EXPECT_EQ(fps->frameTimeText()->fontSize, 720 * 2 / 100);
    EXPECT_EQ(fps->pixelSizeText()->text, "1280 x 720");
    const auto* canvas = fps->frameTimeText()->transform().parent()->gameObject().GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(canvas->sortingOrder, FPSDisplay::OVERLAY_SORTING_ORDER);

    // The canvas pointer is read again after this, so switching off must disable the canvas and
    // not destroy it.
    fps->activated = false;
    runtime.RunFrame();
    EXPECT_FALSE(canvas->enabled());
}

}  // namespace
}  // namespace game
