// The crash reporter's demo scene played headless from recorded presses, as the game program
// runs it, with the reports pointed at a listener on 127.0.0.1; and the shipped boot, which
// carries the reporter with its debug mode off.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Endpoints.h"
#include "engine/platform/IUrlOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/CrashHandler.h"
#include "game/services/CrashReportDialogController.h"
#include "game/services/DebugMessageReportMenuController.h"
#include "game/services/ScreenDebugLog.h"
#include "support/HttpListener.h"
#include "support/LevelTest.h"
#include "support/UrlRecorder.h"

namespace {

constexpr const char* DEBUG_MODE_REMINDER = "You forgot to reset CrashHandler.debugTestMode to false!";

using UrlRecorder = testsupport::UrlRecorder;

class CrashDemoTest : public testsupport::LevelTest {
  protected:
    CrashDemoTest() {
        eng::Endpoints::SetForTests(listener.url(), std::string("https://example.org/support"));
        eng::Application::SetUrlOpener(std::make_unique<UrlRecorder>(opened));
        eng::Application::ResetQuit();
    }
    ~CrashDemoTest() override {
        eng::Endpoints::SetForTests(std::nullopt, std::nullopt);
        eng::Application::SetUrlOpener(nullptr);
        eng::Application::ResetQuit();
    }

    void Play(const std::string& replay) {
        PlayScene("CrashDemo", __FILE__, replay);
        renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
    }
    // Frames with a little real time between them, so a post on the worker thread has the
    // chance to arrive if one was made.
    void RunFramesAllowingPosts(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static game::CrashReportDialogController* Dialog() {
        return eng::GameObject::FindObjectOfType<game::CrashReportDialogController>();
    }

    // Share of the pixels in the box (screen pixels, origin top-left) within `tolerance` of
    // the colour on every channel.
    double Share(int x0, int y0, int x1, int y1, SDL_Color colour, int tolerance = 12) const {
        SDL_Surface* pixels = renderer->ReadPixels();
        int match = 0;
        int total = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto* p = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4;
                const bool near = std::abs(p[0] - colour.r) <= tolerance &&
                                  std::abs(p[1] - colour.g) <= tolerance &&
                                  std::abs(p[2] - colour.b) <= tolerance;
                match += near ? 1 : 0;
                ++total;
            }
        }
        SDL_FreeSurface(pixels);
        return total ? static_cast<double>(match) / total : 0.0;
    }
    // The dialog as drawn at 1280 x 720: its card's fill left of the help button, and the
    // close button's coral to the right of its cross.
    double CardShare() const { return Share(250, 470, 440, 590, {0xF7, 0xFB, 0xFE, 0xFF}); }
    double CloseButtonShare() const { return Share(794, 522, 806, 540, {0xFF, 0x8A, 0x65, 0xFF}); }

    static constexpr int W = 1280;
    static constexpr int H = 720;
    testsupport::HttpListener listener;
    std::vector<std::string> opened;
    eng::RenderSystem* renderer = nullptr;
    eng::LogCapture log;
};

// inject.json presses "Inject an error" at frame 10 and lets go at frame 12.
TEST_F(CrashDemoTest, AnInjectedErrorShowsTheDialogOnScreenAndPostsNothing) {
    Play("inject.json");
    RunFramesAllowingPosts(8);
    EXPECT_EQ(1, log.Count(eng::LogSeverity::Error, DEBUG_MODE_REMINDER)) << "the demo runs in debug mode";
    auto* panel = eng::GameObject::FindObjectOfType<game::DebugMessageReportMenuController>();
    ASSERT_NE(nullptr, panel) << "debug mode shows the panel";
    const std::string& messages = panel->messagesReport->text();
    const auto build = messages.find("Build Number: ");
    ASSERT_NE(std::string::npos, build);
    EXPECT_NE(std::string::npos, messages.find("\n\n", build)) << "the panel keeps its line breaks";
    EXPECT_EQ(nullptr, Dialog());
    EXPECT_LT(CardShare(), 0.05) << "no card before the press";
    EXPECT_LT(CloseButtonShare(), 0.05);

    RunFramesAllowingPosts(40);
    EXPECT_EQ(1, log.Count(eng::LogSeverity::Exception, "InjectedException"));
    ASSERT_NE(nullptr, Dialog());
    auto* details = eng::GameObject::Find("CrashDetailsTxt");
    ASSERT_NE(nullptr, details);
    EXPECT_EQ("Error: game::InjectedException", details->GetComponent<eng::Text>()->text)
        << "the dialog names the error";
    EXPECT_GT(CardShare(), 0.9) << "the card is drawn over the demo";
    EXPECT_GT(CloseButtonShare(), 0.6) << "and its close button";
    EXPECT_EQ(0, listener.requestCount()) << "an injected error is never sent";
}

// raise.json presses "Raise a real error": the same dialog, and this one is reported.
TEST_F(CrashDemoTest, ARealErrorShowsTheDialogAndIsReported) {
    Play("raise.json");
    RunFramesAllowingPosts(12);
    for (int i = 0; i < 400 && listener.requestCount() == 0; ++i)
        RunFramesAllowingPosts(1);
    EXPECT_EQ(1, listener.requestCount());
    EXPECT_NE(std::string::npos, testsupport::HttpListener::BodyOf(listener.Received())
                                     .find("error_type=game%3A%3AOperationNotSupportedException"))
        << listener.Received();
    ASSERT_NE(nullptr, Dialog());
    EXPECT_EQ("Error: game::OperationNotSupportedException",
              eng::GameObject::Find("CrashDetailsTxt")->GetComponent<eng::Text>()->text);
    EXPECT_GT(CardShare(), 0.9);
}

// inject_help_close.json: inject (frames 10-12), press help (30-32), then close (50-52).
TEST_F(CrashDemoTest, TheDialogsHelpButtonStopsAtTheMissingGateAndItsCloseButtonQuits) {
    Play("inject_help_close.json");
    RunFramesAllowingPosts(40);
    ASSERT_NE(nullptr, Dialog());
    EXPECT_TRUE(opened.empty()) << "no page opens without the parents' gate";
    EXPECT_TRUE(log.Contains("parents' gate")) << "pressing help says why nothing opened";
    EXPECT_FALSE(eng::Application::isQuitRequested());

    RunFramesAllowingPosts(20);
    EXPECT_TRUE(eng::Application::isQuitRequested()) << "close ends the game";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(0, listener.requestCount());
}

// more_less.json presses the panel's More (frames 10-12), then Less where it has moved to
// (20-22), then Less again where it sits once more (30-32).
TEST_F(CrashDemoTest, ThePanelsButtonsWidenItOnScreenAndTuckItAway) {
    Play("more_less.json");
    RunFramesAllowingPosts(5);
    auto* panel = eng::GameObject::FindObjectOfType<game::DebugMessageReportMenuController>();
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(panel->panelRectTransform);
    const auto right = [&] {
        const eng::Rect r = panel->panelRectTransform->rect();
        return panel->panelRectTransform->anchoredPosition.x + r.x + r.width;
    };
    const float width = panel->panelRectTransform->rect().width;
    const float edge = right();
    using State = game::DebugMessageReportMenuController::ShowState;

    runtime.RunFrames(10);
    EXPECT_EQ(State::ShowMore, panel->state);
    EXPECT_FLOAT_EQ(3.0f * width, panel->panelRectTransform->rect().width);
    EXPECT_FLOAT_EQ(edge, right()) << "wide, it still ends at the screen's right edge";
    runtime.RunFrames(10);
    EXPECT_EQ(State::ShowNormal, panel->state);
    EXPECT_FLOAT_EQ(width, panel->panelRectTransform->rect().width);
    EXPECT_FLOAT_EQ(edge, right());
    runtime.RunFrames(10);
    EXPECT_EQ(State::ShowLess, panel->state);
    EXPECT_FLOAT_EQ(edge + game::DebugMessageReportMenuController::SHOWLESS_TRANSLATION_X, right());
    EXPECT_EQ(nullptr, Dialog()) << "the panel's own buttons raise nothing";
}

// The shipped screen log is off; switched on (a copy made with the switch set, as a scene
// that wants it would), its text keeps the newest lines in view at the bottom of the screen.
TEST_F(CrashDemoTest, TheShippedScreenLogIsOffAndOnShowsItsNewestLines) {
    Play("");
    eng::GameObject* off = eng::InstantiateTemplate("crash/ScreenDebugLog");
    ASSERT_NE(nullptr, off);
    auto* shipped = off->GetComponent<game::ScreenDebugLog>();
    ASSERT_NE(nullptr, shipped);
    EXPECT_FALSE(shipped->enableLogToScreen);
    ASSERT_TRUE(shipped->debugLogCanvas);
    EXPECT_FALSE(shipped->debugLogCanvas->enabled());

    shipped->enableLogToScreen = true;
    auto* on = eng::Instantiate(*off)->GetComponent<game::ScreenDebugLog>();
    ASSERT_TRUE(on->debugLogCanvas && on->debugLogText);
    EXPECT_TRUE(on->debugLogCanvas->enabled());
    for (int i = 1; i <= 40; ++i)
        eng::Log::Debug("line " + std::to_string(i));
    runtime.RunFrame();
    EXPECT_EQ(31u, on->messages.size());
    eng::Text& text = *on->debugLogText;
    const eng::Rect box = text.rectTransform()->rect();
    const std::string shown = text.VisibleText(box.width, box.height);
    EXPECT_NE(std::string::npos, shown.find("Log: line 40\n")) << "the newest line is in view";
    shipped->enableLogToScreen = false;
}

class ShippedBootTest : public testsupport::LevelTest {
  protected:
    eng::LogCapture log;
};

TEST_F(ShippedBootTest, TheManagersCarryTheReporterWithItsDebugModeOff) {
    PlayScene("Boot", __FILE__, "");
    runtime.RunFrames(240);
    auto* handler = eng::GameObject::FindObjectOfType<game::CrashHandler>();
    ASSERT_NE(nullptr, handler) << "the reporter watches every run";
    EXPECT_EQ("Managers", handler->gameObject().name);
    EXPECT_FALSE(handler->debugTestMode);
    EXPECT_FALSE(log.Contains(DEBUG_MODE_REMINDER));
    EXPECT_EQ(nullptr, eng::GameObject::FindObjectOfType<game::DebugMessageReportMenuController>())
        << "no debug panel in a player's game";
    EXPECT_EQ(nullptr, eng::GameObject::FindObjectOfType<game::CrashReportDialogController>());
}

}  // namespace
