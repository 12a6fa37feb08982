/*
 * Builds fraction blocks from templates and checks their shape, the digits they show, and how both
 * come through a cut. Make() sets a block's fraction through InitFraction; the tests that look at
 * shape or layout then run frames before reading the results. A block of fraction f has area 16f,
 * so a cut can share the value by the areas of the pieces. The cut test follows the order the
 * components need: clone, slice the polygon, split the fraction, clean up, destroy the source,
 * then finish each piece.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/FractionException.h"
#include "game/fractions/FractionRender.h"
#include "game/services/TransformExtensions.h"
#include "game/shapes/BlockFixture.h"
#include "game/shapes/VerticeHelper.h"

namespace blockstest {
namespace {

using game::FractionBehaviours;
using game::FractionRender;
using game::PolygonRendererBehaviour;

// A block together with the components the tests read. It is filled by position in Make() and in
// the cut test, so the order of the fields matters.
struct Block {
    eng::GameObject* go = nullptr;
    FractionBehaviours* fraction = nullptr;
    PolygonRendererBehaviour* poly = nullptr;
    FractionRender* render = nullptr;
    // Searches by name at any depth and also finds slots that are switched off. The result is not
    // checked for null, so the name must exist in the block.
    eng::SpriteRenderer* Image(const std::string& name) const {
        return game::TransformExtensions::FindDeepChild(&go->transform(), name)
            ->gameObject()
            .GetComponent<eng::SpriteRenderer>();
    }
    // Reads only the slot's own active flag. Alpha is separate: a slot can be on and still be
    // invisible, which is why some tests look at the colour instead.
    bool On(const std::string& name) const { return Image(name)->gameObject().activeSelf(); }
    // Which digit sprite a slot shows (".../digit_6.png" -> '6').
    char Digit(const std::string& name) const {
        // The 6 added below is the length of "digit_", so the character returned is the one right
        // after it. A path without that text gives '?'.
        const std::string& path = Image(name)->sprite->path();
        const auto at = path.rfind("digit_");
        return at == std::string::npos ? '?' : path[at + 6];
    }
};

class FractionBlockFixture : public BlockFixture {
  protected:
    // Both caches are static, so they are emptied to keep sprites and materials of one test from
    // reaching the next.
    FractionBlockFixture() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::TweenSystem::Of(runtime);
    }

    Block Make(
        int num, int den, const std::string& kind = "Ice",
        game::FractionHolderDef::FractionTemplateID id = game::FractionHolderDef::FractionTemplateID::Denom16,
        bool units = true) {
        eng::GameObject* go = eng::InstantiateTemplate("blocks/" + kind + "Block");
        Block b{go, go->GetComponent<FractionBehaviours>(),
                go->GetComponentInChildren<PolygonRendererBehaviour>(true),
                go->GetComponentInChildren<FractionRender>(true)};
        // Starts from a copy of the template's own definition, so fields that are not set here,
        // such as the slice limit, keep the template's values.
        game::FractionHolderDef def = b.fraction->MasterFractionHolderDef;
        def.num = num;
        def.den = den;
        def.fractionTemplateID = id;
        def.replaceFractionByUnits = units;
        b.fraction->InitFraction(def);
        return b;
    }
};

TEST_F(FractionBlockFixture, ABlockOfFractionFHasArea16F) {
    // The expected areas are 16, 8, 12, 8, 5 and 1. 2/4 has the same area as 1/2 and is there to
    // show that its terms are not reduced.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {1, 2}, {3, 4}, {2, 4}, {5, 16}, {1, 16}};
    std::vector<Block> blocks;
    for (auto [n, d] : cases)
        blocks.push_back(Make(n, d));
    runtime.RunFrames(2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double f = static_cast<double>(cases[i].first) / cases[i].second;
        ASSERT_NE(blocks[i].poly->Shape(), nullptr);
        EXPECT_NEAR(blocks[i].poly->Shape()->Area(), 16.0 * f, 1e-3)
            << cases[i].first << "/" << cases[i].second;
    }
    EXPECT_EQ(blocks[3].fraction->GetFraction()->Denominator(), 4) << "2/4 is kept unreduced";
}

TEST_F(FractionBlockFixture, ThreeSixteenthsLaysOutThreeOverSixteenCentredUnderAFullBar) {
    Block b = Make(3, 16);
    runtime.RunFrames(2);
    EXPECT_TRUE(b.On("Numerator0"));
    EXPECT_FALSE(b.On("Numerator1"));
    EXPECT_EQ(b.Digit("Numerator0"), '3');
    EXPECT_TRUE(b.On("Denominator0"));
    EXPECT_TRUE(b.On("Denominator1"));
    EXPECT_EQ(b.Digit("Denominator0"), '1');
    EXPECT_EQ(b.Digit("Denominator1"), '6');
    EXPECT_TRUE(b.On("Bar"));
    EXPECT_FALSE(b.On("Unit"));
    EXPECT_FALSE(b.On("QuestionMark"));

    // The layout is checked in digit widths. One digit sits at 0; two digits sit half a width to
    // either side, so that they touch at the centre.
    const float w = b.Image("Denominator0")->sprite->bounds().size().x;
    EXPECT_NEAR(b.Image("Numerator0")->transform().localPosition.x, 0.0f, 1e-5);
    EXPECT_NEAR(b.Image("Denominator0")->transform().localPosition.x, -w / 2, 1e-5);
    EXPECT_NEAR(b.Image("Denominator1")->transform().localPosition.x, w / 2, 1e-5);
    eng::SpriteRenderer* bar = b.Image("Bar");
    // The width drawn is the sprite's own width times its scale. The denominator has two digits
    // against one above, so the bar must be two digits wide.
    EXPECT_NEAR(bar->sprite->bounds().size().x * bar->transform().localScale.x, 2 * w, 1e-5)
        << "the bar spans the wider row";
    EXPECT_GT(b.Image("Numerator0")->transform().localPosition.y,
              b.Image("Denominator0")->transform().localPosition.y);
}

TEST_F(FractionBlockFixture, TooManyDigitsIsLoggedAndLeavesTheImages) {
    Block b = Make(1, 2, "Ice", game::FractionHolderDef::FractionTemplateID::BigFractions);
    runtime.RunFrames(2);
    ASSERT_EQ(b.Digit("Denominator0"), '2');
    eng::LogCapture log;
    // 100 needs three digits and the denominator has two slots. The update must be given up as a
    // whole, so the images still show the earlier 1/2.
    b.fraction->UpdateFraction(game::Fraction::CreateUnprettyFraction(
        12, 100, b.fraction->GetFraction()->AcceptableValues(), false));
    EXPECT_TRUE(log.Contains("Too many digits in the fraction to render: 12 / 100"));
    EXPECT_EQ(b.Digit("Denominator0"), '2');
    EXPECT_FALSE(b.On("Denominator1"));
}

TEST_F(FractionBlockFixture, WholeNumbersQuestionMarksAndZero) {
    Block unit = Make(2, 2);
    // The last argument turns off replacement by units, so 2/2 is written out as a fraction
    // instead of as the single digit 1.
    Block plain = Make(2, 2, "Ice", game::FractionHolderDef::FractionTemplateID::Denom16, false);
    Block hidden = Make(1, 4);
    game::FractionHolderDef def = hidden.fraction->MasterFractionHolderDef;
    def.hideWithQuestionMark = true;
    // Initialised a second time with the flag set: the question mark must replace the digits of
    // 1/4, not appear beside them.
    hidden.fraction->InitFraction(def);
    runtime.RunFrames(2);

    EXPECT_TRUE(unit.On("Unit"));
    EXPECT_EQ(unit.Digit("Unit"), '1');
    EXPECT_FALSE(unit.On("Bar"));
    EXPECT_FALSE(unit.On("Numerator0"));

    EXPECT_FALSE(plain.On("Unit"));
    EXPECT_EQ(plain.Digit("Numerator0"), '2');
    EXPECT_EQ(plain.Digit("Denominator0"), '2');

    EXPECT_TRUE(hidden.On("QuestionMark"));
    for (const char* name : {"Unit", "Bar", "Numerator0", "Denominator0"})
        EXPECT_FALSE(hidden.On(name)) << name;

    // A whole number 0 shows the digit 0 rather than indexing an empty list.
    unit.fraction->UpdateFraction(
        game::Fraction::CreateUnprettyFraction(0, 1, unit.fraction->GetFraction()->AcceptableValues(), true));
    EXPECT_TRUE(unit.On("Unit"));
    EXPECT_EQ(unit.Digit("Unit"), '0');
    // Zero has no digits in this decomposition, so code that shows a number must handle it
    // separately. Other numbers come out with the highest digit first.
    EXPECT_TRUE(FractionRender::DecomposeNumberInDigits(0).empty());
    EXPECT_EQ(FractionRender::DecomposeNumberInDigits(1203), (std::vector<int>{1, 2, 0, 3}));
}

TEST_F(FractionBlockFixture, TheDisplayFitsInsideTheShape) {
    std::vector<Block> blocks = {Make(1, 1), Make(5, 16), Make(3, 16), Make(1, 16)};
    // Shapes, jagged edges and rotation are set after Make() but before the frames run, so the
    // display has to fit the final outline.
    blocks[0].poly->shapeID = "Hexagon";
    blocks[2].poly->jaggedEdges = true;
    blocks[3].poly->shapeID = "IsoscelesTriangle";
    blocks[1].go->transform().localRotation = 30.0f;
    runtime.RunFrames(2);
    for (const Block& b : blocks) {
        const eng::Bounds box = b.render->CurrentBounds();
        const auto& verts = b.poly->Shape()->Vertices();
        const eng::Vector3 lo = box.min();
        const eng::Vector3 hi = box.max();
        // An empty box would lie inside any shape, so the box must first have some width.
        EXPECT_GT(hi.x - lo.x, 0.1f);
        for (eng::Vector3 c : {lo, hi, eng::Vector3{lo.x, hi.y, 0}, eng::Vector3{hi.x, lo.y, 0}}) {
            // The box is in the display's space and the vertices are in the block's, so each
            // corner goes through world space. This matters most for the block turned by 30
            // degrees.
            const eng::Vector3 w = b.render->transform().TransformPoint(c);
            const eng::Vector3 p = b.go->transform().InverseTransformPoint(w);
            EXPECT_TRUE(game::VerticeHelper::IsPointInsideShape(verts, {p.x, p.y}, false))
                << b.poly->shapeID << " corner (" << p.x << ", " << p.y << ")";
        }
    }
}

// Every slot follows, also the numerator digits grouped under ui_fraction_numerator (the
// part that flies over in an addition).
TEST_F(FractionBlockFixture, VisibleReachesEverySlotAndSkipsChildrenWithoutASprite) {
    for (const char* kind : {"Ice", "Addition"}) {
        SCOPED_TRACE(kind);
        Block b = Make(1, 2, kind);
        // A child with no SpriteRenderer, which SetVisible must pass over.
        eng::GameObject* marker = eng::GameObject::Create("Marker");
        marker->transform().SetParent(&b.render->transform());
        runtime.RunFrames(2);
        ASSERT_NE(game::TransformExtensions::FindDeepChild(&b.render->transform(), "ui_fraction_numerator"),
                  nullptr);
        for (const bool visible : {false, true}) {
            // Hidden first and then shown, so the alpha has to come back to 1. Slots that 1/2 does
            // not use are checked too, because a later value may switch them on.
            b.render->SetVisible(visible);
            for (const char* slot :
                 {"Numerator0", "Numerator1", "Bar", "Denominator0", "Denominator1", "Unit", "QuestionMark"})
                EXPECT_FLOAT_EQ(b.Image(slot)->color.a, visible ? 1.0f : 0.0f) << slot;
        }
    }
}

TEST_F(FractionBlockFixture, CuttingSharesTheFractionByAreaAndCountsSlices) {
    Block b = Make(1, 2);
    game::FractionHolderDef def = b.fraction->MasterFractionHolderDef;
    // Eighths allow the 3/8 and 1/8 this cut produces, and a limit of one slice means the digits
    // must vanish after a single cut.
    def.fractionTemplateID = game::FractionHolderDef::FractionTemplateID::Denom8;
    def.nbSlicesToInvisibility = 1;
    b.fraction->InitFraction(def);
    runtime.RunFrames(2);
    ASSERT_NEAR(b.poly->Shape()->Area(), 8.0, 1e-3);

    // A block tinted at run time has its own material instance; each piece must get its own.
    b.poly->GetComponent<eng::MeshRenderer>()->material().color = {0.9f, 0.9f, 1.0f, 1.0f};

    // What the slicing routine does: clone twice, split the polygon, split the fraction.
    eng::GameObject* left = eng::Instantiate(*b.go);
    eng::GameObject* right = eng::Instantiate(*b.go);
    // Area 8 is a square of side 2.83, so half is about 1.41. The cut at x = 0.71 leaves a width
    // of 2.12 on the left, three quarters of the side.
    const float half = std::sqrt(8.0f) / 2;
    // x = half/2 leaves three quarters of the area on the left of the upward line.
    b.poly->Slice({half / 2, -half}, {half / 2, half}, left, right);
    // Split shares the value by area, so the polygon must be sliced first. The areas are 6 and 2,
    // which turns 1/2 into 3/8 and 1/8.
    b.fraction->Split(left, right);
    b.fraction->CleanupBeforeSplit(left, right);
    eng::Object::Destroy(b.go);
    auto* lf = left->GetComponent<FractionBehaviours>();
    auto* rf = right->GetComponent<FractionBehaviours>();
    // Each piece is given the other one, and this happens only after both hold their share of the
    // fraction.
    lf->AfterSplit(right);
    rf->AfterSplit(left);
    runtime.RunFrames(2);

    EXPECT_EQ(lf->GetFraction()->Numerator(), 3);
    EXPECT_EQ(lf->GetFraction()->Denominator(), 8);
    EXPECT_EQ(rf->GetFraction()->Numerator(), 1);
    EXPECT_EQ(rf->GetFraction()->Denominator(), 8);
    EXPECT_NEAR(lf->meshRender->Shape()->Area(), 6.0, 1e-3);
    EXPECT_EQ(lf->nbSlices, 1u);
    auto* leftGraphics = lf->meshRender.get();
    // Both pieces were cloned from the same block, so a shared material or mesh would let a change
    // to one show on the other.
    EXPECT_NE(leftGraphics->GetComponent<eng::MeshRenderer>()->sharedMaterial(),
              rf->meshRender->GetComponent<eng::MeshRenderer>()->sharedMaterial());
    EXPECT_NE(leftGraphics->GetComponent<eng::MeshFilter>()->mesh(),
              rf->meshRender->GetComponent<eng::MeshFilter>()->mesh());
    // The outline copied from the cut block is replaced by one that follows the piece.
    int segments = 0;
    // There must be one segment for each vertex. Segments left over from the outline of the cut
    // block would make the count too high.
    for (eng::Transform* child : leftGraphics->transform().children())
        segments += child->gameObject().name == "CONTOUR_LINE_SEGMENT" ? 1 : 0;
    EXPECT_EQ(static_cast<std::size_t>(segments), leftGraphics->Shape()->Vertices().size());
    // Put together by hand because this piece came from a cut and not from Make(); it gives access
    // to the slots by name.
    const Block leftBlock{left, lf, leftGraphics, left->GetComponentInChildren<FractionRender>(true)};
    for (const char* slot : {"Numerator0", "Bar", "Denominator0"})
        EXPECT_FLOAT_EQ(leftBlock.Image(slot)->color.a, 0.0f)
            << slot << " hidden after the number of slices the definition asks";

    // A cut leaving a piece below 1/8 is refused before anything changes.
    eng::GameObject* l2 = eng::Instantiate(*right);
    eng::GameObject* r2 = eng::Instantiate(*right);
    auto* rp = right->GetComponentInChildren<PolygonRendererBehaviour>(true);
    const auto& v = rp->Shape()->Vertices();
    // The extent is measured from the vertices, as the piece of the first cut need not be centred
    // on its own origin.
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (auto p : v) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
        maxY = std::max(maxY, p.y);
    }
    // A tenth of the width shares 1/8 into 1/80 and 9/80, both below the smallest piece allowed.
    const float x = minX + (maxX - minX) * 0.1f;
    rp->Slice({x, minY}, {x, maxY}, l2, r2);
    // Slicing the polygon goes through; it is the fraction that refuses the cut. The cut piece
    // must keep its value, and its slice count must stay at the 1 left by the first cut.
    EXPECT_THROW(rf->Split(l2, r2), game::FractionException);
    EXPECT_EQ(rf->GetFraction()->Numerator(), 1);
    EXPECT_EQ(rf->nbSlices, 1u);
}

TEST_F(FractionBlockFixture, PassScaleToChildrenAcrossTwoCuts) {
    // The scales expected on a piece after one cut and after two, starting from a block scaled by
    // 2. PassToOne hands the scale to the first generation only, so it gives 2 and then 1.
    struct Case {
        FractionRender::PassToChildren mode;
        float first, second;
    };
    using P = FractionRender::PassToChildren;
    for (Case c :
         {Case{P::PassToNone, 1.0f, 1.0f}, Case{P::PassToAll, 2.0f, 2.0f}, Case{P::PassToOne, 2.0f, 1.0f}}) {
        Block b = Make(1, 2);
        b.render->additionalFractionScale = 2.0f;
        b.render->passScaleToChildren = c.mode;
        // Must come before the clone is taken, because the clone copies the scale and mode that
        // this call leaves. With PassToNone a clone taken earlier would still carry 2.
        b.render->PrepareSlice();
        auto* piece = eng::Instantiate(*b.go)->GetComponentInChildren<FractionRender>(true);
        EXPECT_FLOAT_EQ(piece->additionalFractionScale, c.first);
        piece->PrepareSlice();
        // The parent is cloned, not the display itself, so that the display is found among the
        // clone's children as in the first cut.
        auto* next = eng::Instantiate(piece->gameObject().transform().parent()->gameObject())
                         ->GetComponentInChildren<FractionRender>(true);
        EXPECT_FLOAT_EQ(next->additionalFractionScale, c.second);
    }
}

TEST_F(FractionBlockFixture, DenominatorPulseIsNotRestartedAndStopKeepsTheBlocksRotation) {
    Block b = Make(1, 4);
    b.fraction->rotateFraction = true;
    b.go->transform().localRotation = 45.0f;
    runtime.RunFrames(2);
    // The display is turned by -90 relative to its block, whatever the block's own 45 degrees.
    EXPECT_FLOAT_EQ(b.render->transform().localRotation, -90.0f);
    eng::SpriteRenderer* denom = b.Image("Denominator0");
    b.render->PulseDenominator({1.0f, 0.0f, 0.0f, 1.0f});
    // Enough frames to be in the middle of the pulse, when both size and colour differ from their
    // resting values.
    runtime.RunFrames(30);
    const eng::Vector3 during = denom->transform().localScale;
    EXPECT_NE(during.x, 1.0f) << "the denominator bumps in size";
    // The pulse colour is red, so the flash shows as a drop in the green channel.
    EXPECT_LT(denom->color.g, 0.99f) << "and flashes in the pulse colour";
    b.render->PulseDenominator({0.0f, 1.0f, 0.0f, 1.0f});  // ignored: still pulsing
    // The second colour has full green, so a green value that is still low shows that the first
    // pulse was not replaced.
    EXPECT_LT(denom->color.g, 0.99f);

    b.render->StopAllDenominatorAnimations();
    EXPECT_EQ(denom->transform().localScale, (eng::Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(denom->transform().localRotation, 0.0f);
    // The local rotation goes back to 0 and the world rotation stays at -45. Resetting the world
    // rotation instead would leave the digit upright in a turned block.
    EXPECT_NEAR(denom->transform().rotation(), 45.0f - 90.0f, 1e-3) << "turns with its block";
    EXPECT_FLOAT_EQ(denom->color.g, 1.0f);
    // A tween still running would overwrite the restored size and colour in a later frame.
    EXPECT_FALSE(eng::Tweens::IsTweening(denom->gameObject()));
}

}  // namespace
}  // namespace blockstest
