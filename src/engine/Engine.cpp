/*
 * Brings the engine up under a Runtime: built-in types first, then the subsystems, then the
 * conversion between screen and game positions, and last an optional replay. The results live in
 * the type registry, the runtime and Input, so Engine itself holds no state.
 */
#include "engine/Engine.h"

#include <cstdio>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace eng {

void Engine::RegisterBuiltInTypes() {
    EnsureSceneTypes();
    EnsureRenderTypes();
    EnsureAudioTypes();
    EnsurePhysicsTypes();
    EnsureAnimTypes();
    EnsureUITypes();
}

bool Engine::InstallSystems(Runtime& runtime, const std::string& replayPath) {
    RegisterBuiltInTypes();
    Physics2D::Of(runtime);
    InputSystem& input = InputSystem::Of(runtime);
    AudioSystem::Of(runtime);
    TweenSystem::Of(runtime);
    UISystem::Of(runtime);
    SceneManager::Of(runtime);
    // Pointer positions are screen pixels; the main camera of the moment maps them onto the
    // z = 0 plane where the game lives (one pixel per unit while there is no camera).
    Input::SetScreenMapping(
        [](Vector2 screen) {
            const Camera* camera = Camera::main();
            if (!camera) return screen;
            // A camera at z = -10 gives a depth of 10, the distance that ends on z = 0. The camera
            // is looked up on every call, so a change of main camera needs no new mapping.
            const float depthToGamePlane = -camera->transform().position().z;
            return camera->ScreenToWorldPoint(screen.x, screen.y, depthToGamePlane).xy();
        },
        [](Vector2 world) {
            const Camera* camera = Camera::main();
            return camera ? camera->WorldToScreenPoint(Vector3(world)).xy() : world;
        });
    if (replayPath.empty()) return true;
    // The systems are installed by now and a false result does not undo them. Only ReplayError
    // becomes false; other exceptions pass to the caller.
    try {
        input.Play(Replay::Load(replayPath));
    } catch (const ReplayError& e) {
        std::fprintf(stderr, "icefall: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace eng
