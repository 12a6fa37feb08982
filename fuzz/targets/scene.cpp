// A scene file (assets/scenes/*.json) loaded by name through the scene manager, with every
// engine and game component type registered, then played for a few headless frames so the
// physics, the renderer and the components' own start-up see what was read.
#include "FuzzHarness.h"
#include "engine/core/ReadContext.h"
#include "engine/scene/Resources.h"
#include "game/common/DataError.h"

namespace {
constexpr int FRAMES = 10;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchAssets::Write("scenes/FuzzInput.json", data, size);
    fuzz::Accept<eng::SceneLoadError, eng::AssetNotFoundError, game::DataError>::Run(
        [] { fuzz::PlayScene("FuzzInput", FRAMES); });
    return 0;
}
