// The cost of a menu's swipe list: one frame of a row of 45 cards gliding to another card
// (the swipe list's own work: positions and scale blends of every card), and a whole frame
// (input, the UI's pointer step over the 45 cards, updates) while a finger drags it.
//
// The menus themselves, on a catalogue of one world of three concepts of 15 levels each:
//   BM_WorldTapToLevelSelection/cold|warm  from a tap on the selected world card of the main
//       menu to the level selection's first drawn frame (the scene load, the 45 buttons made
//       from their template, their states, and the draw at 1280 x 720); cold clears the image
//       caches first, so the SVG art is decoded again as on a first visit.
//   BM_LevelPagesGlide/update|drawn  one frame of the three pages gliding from one page to
//       another: the frame's updates alone (the CPU the glide costs), and with the draw.
// Build the release preset to measure.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SwipeBehaviour.h"
#include "game/progress/MainMenuNavigation.h"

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

// The shipped assets with Xml/packages.xml replaced by one world of 3 x 15 levels: links to
// every shipped folder but Xml, whose other files are linked one by one.
class FortyFiveLevels {
  public:
    FortyFiveLevels() : shipped_(eng::Resources::AssetRoot()) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("icefall_menus_bench_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Xml");
        for (const auto& entry : fs::directory_iterator(shipped_)) {
            if (entry.path().filename() != "Xml")
                fs::create_symlink(entry.path(), root_ / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(shipped_ / "Xml")) {
            if (entry.path().filename() != "packages.xml")
                fs::create_symlink(entry.path(), root_ / "Xml" / entry.path().filename());
        }
        std::string xml = "<Packages><Package ID=\"Bench\" title=\"PACKAGE_1_TITLE\">";
        const char* concepts[] = {"SplitGroups", "EqualShares", "SymbolicRepresentation"};
        for (int c = 0; c < 3; ++c) {
            xml +=
                std::string("<Concept ID=\"") + concepts[c] + "\"><World ID=\"W" + std::to_string(c) + "\">";
            for (int i = 0; i < 15; ++i)
                xml += "<Level ID=\"Bench" + std::to_string(c * 15 + i) + "\" />";
            xml += "</World></Concept>";
        }
        std::ofstream(root_ / "Xml" / "packages.xml") << xml << "</Package></Packages>";
        eng::Resources::SetAssetRoot(root_);
        // The services read and write the saved game: a folder of the bench's own, never the
        // player's.
        fs::create_directories(root_ / "data");
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    }
    ~FortyFiveLevels() {
        eng::Resources::SetAssetRoot(shipped_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    std::filesystem::path shipped_;
    std::filesystem::path root_;
};

// Runs `action` once, from inside the next frame, as a button's click does.
class ActInUpdate : public eng::Behaviour {
  public:
    std::function<void()> action;
    void Update() override {
        if (auto run = std::move(action)) {
            action = nullptr;
            run();
        }
    }
};

struct Menus {
    explicit Menus(bool drawn = true) {
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
        if (!eng::Engine::InstallSystems(runtime, ""))
            throw std::runtime_error("the engine's systems did not start");
        if (drawn) render = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
    }
    void Open(const char* scene) {
        game::MainMenuNavigation::Clear();
        eng::SceneManager::LoadScene(scene);
        runtime.RunFrame();
    }
    void Tap(std::function<void()> action) {
        eng::GameObject::Create("Tap")->AddComponent<ActInUpdate>()->action = std::move(action);
    }
    FortyFiveLevels assets;
    eng::Runtime runtime;
    eng::RenderSystem* render = nullptr;
};

void BM_WorldTapToLevelSelection(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Menus menus;
    std::size_t buttons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        menus.Open("MainMenu");
        if (cold) {
            eng::Sprite::ClearCache();
            eng::Material::ClearCache();
        }
        game::MainMenu* menu = eng::GameObject::FindObjectOfType<game::MainMenu>();
        auto* card = menu->worldSelectionScrollList->objectsToSwipe.at(0).get();
        menus.Tap([card] { card->OnClick(); });
        state.ResumeTiming();
        menus.runtime.RunFrame();  // the tap; the level selection loads at the frame's end
        menus.runtime.RunFrame();  // its first frame, drawn
        state.PauseTiming();
        auto* levels = eng::GameObject::FindObjectOfType<game::LevelSelectMenu>();
        buttons = 0;
        for (const auto& page : levels->levelSelectionScrollList->levelSelectElement)
            buttons += page && page->gameObject().activeSelf() ? page->levelButtonsActive.size() : 0;
        state.ResumeTiming();
    }
    state.counters["buttons"] = static_cast<double>(buttons);
}
BENCHMARK(BM_WorldTapToLevelSelection)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LevelPagesGlide(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    Menus menus(drawn);
    game::LevelSelectMenu::packageID = "Bench";
    menus.Open("LevelSelectMenu");
    menus.runtime.RunFrame();
    auto* list = eng::GameObject::FindObjectOfType<game::LevelSelectMenu>()->levelSelectionScrollList.get();
    int to = 2;
    int gliding = 0;
    for (auto _ : state) {
        if (list->state == game::SwipeBehaviour::SwipeState::Idle) {
            to = to == 2 ? 0 : 2;
            list->ScrollTo(to, 0.25f, false);
        }
        menus.runtime.RunFrame();
        gliding += list->state == game::SwipeBehaviour::SwipeState::Decelerating ? 1 : 0;
    }
    state.counters["gliding"] = benchmark::Counter(gliding, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelPagesGlide)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
