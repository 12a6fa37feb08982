/*
 * Checks how a camera maps between world and screen, which camera counts as the main one, and what
 * a camera paints behind the scene. The mapping tests set the screen size first, since viewports
 * are fractions of it, and then send points through the camera in one or both directions. The
 * painting tests draw frames through the fixture and read pixels back, changing the same camera
 * between frames so that anything kept from an earlier frame would show. The screen size is shared
 * static state, which the last test sets back when it is done.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using eng::Camera;
using eng::Rect;
using eng::Screen;
using eng::Vector3;

class CameraTest : public RenderFixture {};

struct RoundTripCase {
    int width;
    int height;
    // Left, bottom, width and height as fractions of the screen, not pixels.
    Rect viewport;
    float fov;
    // z is negative in each case, which puts the plane z = 0 in front of the camera at a distance
    // of -z.
    Vector3 cameraAt;
    float roll;
};

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenOnThePlaneZeroForManyScreensAndViewports) {
    const RoundTripCase cases[] = {
        {1280, 720, {0, 0, 1, 1}, 60.0f, {0, 0, -10}, 0.0f},
        {1024, 768, {0, 0, 1, 1}, 80.9f, {3, -2, -10}, 0.0f},
        {2732, 2048, {0, 0.0625f, 1, 0.875f}, 45.0f, {12.6f, -8.4f, -10}, 0.0f},  // letterboxed 4:3 iPad
        {2400, 1080, {0.0945f, 0, 0.811f, 1}, 70.0f, {0, 1, -10}, 0.0f},          // pillarboxed 20:9 phone
        {800, 600, {0.5f, 0.5f, 0.5f, 0.5f}, 30.0f, {-1, 1, -25}, 0.0f},          // a quarter viewport
        {1280, 720, {0, 0, 1, 1}, 60.0f, {1, 2, -10}, 30.0f},                     // rolled camera
    };
    // The last point lies far above what any of these cameras sees: the mapping has to hold off
    // screen too.
    const Vector3 points[] = {{0, 0, 0}, {5.5f, -3.25f, 0}, {-14, 9, 0}, {0.001f, 100, 0}};
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        Camera& cam = AddCamera();
        cam.rect = c.viewport;
        cam.fieldOfView = c.fov;
        cam.transform().localPosition = c.cameraAt;
        cam.transform().localRotation = c.roll;
        for (const Vector3& p : points) {
            const Vector3 screen = cam.WorldToScreenPoint(p);
            // ScreenToWorldPoint needs this depth to find its way back, so it is checked before
            // the return trip.
            EXPECT_FLOAT_EQ(screen.z, -c.cameraAt.z) << "depth is the distance in front of the camera";
            const Vector3 back = cam.ScreenToWorldPoint(screen);
            // Float error grows with the size of the coordinates, and so does the tolerance:
            // 0.0001 at the origin, about 0.0024 at (-14, 9) and about 0.01 at y = 100.
            const float tol = 1e-4f * (1.0f + std::abs(p.x) + std::abs(p.y));
            EXPECT_NEAR(back.x, p.x, tol) << c.width << "x" << c.height << " fov " << c.fov;
            EXPECT_NEAR(back.y, p.y, tol) << c.width << "x" << c.height << " fov " << c.fov;
            EXPECT_NEAR(back.z, 0.0f, 1e-4f);
        }
        // Removed at once, so that cameras of earlier cases do not pile up.
        eng::Object::DestroyImmediate(&cam.gameObject());
    }
}

TEST_F(CameraTest, ScreenPointsCountPixelsFromTheLowerLeftOfTheViewport) {
    Screen::SetSize(W, H);
    Camera& cam = AddCamera();
    // Ten units tall at z = 0 on a 180-pixel screen: 18 pixels a unit, centre (160, 90).
    const Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 160.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 90.0f, 1e-3f);
    // Screen y grows upward, as world y does: two units up add 36 pixels.
    const Vector3 up = cam.WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(up.x, 160.0f + 18.0f, 1e-3f);
    EXPECT_NEAR(up.y, 90.0f + 36.0f, 1e-3f);

    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half: the centre moves to x = 240
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).x, 240.0f, 1e-3f);
    // The aspect is that of the viewport, 160 x 180 pixels, not of the whole screen.
    EXPECT_NEAR(cam.aspect(), 160.0f / 180.0f, 1e-6f);
    // A point twice as deep moves half as far from the centre.
    EXPECT_NEAR(cam.ScreenToWorldPoint(240.0f + 9.0f, 90.0f, 20.0f).x, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    eng::GameObject* other = eng::GameObject::Create("Bars");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    // The cameras that AddCamera makes carry the main camera's tag, unlike the one added by hand
    // above.
    Camera& first = AddCamera();
    Camera& second = AddCamera();
    EXPECT_EQ(Camera::main(), &first);
    // Two ways of dropping out are tried: here the component is disabled, and below the whole
    // object is made inactive.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ClearsItsViewportOnlyAndLeavesBarsBlack) {
    Camera& cam = AddCamera({1.0f, 0.0f, 0.0f, 1.0f});
    // On the 320-pixel target the viewport covers x 80 to 240, so the probes at 10 and 310 fall in
    // the bars.
    cam.rect = {0.25f, 0.0f, 0.5f, 1.0f};
    Draw();
    EXPECT_TRUE(Near(PixelAt(160, 90), 0xFF0000));
    EXPECT_TRUE(Near(PixelAt(10, 90), 0x000000));
    EXPECT_TRUE(Near(PixelAt(310, 90), 0x000000));

    // A skybox without a texture paints its colour; with one, its picture.
    cam.clearFlags = eng::CameraClearFlags::Skybox;
    cam.skybox = std::make_shared<eng::Material>("Sky");
    cam.skybox->color = {0.0f, 1.0f, 0.0f, 1.0f};
    Draw();
    EXPECT_TRUE(Near(PixelAt(160, 90), 0x00FF00));
    cam.skybox->mainTexture = eng::Texture::Create(2, 2, "sky");
    SDL_FillRect(cam.skybox->mainTexture->surface(), nullptr,
                 SDL_MapRGBA(cam.skybox->mainTexture->surface()->format, 255, 255, 255, 255));
    cam.skybox->color = {1.0f, 1.0f, 0.0f, 1.0f};
    Draw();
    EXPECT_TRUE(Near(PixelAt(160, 90), 0xFFFF00)) << "the texture tinted by the colour";
}

// A 4 x 16 sky: a vertical ramp from blue overhead to white, with a red column on the left.
std::shared_ptr<eng::Texture> RampSky() {
    auto sky = eng::Texture::Create(4, 16, "ramp");
    SDL_Surface* s = sky->surface();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x) {
            // 15 x 17 = 255, so the sixteen rows run from exactly 0 to exactly 255. Row 0 is the
            // top.
            const Uint8 v = static_cast<Uint8>(y * 17);
            const Uint32 c =
                x == 0 ? SDL_MapRGBA(s->format, 255, 0, 0, 255) : SDL_MapRGBA(s->format, v, v, 255, 255);
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &c, 4);
        }
    sky->MarkChanged();
    return sky;
}

TEST_F(CameraTest, ASkyIsDrawnAsSdlStretchesItAndFollowsItsPixelsTintAndViewport) {
    Camera& cam = AddCamera();
    cam.clearFlags = eng::CameraClearFlags::Skybox;
    cam.skybox = std::make_shared<eng::Material>("Sky");
    cam.skybox->mainTexture = RampSky();
    Draw();
    Draw();  // a second frame draws it the same way
    // SDL's own stretch of the same texture over the same pixels, on a target of its own.
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* raw = SDL_CreateSoftwareRenderer(want);
    SDL_Texture* t = SDL_CreateTextureFromSurface(raw, cam.skybox->mainTexture->surface());
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // The stretch replaces the target's pixels instead of blending with them, so the target needs
    // no clearing first.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(raw, t, nullptr, nullptr);
    SDL_Surface* got = renderer_->ReadPixels();
    int differing = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const auto* a = static_cast<const Uint8*>(got->pixels) + y * got->pitch + x * 4;
            const auto* b = static_cast<const Uint8*>(want->pixels) + y * want->pitch + x * 4;
            differing += std::memcmp(a, b, 3) != 0;
        }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(got);
    // Taken down in the reverse order of making: the surface goes last because the renderer draws
    // on it.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(raw);
    SDL_FreeSurface(want);

    // New pixels in the same texture, a tint, a smaller viewport, another texture: each shows.
    SDL_FillRect(cam.skybox->mainTexture->surface(), nullptr,
                 SDL_MapRGBA(cam.skybox->mainTexture->surface()->format, 255, 255, 255, 255));
    // The texture object is still the same one, so this call is what tells the drawing side that
    // its pixels are new.
    cam.skybox->mainTexture->MarkChanged();
    Draw();
    EXPECT_TRUE(Near(PixelAt(2, 2), 0xFFFFFF));
    cam.skybox->color = {1.0f, 1.0f, 0.0f, 1.0f};
    Draw();
    EXPECT_TRUE(Near(PixelAt(160, 90), 0xFFFF00));
    // The left half ends at x = 160, between the probes at 150 and 170.
    cam.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    Draw();
    EXPECT_TRUE(Near(PixelAt(150, 90), 0xFFFF00));
    EXPECT_TRUE(Near(PixelAt(170, 90), 0x000000));
    // Back to white, so that the new ramp shows in its own colours.
    cam.skybox->color = eng::Color::white();
    cam.skybox->mainTexture = RampSky();
    Draw();
    // Four texels over 160 pixels make each column 40 wide, so x = 0 is deep in the red one and x
    // = 150 in the last. PixelAt counts y down from the top, unlike screen points.
    EXPECT_TRUE(Near(PixelAt(0, 90), 0xFF0000)) << "the new texture's red column";
    EXPECT_TRUE(Near(PixelAt(150, 1), 0x0000FF, 16)) << "and its blue top";
}

TEST(ScreenTest, WindowAndTouchPointsBecomePixelsFromTheLowerLeft) {
    // The scale of 2 turns window points into pixels and y is flipped: (640, 720) becomes (1280,
    // 1440 - 1440). Touch points are fractions instead: 0.75 down is (1 - 0.75) x 1440 = 360 up.
    Screen::SetSize(2560, 1440, 2.0f);  // a 1280 x 720 window on a high-DPI display
    EXPECT_EQ(Screen::FromWindowPoint(0, 0), (eng::Vector2{0, 1440}));
    EXPECT_EQ(Screen::FromWindowPoint(640, 720), (eng::Vector2{1280, 0}));
    EXPECT_EQ(Screen::FromTouchPoint(0.25f, 0.75f), (eng::Vector2{640, 360}));
    EXPECT_THROW(Screen::SetSize(0, 10), std::invalid_argument);
    // The size is static, so a usual one is put back for whatever test runs next.
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace rendertest
