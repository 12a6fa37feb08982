// A material file (assets/materials/**.json) read by Material::Load, then drawn on a mesh and
// a line for a couple of headless frames, so the renderer sees its texture, colour and
// texture scale and offset.
#include "engine/render/Material.h"
#include "FuzzHarness.h"
#include "engine/core/ReadContext.h"
#include "engine/scene/Resources.h"

namespace {

constexpr int FRAMES = 2;

constexpr const char* SCENE = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
      "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
    { "name": "Quad",
      "components": [
        { "type": "MeshFilter",
          "mesh": { "vertices": [[-2, -2], [2, -2], [2, 2], [-2, 2]], "triangles": [0, 1, 2, 0, 2, 3],
                    "uv": [[0, 0], [1, 0], [1, 1], [0, 1]] } },
        { "type": "MeshRenderer", "materials": ["materials/fuzz/Input"] } ] },
    { "name": "Line",
      "components": [
        { "type": "LineRenderer", "positions": [[-3, -1], [3, 1]], "startWidth": 0.5, "endWidth": 0.5,
          "materials": ["materials/fuzz/Input"] } ] }
  ]
})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::ScratchAssets::Write("scenes/FuzzMaterial.json", SCENE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchAssets::Write("materials/fuzz/Input.json", data, size);
    // Materials (and their textures) are cached by path: this path holds a new file every time.
    eng::Material::ClearCache();
    if (!fuzz::Accept<eng::SceneLoadError, eng::AssetNotFoundError>::Run(
            [] { eng::Material::Load("materials/fuzz/Input"); }))
        return 0;
    // The material loaded: the scene around it is good, so its load must not fail.
    fuzz::Accept<>::Run([] { fuzz::PlayScene("FuzzMaterial", FRAMES); });
    return 0;
}
