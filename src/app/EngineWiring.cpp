#include "EngineWiring.h"

#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

bool InstallEngineSystems(eng::Runtime& runtime, const std::string& replayPath) {
    eng::Physics2D::Of(runtime);
    eng::InputSystem& input = eng::InputSystem::Of(runtime);
    eng::AudioSystem::Get();
    eng::TweenSystem::Get();
    eng::UISystem::Of(runtime);
    // Pointer positions are screen pixels; the main camera of the moment maps them onto the
    // z = 0 plane where the game lives (one pixel per unit while there is no camera).
    eng::Input::SetScreenMapping(
        [](eng::Vector2 screen) {
            const eng::Camera* camera = eng::Camera::main();
            if (!camera) return screen;
            const float depthToGamePlane = -camera->transform().position().z;
            return camera->ScreenToWorldPoint(screen.x, screen.y, depthToGamePlane).xy();
        },
        [](eng::Vector2 world) {
            const eng::Camera* camera = eng::Camera::main();
            return camera ? camera->WorldToScreenPoint(eng::Vector3(world)).xy() : world;
        });
    if (replayPath.empty()) return true;
    try {
        input.Play(eng::Replay::Load(replayPath));
    } catch (const eng::ReplayError& e) {
        std::fprintf(stderr, "icefall: %s\n", e.what());
        return false;
    }
    return true;
}
