#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "game/fractions/FractionRender.h"
#include "game/slicing/render/PresliceLineRenderer.h"
#include "game/slicing/render/SlicingLineRenderer.h"
#include "game/slicing/render/SlicingRenderFixture.h"

namespace slicingrendertest {
namespace {

constexpr int W = 1280;
constexpr int H = 720;

// The gallery's lines in their blocks' frames, as the scene file draws them.
const eng::Vector2 PARTIAL_START{-2.0f, 0.9f}, PARTIAL_END{0.6f, -0.4f};
const eng::Vector2 FULL_START{-2.0f, -1.2f}, FULL_END{2.0f, 1.0f};
const std::vector<game::SerializableLine> GUIDES = {{{-2.0f, -2.0f}, {2.0f, 2.0f}},
                                                    {{0.0f, 2.0f}, {0.0f, -2.0f}}};

// The slice-line gallery at 720p: first as the scene file authors it, then after the
// game's renderers have taken over the authored children and drawn the same lines.
class SliceLineGallery : public ::testing::Test {
  protected:
    SliceLineGallery() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        runtime.UseVirtualClock();
        eng::Physics2D::Of(runtime);
        eng::TweenSystem::Of(runtime);
        renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
        eng::SceneManager::LoadScene("SliceLineGallery");
        runtime.RunFrames(2);
    }
    ~SliceLineGallery() override { eng::Screen::SetSize(1280, 720); }

    std::vector<unsigned char> Frame() {
        renderer->DrawFrame();
        SDL_Surface* s = renderer->ReadPixels();
        std::vector<unsigned char> bytes(static_cast<const unsigned char*>(s->pixels),
                                         static_cast<const unsigned char*>(s->pixels) + s->pitch * s->h);
        pitch = s->pitch;
        SDL_FreeSurface(s);
        return bytes;
    }
    // #RRGGBB of the pixel showing a point in `block`'s frame.
    unsigned RgbAt(const std::vector<unsigned char>& frame, const eng::GameObject& block,
                   eng::Vector2 local) const {
        const eng::Vector3 world = block.transform().TransformPoint({local.x, local.y, 0.0f});
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = H - 1 - static_cast<int>(s.y);
        const unsigned char* p = frame.data() + y * pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    static bool Near(unsigned c, unsigned want, int tolerance) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(static_cast<int>((c >> shift) & 255) - static_cast<int>((want >> shift) & 255)) >
                tolerance)
                return false;
        }
        return true;
    }

    eng::Runtime runtime;
    eng::RenderSystem* renderer = nullptr;
    int pitch = 0;
};

TEST_F(SliceLineGallery, TheRenderersAdoptTheAuthoredChildrenAndDrawWhatTheSceneShows) {
    const std::vector<unsigned char> authored = Frame();

    eng::GameObject* partialBlock = eng::GameObject::Find("PartialLineBlock");
    eng::GameObject* fullBlock = eng::GameObject::Find("FullLineBlock");
    eng::GameObject* guidedBlock = eng::GameObject::Find("LineBoundBlock");
    ASSERT_TRUE(partialBlock && fullBlock && guidedBlock);
    const std::size_t partialChildren = partialBlock->transform().childCount();
    const std::size_t fullChildren = fullBlock->transform().childCount();

    game::SlicingLineRenderer partial, full;
    partial.Init(partialBlock, LINE, START, END);
    full.Init(fullBlock, LINE, START, END);
    partial.DrawSlicingLine(PARTIAL_START, PARTIAL_END, game::SlicingLineType::Partial);
    full.DrawSlicingLine(FULL_START, FULL_END, game::SlicingLineType::Full);
    eng::GameObject* graphics = &guidedBlock->transform().Find("Graphics")->gameObject();
    game::PresliceLineRenderer guides;
    guides.Init(&GUIDES, PRESLICE);
    guides.ReGenerate(graphics);

    EXPECT_EQ(partialBlock->transform().childCount(), partialChildren);
    EXPECT_EQ(fullBlock->transform().childCount(), fullChildren);
    EXPECT_EQ(partial.sliceLineObject()->transform().parent(), &partialBlock->transform());
    EXPECT_EQ(guides.preSlicingLineRenderers().size(), 2u);

    const std::vector<unsigned char> drawn = Frame();
    renderer->SaveScreenshot("slice_line_gallery.png");  // for a person to look at
    // The game's lines break around each block's fraction, which the authored children do
    // not know of: the two pictures agree everywhere else.
    std::vector<std::array<int, 4>> fractions;
    for (eng::GameObject* block : {partialBlock, fullBlock, guidedBlock}) {
        const auto* display = block->GetComponentInChildren<game::FractionRender>();
        ASSERT_NE(display, nullptr);
        const eng::Bounds b = display->CurrentBounds();
        const eng::Vector3 lo = eng::Camera::main()->WorldToScreenPoint(display->transform().TransformPoint(b.min()));
        const eng::Vector3 hi = eng::Camera::main()->WorldToScreenPoint(display->transform().TransformPoint(b.max()));
        // Grown by what a break may change: the clearance, the line's width across a slanted
        // cut, and the texture's dot or dash cut at the break (rasterised from there on).
        constexpr int GROWN = 24;
        fractions.push_back({static_cast<int>(lo.x) - GROWN, H - 1 - static_cast<int>(hi.y) - GROWN,
                             static_cast<int>(hi.x) + GROWN, H - 1 - static_cast<int>(lo.y) + GROWN});
    }
    int differing = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            bool inFraction = false;
            for (const auto& f : fractions)
                inFraction = inFraction || (x >= f[0] && x <= f[2] && y >= f[1] && y <= f[3]);
            if (inFraction) continue;
            const std::size_t at = static_cast<std::size_t>(y * pitch + x * 4);
            if (drawn[at] != authored[at] || drawn[at + 1] != authored[at + 1] || drawn[at + 2] != authored[at + 2])
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "the gallery no longer shows what the game draws (see slice_line_gallery.png)";

    // The looks a child must tell apart: a dark dashed partial line, a white full line with
    // a blue-hearted end marker, and white-and-dark dots along a guide.
    EXPECT_TRUE(Near(RgbAt(drawn, *partialBlock, PARTIAL_START + (PARTIAL_END - PARTIAL_START) * 0.12f),
                     0x000000, 40));
    EXPECT_TRUE(Near(RgbAt(drawn, *partialBlock, PARTIAL_START), 0x000000, 40));  // the start marker's dot
    EXPECT_TRUE(Near(RgbAt(drawn, *fullBlock, FULL_START + (FULL_END - FULL_START) * 0.7f), 0xFFFFFF, 20));
    EXPECT_TRUE(Near(RgbAt(drawn, *fullBlock, FULL_END), 0x4FB3E8, 20));
    int white = 0, ink = 0;
    for (int i = 1; i < 80; ++i) {
        const unsigned c =
            RgbAt(drawn, *guidedBlock, GUIDES[0].start + (GUIDES[0].end - GUIDES[0].start) * (i / 80.0f));
        white += Near(c, 0xFFFFFF, 20) ? 1 : 0;
        ink += Near(c, 0x1E2A38, 40) ? 1 : 0;
    }
    EXPECT_GT(white, 5);
    EXPECT_GT(ink, 5);
}

}  // namespace
}  // namespace slicingrendertest
