/*
 * Checks how UI rectangles get their size and place, from canvas scale through anchors and pivot
 * to screen pixels. Most tests set up elements on the fixture's canvas, run a layout, and then
 * compare either the projected corners or the transform's local position with values worked out by
 * hand. Layout must run again after a change of anchors, position or screen size before those
 * results are read. The scale factor test needs no scene and calls the scaler directly.
 */
#include <cmath>
#include <string>

#include "UiFixture.h"
#include "engine/core/Transform.h"

namespace uitest {
namespace {

using eng::Vector2;

// Edges in pixels with y growing upwards, so bottom is the smaller of the two vertical values.
struct ScreenBox {
    float left, bottom, right, top;
};

// Where an element lands on screen, in pixels.
ScreenBox OnScreen(const eng::Camera& camera, const eng::RectTransform& rt) {
    eng::Vector3 c[4];
    // Corners 0 and 2 are taken as lower left and upper right; two opposite corners describe the
    // box only while the element is not rotated.
    rt.GetWorldCorners(c);
    const eng::Vector3 lo = camera.WorldToScreenPoint(c[0]);
    const eng::Vector3 hi = camera.WorldToScreenPoint(c[2]);
    return {lo.x, lo.y, hi.x, hi.y};
}

// The checks are non-fatal, so one wrong edge does not hide the others, and `what` tells which
// element and screen size failed.
void ExpectBox(const ScreenBox& got, const ScreenBox& want, const std::string& what) {
    constexpr float TOLERANCE = 0.05f;  // pixels
    EXPECT_NEAR(got.left, want.left, TOLERANCE) << what;
    EXPECT_NEAR(got.bottom, want.bottom, TOLERANCE) << what;
    EXPECT_NEAR(got.right, want.right, TOLERANCE) << what;
    EXPECT_NEAR(got.top, want.top, TOLERANCE) << what;
}

TEST(CanvasScalerTest, ScaleFactorFollowsTheMatchMode) {
    eng::CanvasScaler s;
    s.uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1280, 720};
    struct Case {
        eng::ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float want;
    };
    // The width ratio is 1024 / 1280 = 0.8 and the height ratio 768 / 720 = 1.0667. Halfway
    // between them is the geometric mean, about 0.924, not the average 0.933. Expand takes the
    // smaller ratio, Shrink the larger.
    const Case cases[] = {
        {eng::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {1024, 768}, 0.8f},
        {eng::ScreenMatchMode::MatchWidthOrHeight, 1.0f, {1024, 768}, 768.0f / 720.0f},
        {eng::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1024, 768}, std::sqrt(0.8f * 768.0f / 720.0f)},
        {eng::ScreenMatchMode::MatchWidthOrHeight, 7.0f, {1024, 768}, 768.0f / 720.0f},  // clamped
        {eng::ScreenMatchMode::Expand, 0.0f, {1024, 768}, 0.8f},
        {eng::ScreenMatchMode::Shrink, 0.0f, {1024, 768}, 768.0f / 720.0f},
        {eng::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {2560, 1440}, 2.0f},
        {eng::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {0, 0}, 1.0f},  // no screen yet
    };
    for (const Case& c : cases) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.want, 1e-5f)
            << static_cast<int>(c.mode) << " " << c.match << " " << c.screen.x << "x" << c.screen.y;
    }
    s.uiScaleMode = eng::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(s.ScaleFactorFor({1024, 768}), 2.0f);
}

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AReferenceLayoutStaysProportionalAtEveryLandscapeRatio) {
    auto* scaler = canvas_->gameObject().AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // Matching height alone makes the scale H / 720, the k used below; a wider screen adds canvas
    // width without enlarging anything.
    scaler->matchWidthOrHeight = 1.0f;

    eng::RectTransform* middle = Element("Play", *canvas_, {0, 80}, {320, 120});
    eng::RectTransform* corner = Element("Pause", *canvas_, {-24, -24}, {110, 110});
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    // Stretched between the left and right edges, its size delta of -48 leaves a margin of 24
    // units on each side.
    eng::RectTransform* bar = Element("Bar", *canvas_, {0, 24}, {-48, 60});
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    // Its size is Play's plus the delta: 320 - 40 = 280 by 120 - 20 = 100.
    eng::RectTransform* label = Element("Label", *middle, {0, 0}, {-40, -20});  // inset in Play
    label->anchorMin = {0, 0};
    label->anchorMax = {1, 1};

    struct Size {
        int w, h;
    };
    for (const Size s :
         {Size{1024, 768}, Size{1280, 720}, Size{1920, 1080}, Size{1296, 720}, Size{2160, 1200}}) {
        eng::Screen::SetSize(s.w, s.h);
        Layout();
        const float W = static_cast<float>(s.w), H = static_cast<float>(s.h), k = H / 720.0f;
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        ExpectBox(OnScreen(*camera_, *middle),
                  {W / 2 - 160 * k, H / 2 + 20 * k, W / 2 + 160 * k, H / 2 + 140 * k}, "middle " + at);
        ExpectBox(OnScreen(*camera_, *corner), {W - 134 * k, H - 134 * k, W - 24 * k, H - 24 * k},
                  "corner " + at);
        ExpectBox(OnScreen(*camera_, *bar), {24 * k, 24 * k, W - 24 * k, 84 * k}, "bar " + at);
        ExpectBox(OnScreen(*camera_, *label),
                  {W / 2 - 140 * k, H / 2 + 30 * k, W / 2 + 140 * k, H / 2 + 130 * k}, "label " + at);
    }
}

TEST_F(LayoutTest, ACanvasCoversItsCamerasViewportOnly) {
    camera_->rect = {0.1f, 0.0f, 0.8f, 1.0f};  // pillarbox bars of 128 px each side
    int clicks = 0;
    eng::Button* b = ButtonAt("Corner", *canvas_, {0, 0}, {100, 100}, clicks);
    auto* rt = b->gameObject().GetComponent<eng::RectTransform>();
    // With anchors and pivot in the lower left, the button starts exactly where the viewport does,
    // at x = 0.1 * 1280 = 128.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    Layout();
    ExpectBox(OnScreen(*camera_, *rt), {128, 0, 228, 100}, "in the viewport");
    Tap({150, 50});
    EXPECT_EQ(clicks, 1);
    Tap({100, 50});  // on the bar
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutTest, AMovedTransformKeepsItsPlaceThroughLayoutsAndResizes) {
    eng::RectTransform* rt = Element("Card", *canvas_, {100, 0}, {50, 50});
    rt->anchorMin = rt->anchorMax = {1, 0.5f};  // 100 right of the right edge's middle
    Layout();
    // The anchor lies 640 right of the canvas centre, plus the offset of 100.
    EXPECT_FLOAT_EQ(rt->transform().localPosition.x, 740.0f);
    // A tween or game code moves the object itself: the layout keeps the move.
    rt->transform().localPosition.x -= 300.0f;
    // Laying out twice shows that the move is absorbed once, into the anchored position (100 - 300
    // = -200), and not added again by the next pass.
    Layout();
    Layout();
    EXPECT_FLOAT_EQ(rt->transform().localPosition.x, 440.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, -200.0f);
    // ...and stays anchored to the right edge when the screen changes.
    eng::Screen::SetSize(1024, 768);
    Layout();
    // The right edge is now 512 from the centre, and 512 - 200 = 312.
    EXPECT_FLOAT_EQ(rt->transform().localPosition.x, 312.0f);
    // Setting the anchored position moves it too.
    rt->anchoredPosition = {0, 10};
    Layout();
    EXPECT_FLOAT_EQ(rt->transform().localPosition.x, 512.0f);
    EXPECT_FLOAT_EQ(rt->transform().localPosition.y, 10.0f);
}

TEST_F(LayoutTest, SizesFollowAnchorsAndPivotPlacesTheRectangle) {
    Layout();
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        eng::Rect want;  // the rect around the pivot
    };
    // Size is the anchor span times the 1280 x 720 parent plus the delta, and the origin is minus
    // pivot times size. In the last case the width is 0.5 * 1280 + 10 = 650, and pivot x = 1 puts
    // the left edge at -650.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {-50, -20, 100, 40}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-640, -360, 1280, 720}},
        {{0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0, 0, 1260, 700}},
        {{0, 0.5f}, {0.5f, 0.5f}, {1, 0}, {10, 30}, {-650, 0, 650, 30}},
    };
    for (const Case& c : cases) {
        eng::RectTransform* rt = Element("E", *canvas_, {}, c.sizeDelta);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        // No layout runs after the anchors are set, so rect() has to answer from their current
        // values.
        const eng::Rect r = rt->rect();
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.width, c.want.width);
        EXPECT_FLOAT_EQ(r.height, c.want.height);
    }
}

}  // namespace
}  // namespace uitest
