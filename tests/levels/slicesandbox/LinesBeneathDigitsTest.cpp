// Lines on a block never run through its fraction: the sandbox drawn headless with a line
// and again with only that line taken away. Inside the fraction's box the two pictures must
// be the same (the line shows neither over the digits, nor through the holes of an 8, nor
// between two digits), while elsewhere on the block the line is drawn.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/fractions/FractionRender.h"
#include "game/slicing/SliceableBehaviour.h"
#include "game/slicing/render/PresliceLineRenderer.h"
#include "support/LevelTest.h"

namespace {

constexpr int W = 1280;
constexpr int H = 720;

struct ScreenBox {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class LinesBeneathDigitsTest : public testsupport::LevelTest {
  protected:
    void Play(const std::string& replay) {
        PlayScene("SliceSandbox", __FILE__, replay);
        render = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
    }

    static std::vector<eng::GameObject*> Pieces(const std::string& prefix) {
        std::vector<eng::GameObject*> found;
        for (auto* ice : eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>()) {
            if (ice->gameObject().name.starts_with(prefix)) found.push_back(&ice->gameObject());
        }
        return found;
    }
    // Held where they are, so that two frames drawn one after the other show the same scene.
    static void Freeze(const std::vector<eng::GameObject*>& blocks) {
        for (eng::GameObject* block : blocks)
            block->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
    }

    // The screen box (y up, in pixels) around world points.
    static ScreenBox BoxOf(const std::vector<eng::Vector3>& world) {
        ScreenBox box{W, H, 0, 0};
        for (const eng::Vector3& p : world) {
            const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(p);
            box.x0 = std::min(box.x0, static_cast<int>(s.x));
            box.y0 = std::min(box.y0, static_cast<int>(s.y));
            box.x1 = std::max(box.x1, static_cast<int>(s.x) + 1);
            box.y1 = std::max(box.y1, static_cast<int>(s.y) + 1);
        }
        return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, W), std::min(box.y1, H)};
    }
    static ScreenBox BlockOf(eng::GameObject& block) {
        const eng::Bounds b = block.GetComponentInChildren<eng::MeshRenderer>()->bounds();
        return BoxOf({b.min(), b.max()});
    }

    static bool Differ(SDL_Surface* a, SDL_Surface* b, int sx, int sy) {
        const int offset = (H - 1 - sy) * a->pitch + sx * 4;
        const Uint8* p = static_cast<const Uint8*>(a->pixels) + offset;
        const Uint8* q = static_cast<const Uint8*>(b->pixels) + offset;
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
    }

    static int Count(SDL_Surface* a, SDL_Surface* b, const ScreenBox& in, const ScreenBox* outside) {
        int count = 0;
        for (int sy = in.y0; sy < in.y1; ++sy) {
            for (int sx = in.x0; sx < in.x1; ++sx) {
                if (outside && outside->Contains(sx, sy)) continue;
                if (Differ(a, b, sx, sy)) ++count;
            }
        }
        return count;
    }

    // Draws the block with its line, without it (`takeAway`), and without its fraction too.
    // Where the fraction's ink is, is read off the last two pictures (not from the display's
    // own idea of its box); the pixels the line changes are counted there and in the rest of
    // the block.
    void Compare(eng::GameObject& block, const std::function<void()>& takeAway, int* insideDigits,
                 int* elsewhere) {
        const ScreenBox whole = BlockOf(block);
        runtime.RunFrame();
        SDL_Surface* with = render->ReadPixels();
        takeAway();
        runtime.RunFrame();
        SDL_Surface* without = render->ReadPixels();
        block.GetComponentInChildren<game::FractionRender>()->gameObject().SetActive(false);
        runtime.RunFrame();
        SDL_Surface* bare = render->ReadPixels();
        ScreenBox ink{W, H, 0, 0};
        for (int sy = whole.y0; sy < whole.y1; ++sy) {
            for (int sx = whole.x0; sx < whole.x1; ++sx) {
                if (!Differ(without, bare, sx, sy)) continue;
                ink = {std::min(ink.x0, sx), std::min(ink.y0, sy), std::max(ink.x1, sx + 1), std::max(ink.y1, sy + 1)};
            }
        }
        ASSERT_GT(ink.x1, ink.x0) << "the fraction is drawn";
        *insideDigits = Count(with, without, ink, nullptr);
        *elsewhere = Count(with, without, whole, &ink);
        SDL_FreeSurface(with);
        SDL_FreeSurface(without);
        SDL_FreeSurface(bare);
    }

    eng::RenderSystem* render = nullptr;
    eng::LogCapture log;

    // The guide lines of a block, and a step that takes them away.
    static std::vector<eng::GameObject*> GuideLines(eng::GameObject& block) {
        std::vector<eng::GameObject*> lines;
        for (eng::LineRenderer* renderer : block.GetComponentsInChildren<eng::LineRenderer>()) {
            if (renderer->gameObject().name == game::PresliceLineRenderer::PRESLICE_LINE_NAME)
                lines.push_back(&renderer->gameObject());
        }
        return lines;
    }
    static std::function<void()> Hide(std::vector<eng::GameObject*> lines) {
        return [lines] {
            for (eng::GameObject* line : lines)
                line->SetActive(false);
        };
    }
};

// The whole line-bound block: its two guide lines cross at its middle, right through its "1",
// and run on to its edges.
TEST_F(LinesBeneathDigitsTest, GuideLinesCrossingAWholeBlockLeaveItsDigitClear) {
    Play("");
    runtime.RunFrames(10);
    const std::vector<eng::GameObject*> blocks = Pieces("LineBoundIce");
    ASSERT_EQ(blocks.size(), 1u);
    Freeze(blocks);
    const std::vector<eng::GameObject*> lines = GuideLines(*blocks[0]);
    ASSERT_EQ(lines.size(), 2u);
    int inside = 0, elsewhere = 0;
    Compare(*blocks[0], Hide(lines), &inside, &elsewhere);
    EXPECT_EQ(inside, 0) << "no dot of a guide line inside the fraction";
    EXPECT_GT(elsewhere, 100) << "the guide lines are drawn on the rest of the block";
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);
}

// linebound_across.json: the same block cut along its horizontal guide line. Each half shows
// 8/16 and keeps the vertical guide line, which used to show through the holes of the 8 and
// between the 1 and the 6 (read as "1:6"); the fraction fills the half's height, so the line
// is left only above and below it.
TEST_F(LinesBeneathDigitsTest, AGuideLineLeftOnAPieceNeverRunsThroughItsFraction) {
    Play("linebound_across.json");
    runtime.RunFrames(150);
    const std::vector<eng::GameObject*> pieces = Pieces("LineBoundIce");
    ASSERT_EQ(pieces.size(), 2u);
    Freeze(pieces);
    for (eng::GameObject* piece : pieces) {
        SCOPED_TRACE(piece->name);
        const std::vector<eng::GameObject*> lines = GuideLines(*piece);
        ASSERT_EQ(lines.size(), 1u) << "the vertical line is left";
        int inside = 0, elsewhere = 0;
        Compare(*piece, Hide(lines), &inside, &elsewhere);
        EXPECT_EQ(inside, 0) << "no dot of the guide line inside the fraction";
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);
}

// hold_across.json: a swipe across the free 1/1 block, held past its far edge: the full
// slice line crosses the block through its "1".
TEST_F(LinesBeneathDigitsTest, TheSliceLineBreaksAroundTheFractionItCrosses) {
    Play("hold_across.json");
    runtime.RunFrames(30);
    const std::vector<eng::GameObject*> blocks = Pieces("FreeIce");
    ASSERT_EQ(blocks.size(), 1u);
    Freeze(blocks);
    auto* sliceable = blocks[0]->GetComponent<game::SliceableBehaviour>();
    eng::GameObject* line = sliceable->slicingLineRenderer.sliceLineObject();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->activeInHierarchy()) << "the line is showing";
    int inside = 0, elsewhere = 0;
    Compare(*blocks[0], [line] { line->GetComponent<eng::LineRenderer>()->SetEnabled(false); }, &inside,
            &elsewhere);
    EXPECT_EQ(inside, 0) << "the slice line leaves the digit alone";
    EXPECT_GT(elsewhere, 50) << "the slice line is drawn across the block";
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);
}

}  // namespace
