#include "EngineWiring.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UISystem.h"

bool InstallPhysicsAndInput(eng::Runtime& runtime, const std::string& replayPath) {
    eng::Physics2D::Of(runtime);
    eng::InputSystem& input = eng::InputSystem::Of(runtime);
    eng::UISystem::Of(runtime);
    if (replayPath.empty()) return true;
    try {
        input.Play(eng::Replay::Load(replayPath));
    } catch (const eng::ReplayError& e) {
        std::fprintf(stderr, "icefall: %s\n", e.what());
        return false;
    }
    return true;
}
