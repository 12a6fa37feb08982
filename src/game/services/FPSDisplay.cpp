/*
 * Smooths the frame time in Update and writes it out as text in LateUpdate. The canvas and its two
 * texts are built together on the first activated LateUpdate, and from then on hidden or shown
 * rather than rebuilt. Sizes and positions are set anew in each activated frame, so they follow a
 * change of screen size. While deactivated, the smoothed time stands still.
 */
#include "game/services/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

ICEFALL_REFLECT(FPSDisplay, eng::Behaviour) {
    type.Field("activated", &FPSDisplay::activated);
}

namespace {

const eng::Color OVERLAY_TEXT_COLOR{0.0f, 0.0f, 0.5f, 1.0f};

}  // namespace

std::string FPSDisplay::FrameTimeText(float deltaTime) {
    // A zero, negative or non-finite time reads as "0.0 ms (0 fps)", which keeps the division
    // below from running on zero.
    const double seconds = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0;
    const double fps = seconds > 0.0 ? 1.0 / seconds : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", seconds * 1000.0, fps);
    return text;
}

std::string FPSDisplay::PixelSizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

void FPSDisplay::Update() {
    if (!activated) return;
    // Moves a tenth of the way to the latest frame's time: from 0, steady frames of 0.020 s give
    // 0.002, then 0.0038, so the readout needs some frames to settle.
    deltaTime += (eng::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::LateUpdate() {
    if (!activated) {
        if (canvas_) canvas_->SetEnabled(false);
        return;
    }
    if (!canvas_) MakeOverlay();
    canvas_->SetEnabled(true);

    // Two percent of the screen's height in whole pixels: 720 gives 14, so the second line sits at
    // y = -14.
    const int lineHeight = eng::Screen::height() * 2 / 100;
    const float width = static_cast<float>(eng::Screen::width());
    auto place = [&](eng::Text& text, int line) {
        text.fontSize = lineHeight;
        if (auto* rect = text.gameObject().GetComponent<eng::RectTransform>()) {
            rect->anchoredPosition = {0.0f, -static_cast<float>(line * lineHeight)};
            rect->sizeDelta = {width, static_cast<float>(lineHeight)};
        }
    };
    place(*frameTimeText_, 0);
    frameTimeText_->text = FrameTimeText(deltaTime);

    const eng::Camera* camera = eng::Camera::main();
    const bool rendering = camera && camera->isActiveAndEnabled();
    pixelSizeText_->gameObject().SetActive(rendering);
    if (rendering) {
        place(*pixelSizeText_, 1);
        pixelSizeText_->text = PixelSizeText(camera->pixelWidth(), camera->pixelHeight());
    }
}

void FPSDisplay::OnDestroy() {
    if (canvas_) eng::Object::Destroy(&canvas_->gameObject());
}

void FPSDisplay::MakeOverlay() {
    eng::GameObject* root = eng::GameObject::Create("FPSDisplayCanvas");
    root->transform().SetParent(&transform(), false);
    root->AddComponent<eng::RectTransform>();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = OVERLAY_SORTING_ORDER;
    canvas_ = canvas;
    frameTimeText_ = MakeText("FPSText");
    pixelSizeText_ = MakeText("PixelSizeText");
}

eng::Text* FPSDisplay::MakeText(const char* name) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetParent(&canvas_->transform(), false);
    auto* rect = go->AddComponent<eng::RectTransform>();
    // Anchors and pivot share the upper-left corner, so LateUpdate's negative offsets count down
    // from the top.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.0f, 1.0f};
    auto* text = go->AddComponent<eng::Text>();
    text->color = OVERLAY_TEXT_COLOR;
    text->alignment = eng::TextAnchor::UpperLeft;
    text->raycastTarget = false;
    return text;
}

}  // namespace game
