// An SVG image (assets/sprites/**.svg) as the game loads one: as a sprite (rasterised at the
// sizes it takes on screen) and as a material's texture (rasterised once at a set height).
#include <stdexcept>

#include "FuzzHarness.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace {
constexpr const char* INPUT = "sprites/fuzz/input.svg";
// Screen heights a sprite is drawn at: a dot, a block, the whole screen.
constexpr float SCREEN_HEIGHTS[] = {4.0f, 96.0f, 720.0f};
constexpr int TEXTURE_HEIGHT = 64;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchAssets::Write(INPUT, data, size);
    // Sprites and textures are cached by path: this path holds a new file every time.
    eng::Sprite::ClearCache();
    eng::Texture::ClearCache();
    // Both loaders document std::runtime_error naming the file for an image they cannot read.
    fuzz::Accept<std::runtime_error>::Run([] {
        auto sprite = eng::Sprite::Load(INPUT);
        for (float height : SCREEN_HEIGHTS)
            (void)sprite->TextureFor(height);
    });
    fuzz::Accept<std::runtime_error>::Run(
        [] { (void)eng::Texture::Load(fuzz::ScratchAssets::Root() / INPUT, TEXTURE_HEIGHT); });
    eng::Sprite::ClearCache();
    eng::Texture::ClearCache();
    return 0;
}
