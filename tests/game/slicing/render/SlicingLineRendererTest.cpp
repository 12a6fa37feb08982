/*
 * Draws swipe lines with a SlicingLineRenderer and reads back the objects, colours and materials
 * it puts under a block. Init makes no children; the first DrawSlicingLine creates the line and
 * its two markers, later draws reuse them, and HideLine switches them off. The line type picks the
 * colour, the material and whether the end marker shows, while the length sets how often the
 * texture repeats. Cloned blocks hand their children on to a new renderer, but a cloned renderer
 * must be initialised again before it can draw.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneBuilder.h"
#include "game/common/DataError.h"
#include "game/slicing/render/SliceLineInfo.h"
#include "game/slicing/render/SlicingRenderFixture.h"

namespace slicingrendertest {

// A sliceable component as level data holds the renderer: a nested record field.
class LineHolderBhvr : public eng::Behaviour {
  public:
    game::SlicingLineRenderer slicingLineRenderer;
};
// The name registered here is the key the level text in the tests below uses for the nested
// record, so the two must change together.
ICEFALL_REFLECT(LineHolderBhvr, eng::Behaviour) {
    type.Field("slicingLineRenderer", &LineHolderBhvr::slicingLineRenderer);
}

namespace {

using game::SlicingLineRenderer;
using game::SlicingLineType;

// Compares with gtest's float tolerance, not bit for bit, which suits channels computed by
// dividing by 255.
void ExpectColor(eng::Color c, eng::Color want) {
    EXPECT_FLOAT_EQ(c.r, want.r);
    EXPECT_FLOAT_EQ(c.g, want.g);
    EXPECT_FLOAT_EQ(c.b, want.b);
    EXPECT_FLOAT_EQ(c.a, want.a);
}

TEST(SlicingLineTextureRepeats, TwiceTheLengthRoundedHalfToEvenAndAtLeastOne) {
    struct Case {
        float length;
        int repeats;
    };
    // Lengths in quarters are exact in a float and double to exact halves, so they really test the
    // tie rule: 2.25 gives 4.5 and then 4, while 2.75 gives 5.5 and then 6. The others round
    // plainly, as 1.3 gives 2.6 and then 3.
    const std::vector<Case> cases = {
        {1.25f, 2},              // 2.5 goes down to the even 2
        {1.75f, 4},              // 3.5 goes up to the even 4
        {0.2f, 1},               // 0.4 rounds to 0, and a line always shows one dash
        {0.0f, 1},  {0.25f, 1},  // 0.5 goes down to 0
        {0.75f, 2},              // 1.5 goes up to 2
        {2.25f, 4}, {2.75f, 6}, {1.0f, 2}, {1.3f, 3}, {3.1f, 6}, {10.0f, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlicingLineRenderer::TextureRepeats(c.length), c.repeats) << "length " << c.length;
    }
}

class SlicingLineRendererTest : public SlicingRenderFixture {
  protected:
    SlicingLineRendererTest() {
        // The two colours differ from each other and from the black and white defaults, so a
        // swapped or ignored field shows up in the tests. They are set before the renderer is
        // initialised.
        renderer.lineColorIncomplete = {0.1f, 0.2f, 0.3f, 1.0f};
        renderer.lineColorComplete = {0.9f, 0.8f, 0.7f, 1.0f};
    }
    // Valid only once a line has been drawn: until then sliceLineObject() is null and this would
    // dereference it.
    eng::LineRenderer* Line() const { return renderer.sliceLineObject()->GetComponent<eng::LineRenderer>(); }
    eng::SpriteRenderer* StartSprite() const {
        return renderer.sliceStartObject()->GetComponent<eng::SpriteRenderer>();
    }

    SlicingLineRenderer renderer;
};

TEST_F(SlicingLineRendererTest, PartialLineShowsStartMarkerAndDashedLineInTheIncompleteColour) {
    // The block is turned so that points converted to world space by mistake would no longer match
    // the ones passed in.
    block->transform().localRotation = 30.0f;
    InitRenderer(renderer, block);
    renderer.DrawSlicingLine({-0.5f, 0.25f}, {0.75f, 0.25f}, SlicingLineType::Partial);

    ASSERT_NE(renderer.sliceLineObject(), nullptr);
    EXPECT_EQ(ChildrenNamed(*block, "SliceLine"), 1);
    EXPECT_EQ(ChildrenNamed(*block, "SliceLineStart"), 1);
    EXPECT_EQ(ChildrenNamed(*block, "SliceLineFinish"), 1);
    EXPECT_TRUE(renderer.sliceLineObject()->activeSelf());
    EXPECT_TRUE(renderer.sliceStartObject()->activeSelf());
    // The end marker is created together with the other two but stays inactive while the line is
    // partial.
    EXPECT_FALSE(renderer.sliceEndObject()->activeSelf());

    eng::LineRenderer* line = Line();
    ExpectColor(line->startColor, renderer.lineColorIncomplete);
    ExpectColor(line->endColor, renderer.lineColorIncomplete);
    ExpectColor(StartSprite()->color, renderer.lineColorIncomplete);
    ASSERT_EQ(line->positionCount(), 2u);
    EXPECT_EQ(line->GetPosition(0), (eng::Vector3{-0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(line->GetPosition(1), (eng::Vector3{0.75f, 0.25f, 0.0f}));
    EXPECT_FALSE(line->useWorldSpace);
    // The line sits on the block's origin with its turn; the markers on the line's ends.
    EXPECT_EQ(line->transform().localPosition, eng::Vector3::zero());
    EXPECT_NEAR(line->transform().rotation(), 30.0f, 1e-4f);
    EXPECT_EQ(renderer.sliceStartObject()->transform().localPosition, (eng::Vector3{-0.5f, 0.25f, 0.0f}));
    // The hidden end marker is placed as well, so its position follows the line's end even on a
    // partial draw.
    EXPECT_EQ(renderer.sliceEndObject()->transform().localPosition, (eng::Vector3{0.75f, 0.25f, 0.0f}));
    EXPECT_EQ(renderer.sliceStartObject()->transform().localScale, SlicingLineRenderer::MARKER_LOCAL_SCALE);
    EXPECT_EQ(renderer.sliceEndObject()->transform().localScale, SlicingLineRenderer::MARKER_LOCAL_SCALE);

    // The line carries one material at a time, and it is the renderer's own instance, compared by
    // pointer.
    ASSERT_EQ(line->sharedMaterials.size(), 1u);
    EXPECT_EQ(line->sharedMaterials[0].get(), renderer.incompleteMaterial());
    EXPECT_EQ(line->sharedMaterials[0]->mainTextureScale, (eng::Vector2{2.0f, 1.0f}));  // length 1.25
}

TEST_F(SlicingLineRendererTest, TextureScaleFollowsTheLengthOfEachDrawnLine) {
    InitRenderer(renderer, block);
    struct Case {
        eng::Vector2 start, end;
        SlicingLineType type;
        float repeats;
    };
    // One renderer draws all of these in turn, so the scale must be set anew on each draw: the
    // third line would keep the second one's 4 if it were not. Lengths come from both axes, as in
    // the third, where 0.12 across and 0.16 up give 0.2, or in the last, where 3 and 4 give 5 and
    // so 10 repeats.
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, {1.25f, 0.0f}, SlicingLineType::Partial, 2.0f},
        {{0.0f, 0.0f}, {0.0f, -1.75f}, SlicingLineType::Partial, 4.0f},
        {{0.1f, 0.1f}, {0.22f, 0.26f}, SlicingLineType::Partial, 1.0f},  // length 0.2
        {{-1.0f, 0.0f}, {1.0f, 0.0f}, SlicingLineType::Full, 4.0f},
        {{-1.5f, -2.0f}, {1.5f, 2.0f}, SlicingLineType::Full, 10.0f},  // length 5
    };
    for (const Case& c : cases) {
        renderer.DrawSlicingLine(c.start, c.end, c.type);
        EXPECT_EQ(Line()->sharedMaterial()->mainTextureScale, (eng::Vector2{c.repeats, 1.0f}))
            << "line to (" << c.end.x << ", " << c.end.y << ")";
    }
}

TEST_F(SlicingLineRendererTest, GoingFullOnTheSameSwipeSwapsMaterialAndColourAndShowsTheEndMarker) {
    InitRenderer(renderer, block);
    renderer.DrawSlicingLine({-1.0f, 0.0f}, {0.2f, 0.0f}, SlicingLineType::Partial);
    eng::GameObject* lineGo = renderer.sliceLineObject();

    renderer.DrawSlicingLine({-1.0f, 0.0f}, {1.0f, 0.0f}, SlicingLineType::Full);
    // The line object is the same one as before, so going full changes it in place and does not
    // build a second line.
    EXPECT_EQ(renderer.sliceLineObject(), lineGo);
    EXPECT_TRUE(renderer.sliceEndObject()->activeSelf());
    ExpectColor(Line()->startColor, renderer.lineColorComplete);
    ExpectColor(Line()->endColor, renderer.lineColorComplete);
    ExpectColor(StartSprite()->color, renderer.lineColorComplete);
    // Still a single entry: the full material replaces the partial one and is not added after it,
    // which would draw the line with both.
    ASSERT_EQ(Line()->sharedMaterials.size(), 1u);
    EXPECT_EQ(Line()->sharedMaterial(), renderer.completeMaterial());
    // rfind with position 0 matches at the start only, so this is a prefix test that leaves the
    // rest of the instance's name open.
    EXPECT_EQ(renderer.completeMaterial()->name.rfind("SliceLineFull", 0), 0u);
    EXPECT_EQ(renderer.sliceEndObject()->transform().localPosition, (eng::Vector3{1.0f, 0.0f, 0.0f}));

    // The finger comes back inside: partial again.
    renderer.DrawSlicingLine({-1.0f, 0.0f}, {0.5f, 0.0f}, SlicingLineType::Partial);
    // The change must work in both directions: the marker, material and colour all go back, with
    // nothing kept from the full state.
    EXPECT_FALSE(renderer.sliceEndObject()->activeSelf());
    EXPECT_EQ(Line()->sharedMaterial(), renderer.incompleteMaterial());
    EXPECT_EQ(renderer.incompleteMaterial()->name.rfind("SliceLinePartial", 0), 0u);
    ExpectColor(StartSprite()->color, renderer.lineColorIncomplete);
}

TEST_F(SlicingLineRendererTest, TextureScaleStaysOnThisLinesOwnMaterials) {
    InitRenderer(renderer, block);
    renderer.DrawSlicingLine({0.0f, 0.0f}, {3.0f, 0.0f}, SlicingLineType::Full);
    const auto* info = renderer.sliceLineObject()->GetComponent<game::SliceLineInfo>();
    ASSERT_NE(info, nullptr);
    // Entry 1 is the full line's material. The renderer must draw with a copy of it: this line is
    // 3 long and needs 6 repeats, and writing that into the shared entry would alter the dashes of
    // other lines using it.
    EXPECT_NE(renderer.completeMaterial(), info->sliceLineMaterials[1].get());
    EXPECT_EQ(info->sliceLineMaterials[1]->mainTextureScale, eng::Vector2::one());
    // The copy still points at the same texture, so only the scale is separate for each line.
    EXPECT_EQ(renderer.completeMaterial()->mainTexture, info->sliceLineMaterials[1]->mainTexture);
}

TEST_F(SlicingLineRendererTest, HideLineBeforeDrawingDoesNothingAndAfterDrawingKeepsTheObjects) {
    InitRenderer(renderer, block);
    // Hiding is allowed before the first draw and must not create the objects just to switch them
    // off.
    renderer.HideLine();
    EXPECT_EQ(block->transform().childCount(), 0u);
    EXPECT_EQ(renderer.sliceLineObject(), nullptr);

    renderer.DrawSlicingLine({0.0f, 0.0f}, {1.0f, 1.0f}, SlicingLineType::Full);
    eng::GameObject* line = renderer.sliceLineObject();
    eng::GameObject* start = renderer.sliceStartObject();
    eng::GameObject* end = renderer.sliceEndObject();
    renderer.HideLine();
    // Running a frame gives a delayed destruction the chance to happen, so being alive afterwards
    // shows that the objects were merely deactivated.
    runtime.RunFrame();
    ASSERT_TRUE(line->IsAlive() && start->IsAlive() && end->IsAlive());
    EXPECT_FALSE(line->activeSelf());
    EXPECT_FALSE(start->activeSelf());
    EXPECT_FALSE(end->activeSelf());

    // The next swipe reuses them.
    renderer.DrawSlicingLine({0.0f, 0.0f}, {0.5f, 0.0f}, SlicingLineType::Partial);
    EXPECT_EQ(renderer.sliceLineObject(), line);
    EXPECT_EQ(renderer.sliceStartObject(), start);
    EXPECT_EQ(renderer.sliceEndObject(), end);
    EXPECT_TRUE(line->activeSelf());
    // A count of three after the second swipe rules out fresh copies made beside the reused ones.
    EXPECT_EQ(block->transform().childCount(), 3u);
}

TEST_F(SlicingLineRendererTest, NothingIsDrawnBeforeInit) {
    // The fixture leaves the renderer uninitialised, so it has neither a block nor templates here.
    // Both calls must return without effect and without throwing.
    renderer.DrawSlicingLine({0.0f, 0.0f}, {1.0f, 0.0f}, SlicingLineType::Full);
    renderer.HideLine();
    EXPECT_FALSE(renderer.initialized());
    EXPECT_EQ(renderer.sliceLineObject(), nullptr);
    EXPECT_EQ(block->transform().childCount(), 0u);
}

TEST_F(SlicingLineRendererTest, AClonedBlockAdoptsTheHiddenCopiesItInherited) {
    InitRenderer(renderer, block);
    renderer.DrawSlicingLine({-1.0f, 0.0f}, {1.0f, 0.0f}, SlicingLineType::Full);
    // Hidden before cloning, so the piece inherits three inactive children, and its own first draw
    // has to switch the line back on.
    renderer.HideLine();

    eng::GameObject* piece = eng::Instantiate(*block);
    ASSERT_EQ(piece->transform().childCount(), 3u);
    SlicingLineRenderer pieceRenderer;
    InitRenderer(pieceRenderer, piece);
    pieceRenderer.DrawSlicingLine({0.0f, 0.0f}, {0.5f, 0.0f}, SlicingLineType::Partial);

    // Still three after drawing: the new renderer took over the inherited line and markers. Making
    // its own would have given six.
    EXPECT_EQ(piece->transform().childCount(), 3u);
    for (eng::GameObject* go : {pieceRenderer.sliceLineObject(), pieceRenderer.sliceStartObject(),
                                pieceRenderer.sliceEndObject()}) {
        ASSERT_NE(go, nullptr);
        // Checking the parent shows that the adopted objects are the piece's copies and not the
        // ones still hanging under the original block.
        EXPECT_EQ(go->transform().parent(), &piece->transform()) << go->name;
    }
    EXPECT_EQ(ChildrenNamed(*piece, "SliceLine"), 1);
    EXPECT_TRUE(pieceRenderer.sliceLineObject()->activeSelf());
    // The original's line is untouched.
    EXPECT_FALSE(renderer.sliceLineObject()->activeSelf());
    EXPECT_EQ(block->transform().childCount(), 3u);
}

TEST_F(SlicingLineRendererTest, LevelDataSetsTheColoursAndAClonedComponentStartsUninitialised) {
    // The two colours are written in different forms, a hex string and an array of channels, and
    // both must be read. The hex form gives no alpha, which is expected to come out as 1.
    const auto built = eng::SceneBuilder::BuildSceneFromText(R"({"objects": [{"name": "Block", "components": [
        {"type": "LineHolderBhvr", "slicingLineRenderer": {"lineColorIncomplete": "#1E2A38",
                                                           "lineColorComplete": [1, 1, 0.5, 1]}}]}]})",
                                                             "scenes/LineColours.json");
    const auto* read = built.objects.at(0)->GetComponent<LineHolderBhvr>();
    ASSERT_NE(read, nullptr);
    ExpectColor(read->slicingLineRenderer.lineColorIncomplete,
                {0x1E / 255.0f, 0x2A / 255.0f, 0x38 / 255.0f, 1.0f});
    ExpectColor(read->slicingLineRenderer.lineColorComplete, {1.0f, 1.0f, 0.5f, 1.0f});

    // Defaults are the black partial and white full line.
    const SlicingLineRenderer defaults;
    ExpectColor(defaults.lineColorIncomplete, eng::Color::black());
    ExpectColor(defaults.lineColorComplete, eng::Color::white());

    auto* holder = block->AddComponent<LineHolderBhvr>();
    holder->slicingLineRenderer.lineColorComplete = {0.0f, 1.0f, 0.0f, 1.0f};
    InitRenderer(holder->slicingLineRenderer, block);
    // Drawn before cloning, so the original holds live objects and materials that a plain
    // member-by-member copy would share with the piece.
    holder->slicingLineRenderer.DrawSlicingLine({0.0f, 0.0f}, {1.0f, 0.0f}, SlicingLineType::Full);

    eng::GameObject* piece = eng::Instantiate(*block);
    // The colours travel with the clone as data, but the block, the line objects and the materials
    // do not. The piece's renderer therefore needs its own Init before it draws.
    const auto& copied = piece->GetComponent<LineHolderBhvr>()->slicingLineRenderer;
    ExpectColor(copied.lineColorComplete, {0.0f, 1.0f, 0.0f, 1.0f});
    // It must not draw on the original's children.
    EXPECT_FALSE(copied.initialized());
    EXPECT_EQ(copied.sliceLineObject(), nullptr);
    EXPECT_EQ(copied.completeMaterial(), nullptr);
}

TEST_F(SlicingLineRendererTest, ABadLevelColourNamesTheFileAndField) {
    try {
        // A colour name is not an accepted form, so reading must fail here and not fall back to
        // the white default, which would hide the mistake.
        eng::SceneBuilder::BuildSceneFromText(R"({"objects": [{"name": "Block", "components": [
            {"type": "LineHolderBhvr", "slicingLineRenderer": {"lineColorComplete": "white"}}]}]})",
                                              "scenes/BadColour.json");
        FAIL() << "a colour that is not one was read";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // The second argument of BuildSceneFromText is the name the error must report, though the
        // text itself never came from a file.
        EXPECT_NE(what.find("scenes/BadColour.json"), std::string::npos) << what;
        EXPECT_NE(what.find("lineColorComplete"), std::string::npos) << what;
    }
}

// Templates that cannot draw a line, and the field each error must name.
TEST(SlicingLineTemplates, AnUnusableTemplateIsAClearErrorAndLeavesNothingBehind) {
    // This is a plain TEST without the fixture, so it sets up its own runtime before any object is
    // created.
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    PrivateAssets assets;
    // Each template lacks one thing: the SliceLineInfo, its second material, the LineRenderer, or
    // for the marker a SpriteRenderer. Two materials are needed because partial and full lines
    // each use their own.
    assets.Write("templates/slicing/NoInfo.json",
                 R"({"name": "L", "components": [{"type": "LineRenderer"}]})");
    assets.Write("templates/slicing/OneMaterial.json",
                 R"({"name": "L", "components": [{"type": "LineRenderer"},
        {"type": "SliceLineInfo", "sliceLineMaterials": [{"color": "#000000"}]}]})");
    assets.Write("templates/slicing/NoLine.json", R"({"name": "L", "components": [
        {"type": "SliceLineInfo", "sliceLineMaterials": [{"color": "#000000"}, {"color": "#FFFFFF"}]}]})");
    assets.Write("templates/slicing/Bare.json", R"({"name": "M"})");

    struct Case {
        eng::TemplateAsset line, start;
        std::string file, field;
    };
    // The fourth case pairs a good line with a bad start marker, so the failure comes after the
    // line has been set up. It is the one case where a SliceLine child may remain.
    const std::vector<Case> cases = {
        {{"slicing/NoInfo"}, START, "templates/slicing/NoInfo.json", "SliceLineInfo"},
        {{"slicing/OneMaterial"},
         START,
         "templates/slicing/OneMaterial.json",
         "SliceLineInfo.sliceLineMaterials"},
        {{"slicing/NoLine"}, START, "templates/slicing/NoLine.json", "LineRenderer"},
        {LINE, {"slicing/Bare"}, "templates/slicing/Bare.json", "SpriteRenderer"},
        {{}, START, "", "sliceLinePrefab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " " + c.file);
        // A fresh block for each case keeps the children left by one failure from being adopted by
        // the next renderer.
        eng::GameObject* block = eng::GameObject::Create("Block");
        SlicingLineRenderer renderer;
        // Outside the try block, so Init has to accept a bad template quietly; the error is
        // expected from the first draw, when the template is used.
        renderer.Init(block, c.line, c.start, END);
        try {
            renderer.DrawSlicingLine({0.0f, 0.0f}, {1.0f, 0.0f}, SlicingLineType::Partial);
            ADD_FAILURE() << "drawn with an unusable template";
        } catch (const game::DataError& e) {
            EXPECT_EQ(e.fileName(), c.file);
            EXPECT_EQ(e.field(), c.field);
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
        // Only what was fully set up stays: no half-made child for the next call to adopt.
        for (const eng::Transform* child : block->transform().children()) {
            const std::string& name = child->gameObject().name;
            // A line is tolerated only when its own template was the good one. A half-made one
            // would be found by name on the next draw and taken for a working line.
            if (name == "SliceLine" && c.line.path != LINE.path) ADD_FAILURE() << "a broken line was kept";
            if (name == "SliceLineStart") ADD_FAILURE() << "a start marker without a sprite was kept";
        }
        // Destroyed at once, not at the end of a frame, since this loop never runs one.
        eng::Object::DestroyImmediate(block);
    }
}

}  // namespace
}  // namespace slicingrendertest
