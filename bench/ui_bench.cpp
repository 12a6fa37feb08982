// The cost of a busy menu: 60 buttons, each an image with a label and an icon (180
// graphics on one canvas). LayoutAndHitTest is the UI's per-frame pointer step (lay out
// every rectangle, find the topmost target under the pointer); DrawList adds emitting the
// canvas's triangles and sorting them, as the render step does before SDL draws.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

eng::RectTransform* Element(const std::string& name, eng::Transform& parent, eng::Vector2 at,
                            eng::Vector2 size) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return rt;
}

// A runtime with the main camera and an empty screen-space canvas at the menu's size.
struct CanvasScene {
    CanvasScene() {
        eng::Screen::SetSize(kWidth, kHeight);
        runtime.UseVirtualClock();
        ui = &eng::UISystem::Of(runtime);
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera = cam->AddComponent<eng::Camera>();
        root = eng::GameObject::Create("Canvas");
        root->AddComponent<eng::RectTransform>();
        root->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
    }
    eng::Runtime runtime;
    eng::UISystem* ui = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* root = nullptr;
};

struct Menu : CanvasScene {
    Menu() {
        auto* scaler = root->AddComponent<eng::CanvasScaler>();
        scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280, 720};
        for (int i = 0; i < 60; ++i) {
            const eng::Vector2 at{-550.0f + 110.0f * static_cast<float>(i % 11),
                                  -300.0f + 110.0f * static_cast<float>(i / 11)};
            eng::RectTransform* b = Element("Level" + std::to_string(i), root->transform(), at, {100, 100});
            b->gameObject().AddComponent<eng::Image>()->color = {0.3f, 0.7f, 0.9f, 1.0f};
            b->gameObject().AddComponent<eng::Button>();
            auto* icon =
                Element("Lock", b->transform(), {0, 20}, {40, 40})->gameObject().AddComponent<eng::Image>();
            icon->raycastTarget = false;
            auto* label =
                Element("Number", b->transform(), {0, -25}, {90, 40})->gameObject().AddComponent<eng::Text>();
            label->text = std::to_string(i + 1);
            label->fontSize = 32;
            label->alignment = eng::TextAnchor::MiddleCenter;
        }
        runtime.RunFrames(1);
    }
};

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    Menu menu;
    float x = 0.0f;
    for (auto _ : state) {
        x = x >= kWidth ? 0.0f : x + 37.0f;
        menu.ui->HandlePointer({x, 0.5f * kHeight}, eng::PointerPhase::Hover);
        benchmark::DoNotOptimize(menu.ui->pointerOverUI());
    }
}
BENCHMARK(BM_UiLayoutAndHitTest);

void BM_UiDrawList(benchmark::State& state) {
    Menu menu;
    eng::DrawList list;
    for (auto _ : state) {
        eng::RenderSystem::BuildDrawList(*menu.camera, kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.triangleCount());
    }
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_UiDrawList);

// One element carrying `state.range(0)` Image components (a stack of layered pictures on
// one object): the UI's pointer step and the canvas's draw list must grow linearly with it.
struct StackedImages : CanvasScene {
    explicit StackedImages(int images) {
        eng::GameObject* stack = eng::GameObject::Create("Stack");
        stack->transform().SetParent(&root->transform(), false);
        // The images come first and the rectangle last, as a scene file may list them.
        for (int i = 0; i < images; ++i)
            stack->AddComponent<eng::Image>()->color = {0.3f, 0.7f, 0.9f, 0.5f};
        stack->AddComponent<eng::RectTransform>()->sizeDelta = {400, 300};
        runtime.RunFrames(1);
    }
};

void BM_UiImagesOnOneObject(benchmark::State& state) {
    StackedImages stack(static_cast<int>(state.range(0)));
    eng::DrawList list;
    for (auto _ : state) {
        stack.ui->HandlePointer({0.5f * kWidth, 0.5f * kHeight}, eng::PointerPhase::Hover);
        eng::RenderSystem::BuildDrawList(*stack.camera, kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.triangleCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UiImagesOnOneObject)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
