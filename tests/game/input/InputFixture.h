#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/input/InputManager.h"
#include "game/input/MouseInputManager.h"
#include "game/input/MouseSlicingInput.h"
#include "game/input/PMMainServices.h"
#include "game/shapes/VertShape.h"

namespace inputtest {

using eng::Vector2;
using State = game::MouseSlicingInput::SlicingState;

// Owns one slicing input and updates it once a frame, the way a block or a bubble does.
class SlicingDriver : public eng::Behaviour {
  public:
    std::unique_ptr<game::ISlicingInput> input;
    std::vector<State> seen;  // state after each update

    game::MouseSlicingInput& mouse() const { return dynamic_cast<game::MouseSlicingInput&>(*input); }
    void Update() override {
        if (!input) return;
        input->Update();
        seen.push_back(mouse().State());
    }
    void OnDestroy() override {
        if (input) input->Dispose();
    }
};

// A headless runtime with physics, a 1280 x 720 screen, a main camera at (0, 0, -10) that
// sees 10 world units from bottom to top (72 pixels a unit on the z = 0 plane) and, unless
// a test asks otherwise, the scene's input manager. Pointer events are given in world
// units and go through the engine's input system as screen pixels.
class InputFixture : public ::testing::Test {
  protected:
    explicit InputFixture(bool withManager = true) {
        eng::Log::SetEcho(false);
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
        system = &eng::InputSystem::Of(runtime);
        eng::Physics2D::Of(runtime);
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera = cam->AddComponent<eng::Camera>();
        camera->fieldOfView = 2.0f * std::atan(0.5f) * 180.0f / 3.14159265358979f;
        // The pointer-over-collider callbacks find colliders through this mapping.
        eng::Input::SetScreenMapping(
            [this](Vector2 s) { return camera->ScreenToWorldPoint(s.x, s.y, 10.0f).xy(); },
            [this](Vector2 w) { return camera->WorldToScreenPoint(eng::Vector3(w)).xy(); });
        if (withManager)
            manager = eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    }
    ~InputFixture() override { eng::Log::SetEcho(true); }

    void Queue(eng::InputEvent::Type type, Vector2 world, int button = 0,
               eng::InputEvent::Source source = eng::InputEvent::Source::Touch) {
        eng::InputEvent e;
        e.type = type;
        e.source = source;
        e.button = button;
        e.position = camera->WorldToScreenPoint(eng::Vector3(world)).xy();
        system->Queue(e);
    }
    // Each call queues one event and runs the frame that sees it.
    void Press(Vector2 world) { Step(eng::InputEvent::Type::PointerDown, world); }
    void Move(Vector2 world) { Step(eng::InputEvent::Type::PointerMove, world); }
    void Release(Vector2 world) { Step(eng::InputEvent::Type::PointerUp, world); }
    void Step(eng::InputEvent::Type type, Vector2 world) {
        Queue(type, world);
        runtime.RunFrame();
    }
    void Key(eng::KeyCode key) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::KeyDown;
        e.key = key;
        system->Queue(e);
        e.type = eng::InputEvent::Type::KeyUp;
        system->Queue(e);
    }

    // A block at `position` (world), turned by `degrees` and scaled by `scale`, with a
    // 2 x 2 square shape around its origin in its own frame.
    SlicingDriver* AddBlock(const std::string& name, Vector2 position, float degrees = 0.0f,
                            float scale = 1.0f) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform().localPosition = {position.x, position.y, 0.0f};
        go->transform().localRotation = degrees;
        go->transform().localScale = {scale, scale, 1.0f};
        shapes.push_back(
            std::make_unique<game::VertShape>(std::vector<Vector2>{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}));
        auto* driver = go->AddComponent<SlicingDriver>();
        driver->input = game::PMMainServices::SlicingInputFactory().Create(
            go, game::SlicingInputOwnerType::VertShape, shapes.back().get());
        return driver;
    }

    eng::LogCapture log;
    // Shapes outlive the runtime's objects (declared first, destroyed last).
    std::vector<std::unique_ptr<game::VertShape>> shapes;
    eng::Runtime runtime;
    eng::InputSystem* system = nullptr;
    eng::Camera* camera = nullptr;
    game::MouseInputManager* manager = nullptr;
};

}  // namespace inputtest
