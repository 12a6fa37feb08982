// An animation file (assets/animations/**.json): an animator controller or a clip, read by
// AnimatorController::Load and AnimationClip::Load, then played for a second of headless
// frames on an object whose children carry the names the shipped clips animate.
#include "FuzzHarness.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ReadContext.h"
#include "engine/scene/Resources.h"

namespace {

constexpr int FRAMES = 60;
constexpr const char* INPUT = "animations/fuzz/Input";

// The animated object: an Animator (or an Animation) on a sprite with children Body,
// Body/Head and Puff, each drawn.
std::string SceneWith(const std::string& component) {
    const std::string sprite = R"({ "type": "SpriteRenderer", "sprite": "sprites/demo/ball" })";
    return R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
      "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
    { "name": "Animated", "components": [ )" +
           sprite + ", " + component + R"( ],
      "children": [
        { "name": "Body", "components": [ )" +
           sprite + R"( ],
          "children": [ { "name": "Head", "components": [ )" +
           sprite + R"( ] } ] },
        { "name": "Puff", "components": [ )" +
           sprite + R"( ] } ] }
  ]
})";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::ScratchAssets::Write(
        "scenes/FuzzAnimator.json",
        SceneWith(R"({ "type": "Animator", "controller": ")" + std::string(INPUT) + "\" }"));
    fuzz::ScratchAssets::Write("scenes/FuzzAnimation.json", SceneWith(R"({ "type": "Animation", "clip": ")" +
                                                                      std::string(INPUT) + "\" }"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchAssets::Write(std::string(INPUT) + ".json", data, size);
    // Both are cached by path: this path holds a new file every time.
    eng::AnimatorController::ClearCache();
    eng::AnimationClip::ClearCache();
    using Documented = fuzz::Accept<eng::SceneLoadError, eng::AssetNotFoundError>;
    // A file is a controller or a clip; whichever it reads as is played. The scenes around it
    // are good, so once the file has loaded their loads must not fail.
    if (Documented::Run([] { eng::AnimatorController::Load(INPUT); }))
        fuzz::Accept<>::Run([] { fuzz::PlayScene("FuzzAnimator", FRAMES); });
    if (Documented::Run([] { eng::AnimationClip::Load(INPUT); }))
        fuzz::Accept<>::Run([] { fuzz::PlayScene("FuzzAnimation", FRAMES); });
    return 0;
}
