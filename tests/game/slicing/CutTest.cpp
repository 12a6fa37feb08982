// The cut of a block: prepare, clone and split one frame later, share the fraction, and the
// ways a cut is cancelled without losing the block.

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "game/common/IPrepareSliceableComponent.h"
#include "game/common/ISplitteableComponent.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/MouseInputManager.h"
#include "game/slicing/SliceableBehaviour.h"

namespace {

using eng::Vector2;
using game::FractionBehaviours;
using game::PolygonRendererBehaviour;
using game::SerializableLine;
using game::SliceableBehaviour;

// Plain pointers to one block and its parts. A successful cut destroys the block, after which the
// address in go may still be compared but none of the pointers may be followed.
struct Block {
    eng::GameObject* go = nullptr;
    SliceableBehaviour* sliceable = nullptr;
    FractionBehaviours* fraction = nullptr;
    PolygonRendererBehaviour* poly = nullptr;
};

// A splitteable part that fails in the middle of a cut, as a broken add-on would.
class FailingPart : public eng::Behaviour, public game::ISplitteableComponent {
  public:
    void Split(eng::GameObject*, eng::GameObject*) override { throw std::logic_error("part broke"); }
    void CleanupBeforeSplit(eng::GameObject*, eng::GameObject*) override {}
    void AfterSplit(eng::GameObject*) override {}
};
ICEFALL_REFLECT(FailingPart, eng::Behaviour) {}

// Counts what a part that prepares for cuts hears (the pieces' copies start from zero).
class PreparingPart : public eng::Behaviour, public game::IPrepareSliceableComponent {
  public:
    int prepared = 0;
    int cancelled = 0;
    void PrepareSlice() override { ++prepared; }
    void SliceCancelled() override { ++cancelled; }
};
// No fields are listed, so the two counters are not carried over to a copy.
ICEFALL_REFLECT(PreparingPart, eng::Behaviour) {}

class CutTest : public ::testing::Test {
  protected:
    CutTest() {
        runtime.UseVirtualClock();
        // Both caches are static and outlive a runtime, so they are emptied before this test loads
        // its templates.
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    }

    // An ice block of num/den on the 16ths template, made sliceable, started.
    Block Make(int num, int den, bool unsliceable = false, std::vector<SerializableLine> lines = {}) {
        eng::GameObject* go = eng::InstantiateTemplate("blocks/IceBlock");
        Block b{go, nullptr, go->GetComponent<FractionBehaviours>(),
                go->GetComponentInChildren<PolygonRendererBehaviour>(true)};
        // Starts from the block's own definition, so that settings other than the value and the
        // template stay as the block template has them.
        game::FractionHolderDef def = b.fraction->MasterFractionHolderDef;
        def.num = num;
        def.den = den;
        def.fractionTemplateID = game::FractionHolderDef::FractionTemplateID::Denom16;
        b.fraction->InitFraction(def);
        b.sliceable = go->GetComponent<SliceableBehaviour>();
        if (!b.sliceable) b.sliceable = go->AddComponent<SliceableBehaviour>();
        b.sliceable->polyRenderer = b.poly;
        b.sliceable->unsliceable = unsliceable;
        b.sliceable->preSlicingLines = std::move(lines);
        b.sliceable->preSlicingLinePrefab = {"slicing/PreSlicingLine"};
        // The component starts in this frame and fits its lines then, so the renderer, the flag
        // and the lines above must be set before it. Callers get a block that is ready to cut.
        runtime.RunFrame();
        return b;
    }

    static game::Fraction Value(const Block& b, int num, int den) {
        // Takes the acceptable values and the units setting from the block's present fraction, so
        // a resize made with the result changes nothing but the number.
        const game::Fraction now = *b.fraction->GetFraction();
        return game::Fraction::CreateUnprettyFraction(num, den, now.AcceptableValues(),
                                                      now.ReplaceFractionByUnits());
    }

    static std::vector<FractionBehaviours*> Pieces() {
        // An uncut block carries FractionBehaviours too and counts as one piece: 1 before a cut, 2
        // after it, 3 once one of the halves is cut again.
        return eng::GameObject::FindObjectsOfType<FractionBehaviours>();
    }

    static int GuideLines(const eng::GameObject& polygon) {
        int n = 0;
        for (eng::Transform* child : polygon.transform().children())
            n += child->gameObject().name == game::PresliceLineRenderer::PRESLICE_LINE_NAME ? 1 : 0;
        return n;
    }

    static double SumOfFractions() {
        double sum = 0;
        for (auto* f : Pieces())
            sum += f->GetFraction()->Number();
        return sum;
    }

    eng::Runtime runtime;
};

TEST_F(CutTest, AFullCutMakesTwoHalvesTheFrameAfterAndTheBlockIsGone) {
    Block b = Make(1, 1);
    ASSERT_TRUE(b.sliceable->Initialized());
    // A whole block is 4 x 4 around the origin, from -2 to 2 on both axes, so the area is 16 and
    // each half below has 8.
    ASSERT_NEAR(b.poly->Shape()->Area(), 16.0, 1e-3);
    b.go->AddComponent<eng::Rigidbody2D>();
    b.go->GetComponent<eng::Rigidbody2D>()->SetVelocity({1.5f, -2.0f});

    b.sliceable->Split({0, 2}, {0, -2});
    // Split only prepares the cut; the clones are made and split when the next frame runs.
    EXPECT_TRUE(b.sliceable->IsPreparingToSlice());
    EXPECT_EQ(Pieces().size(), 1u) << "nothing is cloned in the frame of the request";

    runtime.RunFrame();
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (FractionBehaviours* piece : pieces) {
        EXPECT_NE(&piece->gameObject(), b.go);
        // One half has an exact binary form, so it can be compared without a tolerance.
        EXPECT_EQ(piece->GetFraction()->Number(), 0.5);
        EXPECT_NEAR(piece->meshRender->Shape()->Area(), 8.0, 1e-3);
        const Vector2 v = piece->GetComponent<eng::Rigidbody2D>()->velocity();
        // Gravity acts downwards only, so the sideways speed is inherited unchanged while the fall
        // has gained one step.
        EXPECT_FLOAT_EQ(v.x, 1.5f);
        EXPECT_LT(v.y, -2.0f) << "the block's fall, gravity of the last step included";
    }

    // The pieces are blocks in their own right: one of them can be cut again.
    runtime.RunFrame();
    auto* piece = Pieces()[0]->GetComponent<SliceableBehaviour>();
    ASSERT_TRUE(piece && piece->Initialized());
    const auto& v = piece->polyRenderer->Shape()->Vertices();
    // The height range is measured rather than assumed, and the cut runs halfway up: a range from
    // -2 to 2 would put it at y = 0. Going from x = -4 to 4, it reaches past both sides of the
    // piece.
    float minY = v[0].y, maxY = v[0].y;
    for (Vector2 p : v) {
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    piece->Split({-4, (minY + maxY) / 2}, {4, (minY + maxY) / 2});
    runtime.RunFrame();
    // One half is replaced by its two parts, so 2 pieces become 3 and the sum is 0.5 + 0.25 + 0.25
    // = 1.
    EXPECT_EQ(Pieces().size(), 3u);
    EXPECT_NEAR(SumOfFractions(), 1.0, 1e-9);
}

TEST_F(CutTest, ASecondRequestWhileTheFirstIsPreparedIsIgnored) {
    Block b = Make(1, 1);
    b.sliceable->Split({0, 2}, {0, -2});
    // This line crosses the first at a right angle. The second frame below gives a request that
    // was merely put off the time to show up as extra pieces.
    b.sliceable->Split({-2, 0}, {2, 0});
    runtime.RunFrames(2);
    EXPECT_EQ(Pieces().size(), 2u);
    EXPECT_NEAR(SumOfFractions(), 1.0, 1e-9);
}

TEST_F(CutTest, PreventSlicingAndABlockWithoutPolygonNeverCut) {
    Block b = Make(1, 1);
    b.sliceable->SetPreventSlicing(true);
    b.sliceable->Split({0, 2}, {0, -2});
    // The refusal comes inside Split, so nothing is pending even before a frame has run.
    EXPECT_FALSE(b.sliceable->IsPreparingToSlice());
    runtime.RunFrames(2);
    EXPECT_EQ(Pieces().size(), 1u);

    eng::LogCapture log;
    eng::GameObject* bare = eng::GameObject::Create("Bare");
    auto* sliceable = bare->AddComponent<SliceableBehaviour>();
    // The missing renderer is noticed when the component starts, not when it is added.
    runtime.RunFrame();
    EXPECT_TRUE(log.Contains("SliceableBehaviour attached to game object 'Bare' is missing a polyRenderer."));
    EXPECT_FALSE(sliceable->Initialized());
    sliceable->Split({0, 2}, {0, -2});
    runtime.RunFrames(2);
    EXPECT_TRUE(bare->GetComponent<SliceableBehaviour>());
}

// What prepared for a cut hears when the cut is refused, and only then, once.
TEST_F(CutTest, APartThatPreparedIsToldWhenTheCutIsRefused) {
    struct Case {
        const char* name;
        Vector2 start, end;
        bool refused;
    };
    // The sliver line at x = -1.9 leaves a strip 0.1 wide and 4 high: 0.4 of an area of 16, or
    // 1/40 of the block, which is less than a sixteenth. The second line lies on the left edge and
    // leaves nothing on one side.
    const Case cases[] = {
        {"sliver", {-1.9f, 2}, {-1.9f, -2}, true},
        {"line along an edge", {-2, 2}, {-2, -2}, true},
        {"through the middle", {0, 2}, {0, -2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one runtime and Pieces() counts all of its blocks, so those of the case
        // before are destroyed at once, without waiting for a frame.
        for (auto* f : Pieces())
            eng::Object::DestroyImmediate(&f->gameObject());
        Block b = Make(1, 1);
        auto* part = b.go->AddComponent<PreparingPart>();
        // A successful cut destroys the block and this part with it, so after the frame the part
        // may be used only if the Ref still holds.
        eng::Ref<PreparingPart> ref(part);
        b.sliceable->Split(c.start, c.end);
        EXPECT_EQ(part->prepared, 1);
        EXPECT_EQ(part->cancelled, 0) << "not before the cut is tried";
        runtime.RunFrame();
        if (c.refused) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(part->cancelled, 1);
        } else {
            // The pieces have copies of the part with counters of their own, and those must not
            // hear of a cancellation either.
            for (auto* f : Pieces())
                EXPECT_EQ(f->GetComponent<PreparingPart>()->cancelled, 0);
        }
        // Another frame, in which a second notice for the same cut would be counted.
        runtime.RunFrame();
        if (ref) {
            EXPECT_EQ(ref->cancelled, c.refused ? 1 : 0) << "told once";
        }
    }
}

// Each way a cut is refused leaves the block whole and cuttable, and no clone behind.
TEST_F(CutTest, ACancelledCutDestroysBothClonesAndKeepsTheBlock) {
    struct Case {
        const char* name;
        Vector2 start, end;
        bool failingPart;
        const char* logged;
    };
    const Case cases[] = {
        // 1/16 of the block cannot be shared out on this template's smallest pieces.
        {"sliver below the smallest value",
         {-1.9f, 2},
         {-1.9f, -2},
         false,
         "Slicing cancelled with message: "},
        // Runs exactly along the left edge: the polygon cannot be split.
        {"line along an edge",
         {-2, 2},
         {-2, -2},
         false,
         "Slicing cancelled with message: the block cannot be split along this line"},
        {"a part fails", {0, 2}, {0, -2}, true, "part broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* f : Pieces())
            eng::Object::DestroyImmediate(&f->gameObject());
        // The sound of an earlier case's cut may still be playing.
        while (eng::GameObject* sound = eng::GameObject::Find("SliceEndSound"))
            eng::Object::DestroyImmediate(sound);
        Block b = Make(1, 1);
        if (c.failingPart) b.go->AddComponent<FailingPart>();
        // Capturing starts after the block is set up, so the message looked for comes from the
        // cut.
        eng::LogCapture log;
        b.sliceable->Split(c.start, c.end);
        runtime.RunFrame();
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(b.sliceable->IsPreparingToSlice());
        runtime.RunFrame();
        const auto pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1u);
        // The count shows that both clones are gone; the address shows that what remains is the
        // original and not one of them.
        EXPECT_EQ(&pieces[0]->gameObject(), b.go);
        EXPECT_EQ(pieces[0]->GetFraction()->Numerator(), 1);
        EXPECT_EQ(pieces[0]->GetFraction()->Denominator(), 1);
        EXPECT_NEAR(b.poly->Shape()->Area(), 16.0, 1e-3);
        // No stray sound object either.
        EXPECT_FALSE(eng::GameObject::Find("SliceEndSound"));

        // The failing part is still on the block and would break the next cut as well, so only the
        // other cases try again.
        if (c.failingPart) continue;
        b.sliceable->Split({0, 2}, {0, -2});
        runtime.RunFrame();
        EXPECT_EQ(Pieces().size(), 2u) << "the block can still be cut";
    }
}

TEST_F(CutTest, LineBoundPiecesKeepWhatIsLeftOfTheOtherLinesOrStopBeingSliceable) {
    // Lines are drawn on the library's square (2 x 2 around the origin), which the block
    // shows 4 x 4 at full size.
    {
        Block b = Make(1, 1, true, {SerializableLine({0, 1.5f}, {0, -1.5f})});
        ASSERT_EQ(b.sliceable->FittedPreSlicingLines().size(), 1u);
        const SerializableLine line = b.sliceable->FittedPreSlicingLines()[0];
        b.sliceable->Split(line.start, line.end);
        runtime.RunFrame();
        ASSERT_EQ(Pieces().size(), 2u);
        // Right after the cut the pieces still have the component. It is gone two frames later, so
        // its presence is checked here first.
        for (auto* f : Pieces())
            EXPECT_TRUE(f->GetComponent<SliceableBehaviour>());
        runtime.RunFrame();
        runtime.RunFrame();
        for (auto* f : Pieces())
            EXPECT_FALSE(f->GetComponent<SliceableBehaviour>())
                << "the only line now lies along the new edge";
        // Pieces() counts the whole runtime, so the halves must go before the second block is
        // made.
        for (auto* f : Pieces())
            eng::Object::DestroyImmediate(&f->gameObject());
    }
    Block b = Make(1, 1, true,
                   {SerializableLine({0, 1.5f}, {0, -1.5f}), SerializableLine({-1.5f, 0.5f}, {1.5f, 0.5f})});
    ASSERT_EQ(b.sliceable->FittedPreSlicingLines().size(), 2u);
    EXPECT_EQ(GuideLines(b.poly->gameObject()), 2);
    // Fitted lines keep the order in which they were drawn: index 0 is the vertical one, and the
    // horizontal line is left for the pieces.
    const SerializableLine line = b.sliceable->FittedPreSlicingLines()[0];
    b.sliceable->Split(line.start, line.end);
    // More than the one frame of the cut, as the pieces must also start before they have fitted
    // lines and guides of their own.
    runtime.RunFrames(3);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (auto* f : pieces) {
        auto* piece = f->GetComponent<SliceableBehaviour>();
        ASSERT_TRUE(piece);
        ASSERT_EQ(piece->FittedPreSlicingLines().size(), 1u);
        const SerializableLine half = piece->FittedPreSlicingLines()[0];
        // Half of the horizontal line at y = 1, from the outer edge to the cut.
        EXPECT_NEAR(half.start.y, 1.0f, 1e-4f);
        EXPECT_NEAR(half.end.y, 1.0f, 1e-4f);
        // Drawn from -1.5 to 1.5, the line would run from -3 to 3 at twice the size. A piece keeps
        // just the stretch inside it, 2 long, from the block's edge to the cut at x = 0.
        EXPECT_NEAR(std::abs(half.end.x - half.start.x), 2.0f, 1e-4f);
        EXPECT_EQ(GuideLines(piece->polyRenderer->gameObject()), 1) << "the inherited guides are redrawn";
    }
}

TEST_F(CutTest, RepeatedResizesFitTheDesignersLinesWithoutDrifting) {
    Block b = Make(1, 1, true, {SerializableLine({-0.5f, 1.5f}, {-0.5f, -1.5f})});
    // A copy, so the resizes below cannot change the values it is compared with.
    const auto fitOnce = b.sliceable->FittedPreSlicingLines();
    ASSERT_EQ(fitOnce.size(), 1u);
    // The square is shown at twice its size, so x = -0.5 becomes -1.
    EXPECT_NEAR(fitOnce[0].start.x, -1.0f, 1e-4f);

    // A quarter of the area means half the side: 4 becomes 2, the scale falls from 2 to 1, and the
    // drawn x = -0.5 stays -0.5.
    b.fraction->UpdateFraction(Value(b, 1, 4));
    const auto quarter = b.sliceable->FittedPreSlicingLines();
    ASSERT_EQ(quarter.size(), 1u);
    // Half the side: the line moves to half its distance from the centre.
    EXPECT_NEAR(quarter[0].start.x, -0.5f, 1e-4f);
    b.fraction->UpdateFraction(Value(b, 1, 2));
    b.fraction->UpdateFraction(Value(b, 1, 1));
    const auto back = b.sliceable->FittedPreSlicingLines();
    ASSERT_EQ(back.size(), 1u);
    // After 1/4 and 1/2 the full size gives the first fit again. Fitting from the previous result
    // instead of the drawn line would let errors, or parts clipped at a smaller size, build up.
    EXPECT_NEAR(back[0].start.x, fitOnce[0].start.x, 1e-4f);
    EXPECT_NEAR(back[0].start.y, fitOnce[0].start.y, 1e-4f);
    EXPECT_NEAR(back[0].end.y, fitOnce[0].end.y, 1e-4f);
    EXPECT_EQ(b.sliceable->preSlicingLines[0].start.x, -0.5f) << "the designer's line is kept as drawn";
}

}  // namespace
