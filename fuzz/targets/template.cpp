// A template file (assets/templates/**.json) instantiated by a scene object that names it,
// overridden by nothing, then played for a few headless frames.
#include "FuzzHarness.h"
#include "engine/core/ReadContext.h"
#include "engine/scene/Resources.h"
#include "game/common/DataError.h"

namespace {

constexpr int FRAMES = 10;

constexpr const char* SCENE = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
      "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
    { "name": "Instance", "template": "fuzz/Input" }
  ]
})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::ScratchAssets::Write("scenes/FuzzTemplate.json", SCENE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchAssets::Write("templates/fuzz/Input.json", data, size);
    // Templates are parsed once per path and cached: this path holds a new file every time.
    eng::Resources::ClearCache();
    fuzz::Accept<eng::SceneLoadError, eng::AssetNotFoundError, game::DataError>::Run(
        [] { fuzz::PlayScene("FuzzTemplate", FRAMES); });
    return 0;
}
