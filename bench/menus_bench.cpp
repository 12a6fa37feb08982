// The cost of a menu's swipe list: one frame of a row of 45 cards gliding to another card
// (the swipe list's own work: positions and scale blends of every card), and a whole frame
// (input, the UI's pointer step over the 45 cards, updates) while a finger drags it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/menus/SwipeBehaviour.h"

namespace {

constexpr int kCards = 45;

struct Row {
    Row() {
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
        input = &eng::InputSystem::Of(runtime);
        eng::UISystem::Of(runtime);
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0.0f, 0.0f, -10.0f};
        cam->AddComponent<eng::Camera>();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
        auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
        scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280.0f, 720.0f};
        scaler->matchWidthOrHeight = 1.0f;
        eng::GameObject* rowGo = eng::GameObject::Create("Row");
        rowGo->transform().SetParent(&canvas->transform(), false);
        rowGo->AddComponent<eng::RectTransform>();
        list = rowGo->AddComponent<game::SwipeBehaviour>();
        list->nbObjectsToDisplay = 3;
        list->scaleObjectSelected = {1.1f, 1.1f, 1.0f};
        for (int i = 0; i < kCards; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Card" + std::to_string(i));
            go->transform().SetParent(&rowGo->transform(), false);
            auto* rt = go->AddComponent<eng::RectTransform>();
            rt->anchoredPosition = {330.0f * static_cast<float>(i), 0.0f};
            rt->sizeDelta = {280.0f, 336.0f};
            go->AddComponent<eng::Image>();
            list->objectsToSwipe.emplace_back(go->AddComponent<game::SwipeElementBehaviour>());
        }
        runtime.RunFrame();
    }
    eng::Runtime runtime;
    eng::InputSystem* input = nullptr;
    game::SwipeBehaviour* list = nullptr;
};

// The list's Update alone, mid-glide: the glide is restarted whenever it settles.
void BM_GlideFrame(benchmark::State& state) {
    Row row;
    int to = 20;
    for (auto _ : state) {
        if (row.list->state == game::SwipeBehaviour::SwipeState::Idle) {
            to = to == 20 ? 5 : 20;
            row.list->ScrollTo(to, 0.25f, false);
        }
        row.list->Update();
    }
}
BENCHMARK(BM_GlideFrame);

// A whole frame while a finger drags the row back and forth.
void BM_FrameWhileDragging(benchmark::State& state) {
    Row row;
    row.list->SetIdxObjectSelected(20);
    eng::InputEvent e;
    e.source = eng::InputEvent::Source::Touch;
    e.type = eng::InputEvent::Type::PointerDown;
    e.position = {640.0f, 360.0f};
    row.input->Queue(e);
    row.runtime.RunFrame();
    float dx = 30.0f;
    int frame = 0;
    int dragging = 0;
    for (auto _ : state) {
        if (++frame % 8 == 0) dx = -dx;
        e.type = eng::InputEvent::Type::PointerMove;
        e.position.x += dx;
        row.input->Queue(e);
        row.runtime.RunFrame();
        dragging += row.list->state == game::SwipeBehaviour::SwipeState::Moving ? 1 : 0;
    }
    // Every frame but the first few should have dragged: a bench of an idle row measures nothing.
    state.counters["dragging"] = benchmark::Counter(dragging, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWhileDragging);

}  // namespace
