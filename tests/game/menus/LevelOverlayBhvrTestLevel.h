#pragma once

// The first level booted headless as the game program boots it for `--level`, with its
// overlay scene up, for the overlay's and the pause menu's tests: taps on UI elements by
// name, keys, the app going to the background, and a recorder in place of the analytics.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/menus/LevelOverlayBhvr.h"
#include "game/menus/PauseMenuController.h"
#include "game/services/IPMAnalytics.h"
#include "game/services/PMAnalyticsLocator.h"
#include "support/FrameInput.h"
#include "support/CatalogueLevelTest.h"

namespace overlaytest {

constexpr const char* LEVEL = "FunMammothIntro";

// Level reports, as "started X" / "not completed X".
class RecordingAnalytics : public game::IPMAnalytics {
  public:
    std::vector<std::string> events;
    void LogLevelStarted(const std::string& level) override { events.push_back("started " + level); }
    void LogLevelCompleted(const std::string& level, bool) override {
        events.push_back("completed " + level);
    }
    void LogLevelNotCompleted(const std::string& level) override {
        events.push_back("not completed " + level);
    }
    void LogLevelRating(const std::string&, int) override {}
    void LogCrossPromoEvent(game::PMAnalyticsEnums::CrossPromoOrigin,
                            game::PMAnalyticsEnums::ParentalGateSteps) override {}
    void LogAppRatingEvent(game::PMAnalyticsEnums::AppRatingOrigin,
                           game::PMAnalyticsEnums::ParentalGateSteps) override {}
    void OnApplicationPause(bool) override {}
    void OnApplicationQuit() override {}
};

class AnalyticsRoot : public eng::Behaviour, public game::IPMAnalyticsProvider {
  public:
    game::IPMAnalytics& Analytics() override { return analytics; }
    RecordingAnalytics analytics;
};

class OverlayLevelTest : public testsupport::CatalogueLevelTest {
  protected:
    ~OverlayLevelTest() override { eng::Time::SetTimeScale(1.0f); }

    // Boots into the level with `replay` (a path, or none) counted from the first frame, and
    // runs until the overlay is up; the analytics then go to the recorder.
    void Boot(const std::string& replay = "") {
        BootLevel(LEVEL, replay);
        navigation = game::ILevelNavigationManager::Instance();
        ASSERT_NE(navigation, nullptr);
        navigation->LevelLoadFailedEvent().Subscribe(
            [this](game::ILevelNavigationManager&, game::LevelLoadFailedEventArgs& args) {
                failedLoads.push_back(args.levelID);
            });
        for (int i = 0; i < 600 && !Overlay(); ++i)
            runtime.RunFrame();
        ASSERT_NE(Overlay(), nullptr) << "the level's overlay never came up";
        runtime.RunFrame();  // its first frame: started
        ASSERT_EQ(ActiveScene(), LEVEL);
        eng::GameObject* root = eng::GameObject::Create("TestAnalytics");
        eng::SceneManager::DontDestroyOnLoad(root);
        analyticsRoot = root->AddComponent<AnalyticsRoot>();
        game::PMAnalyticsLocator::SetProvider(eng::Ref<game::IPMAnalyticsProvider>(analyticsRoot));
    }
    static std::string BesideThisFile(const std::string& relative) {
        return (std::filesystem::path(__FILE__).parent_path() / relative).lexically_normal().string();
    }

    void Frames(int n) { runtime.RunFrames(n); }
    static game::LevelOverlayBhvr* Overlay() {
        return game::LevelOverlayBhvr::FindLevelOverlayInCurrentScene();
    }
    static game::PauseMenuController* Menu() {
        return eng::GameObject::FindObjectOfType<game::PauseMenuController>(true);
    }
    static int Menus() {
        return static_cast<int>(eng::GameObject::FindObjectsOfType<game::PauseMenuController>(true).size());
    }

    // The screen rectangle (pixels, origin bottom-left) of a UI element.
    struct ScreenRect {
        float x0, y0, x1, y1;
        float width() const { return x1 - x0; }
        float height() const { return y1 - y0; }
        eng::Vector2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
        bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    static ScreenRect OnScreen(const eng::GameObject& element) {
        eng::UISystem::UpdateLayout();
        eng::Vector3 corners[4];
        element.GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
        const eng::Camera* camera = eng::Camera::main();
        const eng::Vector3 a = camera->WorldToScreenPoint(corners[0]);
        const eng::Vector3 b = camera->WorldToScreenPoint(corners[2]);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    static eng::GameObject& Named(const std::string& name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        if (!go) throw std::runtime_error("no object named " + name);
        return *go;
    }
    static eng::GameObject& InMenu(const std::string& path) {
        eng::GameObject* go = testsupport::Child(Menu()->gameObject(), path);
        if (!go) throw std::runtime_error("no " + path + " in the pause menu");
        return *go;
    }
    static eng::GameObject& InOverlay(const std::string& path) {
        eng::GameObject* go = testsupport::Child(Overlay()->gameObject(), path);
        if (!go) throw std::runtime_error("no " + path + " in the overlay");
        return *go;
    }

    // A finger down and up again at a screen point over the next frames.
    void Tap(eng::Vector2 at) {
        eng::InputEvent down;
        down.type = eng::InputEvent::Type::PointerDown;
        down.position = at;
        eng::InputSystem::Current().Queue(down);
        runtime.RunFrame();
        eng::InputEvent up = down;
        up.type = eng::InputEvent::Type::PointerUp;
        eng::InputSystem::Current().Queue(up);
        runtime.RunFrame();
    }
    void Tap(const eng::GameObject& element) { Tap(OnScreen(element).centre()); }
    void Back() { testsupport::PressKey(runtime, eng::KeyCode::Escape); }
    // Pause pressed, and the menu's opening played out.
    void OpenPauseMenu() {
        Tap(InOverlay("Buttons/PauseButton"));
        Frames(30);
        ASSERT_NE(Menu(), nullptr);
    }

    game::ILevelNavigationManager* navigation = nullptr;
    AnalyticsRoot* analyticsRoot = nullptr;
    std::vector<std::string> failedLoads;
};

}  // namespace overlaytest
