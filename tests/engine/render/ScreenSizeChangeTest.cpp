/*
 * Checks who hears of a new screen size and when. Screen keeps one size for the whole program and
 * calls its subscribers from within SetSize, so a test sees their effect as soon as that call
 * returns; resizing the headless renderer reaches the same subscribers. As size and subscriptions
 * outlive a test, a small owner object takes both back at its end.
 */
#include <functional>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using eng::Screen;

// Subscriptions that end with the test, whatever it asserts.
class Subscriptions {
  public:
    int Add(std::function<void()> callback) {
        ids_.push_back(Screen::SubscribeSizeChanged(std::move(callback)));
        return ids_.back();
    }
    ~Subscriptions() {
        // Unsubscribing comes before the size is put back: the callbacks refer to locals that the
        // tests declare after this object and that are already gone by now, and SetSize would call
        // them.
        for (int id : ids_)
            Screen::UnsubscribeSizeChanged(id);
        Screen::SetSize(1280, 720);
    }

  private:
    std::vector<int> ids_;
};

TEST(ScreenSizeChangeTest, SubscribersAreToldOfEachNewSizeAndOnlyThen) {
    Screen::SetSize(1280, 720);
    Subscriptions subs;
    std::vector<std::pair<int, int>> seen;
    subs.Add([&] { seen.emplace_back(Screen::width(), Screen::height()); });

    Screen::SetSize(1280, 720);        // the same size
    Screen::SetSize(1280, 720, 2.0f);  // a new pixel scale alone frames nothing anew
    Screen::SetSize(1560, 720);
    Screen::SetSize(1560, 720);
    Screen::SetSize(1560, 900);
    EXPECT_THROW(Screen::SetSize(1560, 0), std::invalid_argument);  // a minimised window
    const std::vector<std::pair<int, int>> want = {{1560, 720}, {1560, 900}};
    EXPECT_EQ(seen, want) << "told once per change, with the new size already in place";
    EXPECT_EQ(Screen::height(), 900) << "a refused size keeps the last one";
}

TEST(ScreenSizeChangeTest, ASubscriberThatThrowsIsLoggedAndTheOthersAreStillTold) {
    Screen::SetSize(1280, 720);
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    Subscriptions subs;
    int later = 0;
    int removedByFirst = 0;
    int second = 0;
    // The variable second is captured by reference because its id is known only after the next
    // Add. Being subscribed first, this callback runs first and can remove the other before its
    // turn.
    subs.Add([&] {
        Screen::UnsubscribeSizeChanged(second);  // taken off before its turn: not told
        throw std::runtime_error("framing failed");
    });
    second = subs.Add([&] { ++removedByFirst; });
    subs.Add([&] { ++later; });

    Screen::SetSize(1024, 768);
    eng::Log::SetEcho(true);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(removedByFirst, 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception, "framing failed"), 1);
}

class HeadlessResizeTest : public RenderFixture {};

TEST_F(HeadlessResizeTest, AResizedTargetDrawsAtItsNewSizeAndTellsTheScreen) {
    eng::Camera& cam = AddCamera({1.0f, 0.0f, 0.0f, 1.0f});
    cam.rect = {0.25f, 0.0f, 0.5f, 1.0f};  // black either side of a red middle
    Subscriptions subs;
    int told = 0;
    subs.Add([&] { ++told; });

    renderer_->ResizeHeadless(400, 100);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 100);
    // Half of the new 400 columns; with the left edge at a quarter, the view covers columns 100 to
    // 299, which the pixel pairs below check on both sides of each border.
    EXPECT_EQ(cam.pixelWidth(), 200);
    Draw();
    SDL_Surface* s = renderer_->ReadPixels();
    EXPECT_EQ(s->w, 400);
    EXPECT_EQ(s->h, 100);
    SDL_FreeSurface(s);
    EXPECT_TRUE(Near(PixelAt(99, 50), 0x000000));
    EXPECT_TRUE(Near(PixelAt(100, 50), 0xFF0000));
    EXPECT_TRUE(Near(PixelAt(299, 50), 0xFF0000));
    EXPECT_TRUE(Near(PixelAt(300, 50), 0x000000));

    // Textures uploaded to the old renderer are uploaded again to the new one.
    cam.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    cam.clearFlags = eng::CameraClearFlags::Skybox;
    cam.skybox = std::make_shared<eng::Material>("Sky");
    cam.skybox->mainTexture = eng::Texture::Create(2, 2, "sky");
    SDL_FillRect(cam.skybox->mainTexture->surface(), nullptr,
                 SDL_MapRGBA(cam.skybox->mainTexture->surface()->format, 0, 255, 0, 255));
    // This draw uploads the sky texture before the resize; without it there would be nothing
    // belonging to the old renderer to upload again.
    Draw();
    renderer_->ResizeHeadless(W, H);
    Draw();
    EXPECT_TRUE(Near(PixelAt(5, 5), 0x00FF00));
    EXPECT_EQ(told, 2);

    for (const auto& [w, h] : {std::pair{0, 100}, {100, -1}, {9000, 100}})
        EXPECT_THROW(renderer_->ResizeHeadless(w, h), std::invalid_argument) << w << "x" << h;
    EXPECT_EQ(renderer_->width(), W);
}

}  // namespace
}  // namespace rendertest
