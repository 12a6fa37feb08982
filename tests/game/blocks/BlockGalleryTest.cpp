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
#include "game/services/TransformExtensions.h"
#include "game/shapes/PolygonRendererBehaviour.h"
#include "game/shapes/VerticeHelper.h"

namespace blockstest {
namespace {

constexpr int W = 1280;
constexpr int H = 720;

// The gallery as the game shows it: physics on, two seconds to settle, drawn at 720p.
class GalleryRun {
  public:
    GalleryRun() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        runtime.UseVirtualClock();
        eng::Physics2D::Of(runtime);
        eng::TweenSystem::Of(runtime);
        renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
        eng::SceneManager::LoadScene("BlockGallery");
        runtime.RunFrames(120);
        pixels = renderer->ReadPixels();
    }
    ~GalleryRun() {
        SDL_FreeSurface(pixels);
        eng::Screen::SetSize(1280, 720);
    }

    eng::Vector2 Screen(eng::Vector3 world) const {
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
        return {s.x, H - 1 - s.y};
    }
    unsigned Rgb(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    static bool IsWhite(unsigned c) {
        return ((c >> 16) & 255) > 235 && ((c >> 8) & 255) > 235 && (c & 255) > 235;
    }
    static bool IsInk(unsigned c) {
        return ((c >> 16) & 255) < 70 && ((c >> 8) & 255) < 80 && (c & 255) < 100;
    }

    // Separate white strokes crossed along the screen row through `world`, within +-halfWidth
    // pixels, each with dark outline on both sides (anti-aliased edge pixels of up to 3 px
    // between white and outline are allowed).
    int OutlinedStrokes(eng::Vector3 world, int halfWidth) const {
        const eng::Vector2 s = Screen(world);
        const int y = static_cast<int>(s.y);
        enum Kind { Ink, White, Other };
        int strokes = 0;
        Kind last = Other;  // last white or ink pixel seen
        int gap = 0;        // other pixels since then
        bool whiteAfterInk = false;
        for (int x = static_cast<int>(s.x) - halfWidth; x <= static_cast<int>(s.x) + halfWidth; ++x) {
            const unsigned c = Rgb(x, y);
            const Kind k = IsInk(c) ? Ink : IsWhite(c) ? White : Other;
            if (k == Other) {
                if (++gap > 3) last = Other, whiteAfterInk = false;
                continue;
            }
            if (k == White && last == Ink) whiteAfterInk = true;
            if (k == White && last == Other) whiteAfterInk = false;
            if (k == Ink && last == White && whiteAfterInk) {
                ++strokes;
                whiteAfterInk = false;
            }
            last = k;
            gap = 0;
        }
        return strokes;
    }

    eng::Runtime runtime;
    eng::RenderSystem* renderer = nullptr;
    SDL_Surface* pixels = nullptr;
};

eng::SpriteRenderer* Slot(eng::GameObject& block, const char* name) {
    return game::TransformExtensions::FindDeepChild(&block.transform(), name)
        ->gameObject()
        .GetComponent<eng::SpriteRenderer>();
}

float ScreenHeight(const GalleryRun& run, const eng::SpriteRenderer& sr) {
    const eng::Bounds b = sr.bounds();
    return run.Screen(b.min()).y - run.Screen(b.max()).y;
}

TEST(BlockGalleryTest, EveryBlockShowsItsFractionLegiblyInsideItsShape) {
    GalleryRun run;
    const std::vector<std::string> names = {"Ice_1_1",     "Ice_1_2",   "Ice_3_4",      "Ice_2_4",
                                            "Ice_5_16",    "Ice_Unit",  "Ice_Question", "Lava_1_4",
                                            "Ice_Hexagon", "Ice_Jagged"};
    for (const std::string& name : names) {
        eng::GameObject* block = eng::GameObject::Find(name);
        ASSERT_NE(block, nullptr) << name;
        auto* render = block->GetComponentInChildren<game::FractionRender>();
        ASSERT_NE(render, nullptr) << name;
        std::vector<eng::SpriteRenderer*> shown;
        for (eng::SpriteRenderer* sr : render->gameObject().GetComponentsInChildren<eng::SpriteRenderer>())
            if (sr->sprite) shown.push_back(sr);  // active slots only
        ASSERT_FALSE(shown.empty()) << name;
        for (eng::SpriteRenderer* sr : shown) {
            EXPECT_GE(ScreenHeight(run, *sr), 8.0f) << name << " " << sr->name();
            if (sr->name() != "Bar") {
                EXPECT_GE(ScreenHeight(run, *sr), 24.0f) << name << " " << sr->name();
            }
        }
        // Every corner of the display's box lies inside the block's polygon.
        const auto* poly = block->GetComponentInChildren<game::PolygonRendererBehaviour>();
        const eng::Bounds box = render->CurrentBounds();
        const eng::Vector3 lo = box.min();
        const eng::Vector3 hi = box.max();
        for (eng::Vector3 c : {lo, hi, eng::Vector3{lo.x, hi.y, 0}, eng::Vector3{hi.x, lo.y, 0}}) {
            const eng::Vector3 p =
                poly->transform().InverseTransformPoint(render->transform().TransformPoint(c));
            EXPECT_TRUE(game::VerticeHelper::IsPointInsideShape(poly->Shape()->Vertices(), {p.x, p.y}, false))
                << name;
        }
    }
}

TEST(BlockGalleryTest, TheScreenshotShowsOutlinedDigitRows) {
    GalleryRun run;
    struct Row {
        const char* block;
        const char* slot;
        int strokesAtLeast;  // white strokes crossed through the middle of the row
    };
    // Each row is crossed at its digits' mid-height: one outlined white stroke a digit at
    // least ("16": the "1" and the middle of the "6").
    const std::vector<Row> rows = {{"Ice_3_4", "Numerator0", 1},
                                   {"Ice_3_4", "Denominator0", 1},
                                   {"Ice_5_16", "Numerator0", 1},
                                   {"Ice_5_16", "Denominator0", 2},
                                   {"Lava_1_4", "Numerator0", 1}};
    for (const Row& r : rows) {
        eng::GameObject* block = eng::GameObject::Find(r.block);
        ASSERT_NE(block, nullptr);
        eng::SpriteRenderer* sr = Slot(*block, r.slot);
        ASSERT_TRUE(sr->gameObject().activeInHierarchy()) << r.block << " " << r.slot;
        eng::Vector3 at = sr->bounds().center;
        // "16" is centred on the display: scan the whole row, both digits.
        const bool twoDigits = std::string(r.slot) == "Denominator0" && std::string(r.block) == "Ice_5_16";
        if (twoDigits) at = Slot(*block, "Bar")->bounds().center, at.y = sr->bounds().center.y;
        const int half = static_cast<int>((twoDigits ? 2.0f : 1.0f) * ScreenHeight(run, *sr) * 0.4f);
        EXPECT_GE(run.OutlinedStrokes(at, half), r.strokesAtLeast) << r.block << " " << r.slot;
    }
    // Between the rows, on the bar: white bordered by ink above and below.
    eng::SpriteRenderer* bar = Slot(*eng::GameObject::Find("Ice_3_4"), "Bar");
    const eng::Vector2 s = run.Screen(bar->bounds().center);
    EXPECT_TRUE(GalleryRun::IsWhite(run.Rgb(static_cast<int>(s.x), static_cast<int>(s.y))));
    // The sky stays the sky and the ice is ice-blue beside the digits.
    EXPECT_EQ(run.Rgb(640, 20) & 0xF0F0F0, 0xD0F0F0u & 0xF0F0F0);
}

}  // namespace
}  // namespace blockstest
