#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace uitest {

// A runtime on the virtual clock, a 1280 x 720 screen, a main camera at (0, 0, -10) and
// one screen-space canvas at one canvas unit per pixel, centred: canvas (0, 0) is the
// screen's centre, screen (x, y) is canvas (x - 640, y - 360).
class UiFixture : public ::testing::Test {
  protected:
    static constexpr int W = 1280;
    static constexpr int H = 720;

    UiFixture() {
        eng::EnsureUITypes();
        eng::Screen::SetSize(W, H);
        runtime_ = std::make_unique<eng::Runtime>();
        runtime_->UseVirtualClock();
        ui_ = &eng::UISystem::Of(*runtime_);
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera_ = cam->AddComponent<eng::Camera>();
        canvas_ = MakeCanvas("Canvas");
    }
    ~UiFixture() override {
        runtime_.reset();
        eng::Screen::SetSize(1280, 720);
    }

    eng::Canvas* MakeCanvas(const std::string& name, int order = 0) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->AddComponent<eng::RectTransform>();
        auto* canvas = go->AddComponent<eng::Canvas>();
        canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
        canvas->planeDistance = 10.0f;
        canvas->sortingOrder = order;
        return canvas;
    }

    // A rectangle element under `parent`, centred at canvas point `at`, `size` big.
    eng::RectTransform* Element(const std::string& name, eng::Component& parent, eng::Vector2 at,
                                eng::Vector2 size) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform().SetParent(&parent.transform(), false);
        auto* rt = go->AddComponent<eng::RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return rt;
    }

    eng::Image* ImageAt(const std::string& name, eng::Component& parent, eng::Vector2 at, eng::Vector2 size) {
        return Element(name, parent, at, size)->gameObject().AddComponent<eng::Image>();
    }

    // A button with an image and a click counter.
    eng::Button* ButtonAt(const std::string& name, eng::Component& parent, eng::Vector2 at, eng::Vector2 size,
                          int& clicks) {
        eng::Image* image = ImageAt(name, parent, at, size);
        auto* button = image->gameObject().AddComponent<eng::Button>();
        button->AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Screen pixels of a canvas point (the fixture canvas at scale 1).
    static eng::Vector2 Screen(eng::Vector2 canvasPoint) {
        return {canvasPoint.x + W / 2.0f, canvasPoint.y + H / 2.0f};
    }

    void Tap(eng::Vector2 screen) {
        ui_->HandlePointer(screen, eng::PointerPhase::Pressed);
        ui_->HandlePointer(screen, eng::PointerPhase::Released);
    }

    // Lays out and hit-tests as a frame would, without running one.
    void Layout() { eng::UISystem::UpdateLayout(); }

    std::unique_ptr<eng::Runtime> runtime_;
    eng::UISystem* ui_ = nullptr;
    eng::Camera* camera_ = nullptr;
    eng::Canvas* canvas_ = nullptr;
};

}  // namespace uitest
