/*
 * Regenerates a block's guide lines with PresliceLineRenderer and checks which children are left
 * on the block or on a clone of it. The fixture's renderer is given the address of the fixture's
 * own vector, so a test changes the lines by editing that vector and calling ReGenerate again,
 * with no second Init. Results are read both from the renderer's list and by walking the block's
 * children, since a line left over from an earlier call would show only in the walk. Unusable
 * templates must end in a DataError with no line drawn.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/common/DataError.h"
#include "game/slicing/render/PresliceLineRenderer.h"
#include "game/slicing/render/SlicingRenderFixture.h"

namespace slicingrendertest {
namespace {

using game::PresliceLineRenderer;
using game::SerializableLine;

class PresliceLineRendererTest : public SlicingRenderFixture {
  protected:
    PresliceLineRendererTest() {
        // The block's other children must survive every regeneration.
        eng::GameObject::Create("Graphics")->transform().SetParent(&block->transform());
        lines = {{{-1.0f, 0.0f}, {1.0f, 0.0f}}, {{0.0f, -1.0f}, {0.5f, 1.0f}}};
        renderer.Init(&lines, PRESLICE);
    }

    // Live children carrying the guide-line name, and how many of them are drawn.
    int GuideLines(int* active = nullptr) const {
        int n = 0, on = 0;
        for (const eng::Transform* child : block->transform().children()) {
            const eng::GameObject& go = child->gameObject();
            // The name is matched as a substring, so a line renamed with a "(Clone)" ending still
            // counts. Dead children are skipped, which lets a test count straight after
            // ReGenerate, before a frame has run.
            if (!go.IsAlive() || go.name.find(PresliceLineRenderer::PRESLICE_LINE_NAME) == std::string::npos)
                continue;
            ++n;
            on += go.activeInHierarchy() ? 1 : 0;
        }
        if (active) *active = on;
        return n;
    }

    // Declared before the renderer, which was given its address, so it is destroyed after it.
    std::vector<SerializableLine> lines;
    PresliceLineRenderer renderer;
};

TEST_F(PresliceLineRendererTest, OneGuideLinePerPreSlicingLineInTheBlocksFrame) {
    block->transform().localRotation = -45.0f;
    renderer.ReGenerate(block);

    ASSERT_EQ(renderer.preSlicingLineRenderers().size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        eng::GameObject* go = renderer.preSlicingLineRenderers()[i].get();
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name, "PRESLICE_LINE_NAME");
        EXPECT_EQ(go->transform().parent(), &block->transform());
        EXPECT_EQ(go->transform().localPosition, eng::Vector3::zero());
        // The block is turned by -45 and the child's world turn is the same, so the line adds no
        // turn of its own. With useWorldSpace off, the points below can then be compared with the
        // block-frame lines unchanged.
        EXPECT_NEAR(go->transform().rotation(), -45.0f, 1e-4f);
        const auto* line = go->GetComponent<eng::LineRenderer>();
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->useWorldSpace);
        ASSERT_EQ(line->positionCount(), 2u);
        EXPECT_EQ(line->GetPosition(0), (eng::Vector3{lines[i].start.x, lines[i].start.y, 0.0f}));
        EXPECT_EQ(line->GetPosition(1), (eng::Vector3{lines[i].end.x, lines[i].end.y, 0.0f}));
    }
}

TEST_F(PresliceLineRendererTest, RegeneratingTwiceInOneFrameLeavesOneLinePerPreSlicingLine) {
    renderer.ReGenerate(block);
    // No frame runs between the two calls, so the first call's lines must already be out of the
    // count here: two live lines, not four.
    renderer.ReGenerate(block);
    int active = 0;
    EXPECT_EQ(GuideLines(&active), 2);
    EXPECT_EQ(active, 2);
    EXPECT_EQ(renderer.preSlicingLineRenderers().size(), 2u);

    // The block's own list is read each time: a refit with one line draws one.
    lines.pop_back();
    renderer.ReGenerate(block);
    runtime.RunFrame();
    EXPECT_EQ(GuideLines(&active), 1);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(ChildrenNamed(*block, "Graphics"), 1);
    ASSERT_EQ(renderer.preSlicingLineRenderers().size(), 1u);
    EXPECT_TRUE(renderer.preSlicingLineRenderers()[0]);
}

TEST_F(PresliceLineRendererTest, ACloneMadeInTheSameFrameCopiesOnlyTheCurrentLines) {
    renderer.ReGenerate(block);
    renderer.ReGenerate(block);
    // Cloned before a frame has run, so lines replaced by the second call must not reach the copy;
    // they would raise the child count above 3.
    eng::GameObject* piece = eng::Instantiate(*block);
    EXPECT_EQ(piece->transform().childCount(), 3u);  // Graphics and two guide lines

    // The piece refits its own lines: the inherited ones ("...(Clone)" or not) go.
    PresliceLineRenderer pieceRenderer;
    const std::vector<SerializableLine> pieceLines = {{{0.0f, 0.0f}, {0.3f, 0.3f}}};
    pieceRenderer.Init(&pieceLines, PRESLICE);
    pieceRenderer.ReGenerate(piece);
    runtime.RunFrame();
    // Graphics and the piece's single line. The two inherited lines were made by another renderer,
    // so this one has to find them among the piece's children, not in its own list.
    EXPECT_EQ(piece->transform().childCount(), 2u);
    EXPECT_EQ(ChildrenNamed(*piece, "PRESLICE_LINE_NAME"), 1);
    EXPECT_EQ(GuideLines(), 2);  // the original keeps its own
}

TEST_F(PresliceLineRendererTest, NoLinesOrNoParentDrawsNothing) {
    renderer.ReGenerate(block);
    lines.clear();
    // An empty list still clears the two lines drawn before; returning early would leave them on
    // the block.
    renderer.ReGenerate(block);
    EXPECT_EQ(GuideLines(), 0);
    EXPECT_TRUE(renderer.preSlicingLineRenderers().empty());

    PresliceLineRenderer uninitialised;
    uninitialised.ReGenerate(block);
    // A null parent must be harmless even though there is nothing to attach a line to.
    uninitialised.ReGenerate(nullptr);
    EXPECT_EQ(GuideLines(), 0);
}

TEST_F(PresliceLineRendererTest, LinesWithoutAUsableTemplateAreAClearError) {
    PrivateAssets assets;
    assets.Write("templates/slicing/NoRenderer.json", R"({"name": "G"})");
    struct Case {
        eng::TemplateAsset prefab;
        std::string field;
    };
    for (const Case& c :
         std::vector<Case>{{{"slicing/NoRenderer"}, "LineRenderer"}, {{}, "preSliceLinePrefab"}}) {
        PresliceLineRenderer broken;
        broken.Init(&lines, c.prefab);
        try {
            broken.ReGenerate(block);
            ADD_FAILURE() << "drew guide lines without " << c.field;
        } catch (const game::DataError& e) {
            EXPECT_EQ(e.field(), c.field);
            // An empty prefab has no template file to report, so the message must name the block
            // instead.
            EXPECT_NE(
                std::string(e.what()).find(c.prefab.empty() ? "Block" : "templates/slicing/NoRenderer.json"),
                std::string::npos)
                << e.what();
        }
        // Checked after each failure, so a template that was instantiated before its missing
        // LineRenderer was noticed may not stay behind.
        EXPECT_EQ(GuideLines(), 0);
    }
}

}  // namespace
}  // namespace slicingrendertest
