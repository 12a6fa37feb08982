/*
 * Checks how blocks that carry fractions add up, refuse each other, lose value to lava and are
 * cut. Contacts come either from physics, with blocks dropped onto a floor, or from direct calls
 * to OnCollisionEnter2D, which fix the order in which the rules hear them. An absorption is not
 * instant: the absorber counts it as pending, the absorbed block turns inert, and the sum is
 * written when the animation ends, so the tests run frames between a contact and its result. After
 * a sum or a cut, a block's area is expected to be 16 times its value.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "IceLavaFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/blocks/AdditionBlockBehaviour.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/services/TransformExtensions.h"
#include "game/slicing/SliceableBehaviour.h"

namespace iceandlavatest {
namespace {

using game::AdditionBlockBehaviour;
using game::FractionHolderDef;

// Must match the time the runtime's clock advances per frame, or each wait below covers a
// different span than it says.
constexpr int FRAMES_PER_SECOND = 60;

class AdditionFixture : public IceLavaFixture {
  protected:
    // kind "Addition" or "Ice", on a template that holds the value.
    Block MakeIn(const std::string& kind, int num, int den, eng::Vector2 at,
                 FractionHolderDef::FractionTemplateID id = FractionHolderDef::FractionTemplateID::Denom16) {
        // The kind is part of the template path: "Ice" gives "blocks/IceBlock".
        eng::GameObject* go = eng::InstantiateTemplate("blocks/" + kind + "Block");
        go->transform().localPosition = {at.x, at.y, 0.0f};
        auto* fraction = go->GetComponent<game::FractionBehaviours>();
        // Starts from a copy of the template's own definition, so that settings other than the
        // value and the fraction template stay as they are.
        FractionHolderDef def = fraction->MasterFractionHolderDef;
        def.num = num;
        def.den = den;
        def.fractionTemplateID = id;
        fraction->InitFraction(def);
        return {go, fraction, go->GetComponentInChildren<game::PolygonRendererBehaviour>(true)};
    }
    // Null for a block without the addition rule, such as plain ice or lava. Callers use this to
    // tell the kinds apart.
    static AdditionBlockBehaviour* Rule(const Block& b) {
        return b.go->GetComponent<AdditionBlockBehaviour>();
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame: 0.25 s is 15 frames, and a
    // product just below a whole number does not lose one.
    void Seconds(float s) { runtime.RunFrames(static_cast<int>(s * FRAMES_PER_SECOND + 0.5f)); }

    // Searches the whole hierarchy below the block and returns null when no child has the name.
    // The helpers below dereference the result, so they need a block whose template has that
    // child.
    static eng::GameObject* Child(const Block& b, const char* name) {
        eng::Transform* t = game::TransformExtensions::FindDeepChild(&b.go->transform(), name);
        return t ? &t->gameObject() : nullptr;
    }
    static bool DenominatorPulsing(const Block& b) {
        return eng::Tweens::IsTweening(*Child(b, "Denominator0"));
    }
    // Both the collider and the mesh must be off; a block with just one of them disabled does not
    // count as inert.
    static bool Inert(const Block& b) {
        return !b.go->GetComponent<eng::Collider2D>()->enabled() &&
               !Child(b, "Graphics")->GetComponent<eng::MeshRenderer>()->enabled();
    }
    // Finds the blocks of the whole scene, so a test that loops over cases has to destroy one
    // case's blocks before the next.
    static std::vector<game::FractionBehaviours*> Blocks() {
        return eng::GameObject::FindObjectsOfType<game::FractionBehaviours>();
    }
};

// Each pair rests one block on a long floor and drops the other on it, far from the others.
TEST_F(AdditionFixture, BlocksOfOneDenominatorAddWhenTheyMeet) {
    struct Case {
        const char* name;
        const char* lowerKind;
        int lowerNum, lowerDen, lowerPecking;
        const char* upperKind;
        int upperNum, upperDen, upperPecking;
        bool additionBlocksOnly;  // on the addition blocks
        // "lower", "upper" or "" (no addition): the block left holding the sum.
        const char* survivor;
        // Empty when the two must not add; the check loop branches on this field. A sum with an
        // empty survivor means that either block may be the one left.
        const char* sum;
    };
    // Pecking order is compared before size: 1/4 with order 2 absorbs 2/4 with order 1. With equal
    // orders the larger value absorbs, whether it lies below or falls from above.
    const std::vector<Case> cases = {
        {"the larger absorbs, lying below", "Addition", 2, 4, 0, "Addition", 1, 4, 0, false, "lower", "3/4"},
        {"the larger absorbs, falling on", "Addition", 1, 4, 0, "Addition", 2, 4, 0, false, "upper", "3/4"},
        {"the higher pecking order absorbs the larger", "Addition", 1, 4, 2, "Addition", 2, 4, 1, false,
         "lower", "3/4"},
        {"sums are not reduced", "Addition", 2, 4, 0, "Addition", 2, 4, 0, false, "", "4/4"},
        {"plain ice is absorbed", "Addition", 1, 4, 0, "Ice", 2, 4, 0, false, "lower", "3/4"},
        {"unless only addition blocks are", "Addition", 1, 4, 0, "Ice", 2, 4, 0, true, "", ""},
        {"past one", "Addition", 3, 4, 0, "Addition", 2, 4, 0, false, "lower", "5/4"},
    };
    Floor();
    std::vector<Block> lower, upper;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The pairs stand 12 units apart, with the last at x = 72, so blocks of different cases do
        // not meet.
        const float x = 12.0f * static_cast<float>(i);
        lower.push_back(MakeIn(cases[i].lowerKind, cases[i].lowerNum, cases[i].lowerDen, {x, 1.5f}));
        upper.push_back(MakeIn(cases[i].upperKind, cases[i].upperNum, cases[i].upperDen, {x, 6.0f}));
        // The pointers are used only within this pass, because a later push_back may move the
        // vectors' elements. Comparing with &lower[i] tells which column of the table applies.
        for (Block* b : {&lower[i], &upper[i]}) {
            if (auto* rule = Rule(*b)) {
                rule->peckingOrder = b == &lower[i] ? cases[i].lowerPecking : cases[i].upperPecking;
                rule->additionBlocksOnly = cases[i].additionBlocksOnly;
            }
        }
    }
    // Long enough for the upper blocks to fall and for the additions to finish.
    Seconds(3.0f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string survivor = c.survivor;
        // No addition expected, so both blocks must still show the values they started with.
        if (*c.sum == 0) {
            EXPECT_EQ(lower[i].Value(), std::to_string(c.lowerNum) + "/" + std::to_string(c.lowerDen));
            EXPECT_EQ(upper[i].Value(), std::to_string(c.upperNum) + "/" + std::to_string(c.upperDen));
            continue;
        }
        // Equal values: whichever heard the contact first.
        const Block& kept =
            survivor == "upper" || (survivor.empty() && lower[i].Gone()) ? upper[i] : lower[i];
        const Block& gone = &kept == &lower[i] ? upper[i] : lower[i];
        EXPECT_TRUE(gone.Gone());
        EXPECT_EQ(kept.Value(), c.sum);
        // A sum of 3/4 must cover an area of 12, and 5/4 an area of 20.
        EXPECT_NEAR(kept.Area(), 16.0 * kept.Number(), 1e-3) << "resized to the sum";
        // Slicing is blocked while an addition runs, so the absorber has to be released once the
        // sum is in.
        EXPECT_FALSE(kept.go->GetComponent<game::SliceableBehaviour>()->PreventSlicing()) << "free again";
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

TEST_F(AdditionFixture, TheSumArrivesAfterTheAnimationAndTheOtherNumeratorFliesAndFades) {
    Floor();
    Block a = MakeIn("Addition", 2, 4, {0, 1.5f});
    Block b = MakeIn("Addition", 1, 4, {0, 4.0f});
    // The second pair repeats the first 20 units away with the same values and heights, so the
    // speed-up flag is the only intended difference.
    Block fastA = MakeIn("Addition", 2, 4, {20, 1.5f});
    Block fastB = MakeIn("Addition", 1, 4, {20, 4.0f});
    Rule(fastA)->speedUpAnimationForPointFix = true;
    int frames = 0;
    // Stops at the first frame with an addition pending, so the waits below are counted from the
    // contact. The cap of 120 frames keeps a missed contact from looping forever.
    while (!Rule(a)->PendingAdditions() && frames++ < 120)
        runtime.RunFrame();
    ASSERT_EQ(Rule(a)->PendingAdditions(), 1);
    EXPECT_TRUE(Inert(b));
    EXPECT_TRUE(b.go->GetComponent<game::SliceableBehaviour>()->PreventSlicing());
    EXPECT_TRUE(a.go->GetComponent<game::SliceableBehaviour>()->PreventSlicing());
    EXPECT_TRUE(DenominatorPulsing(a) && DenominatorPulsing(b)) << "green";
    // Taken at the moment of contact as the point that B's numerator has to fly to.
    const eng::Vector3 target = Child(a, "ui_fraction_numerator")->transform().position();

    // 27 frames: well past the accelerated addition and just short of the normal one. The 6 frames
    // run further down must complete it, so its length is held between 0.45 s and 0.55 s.
    Seconds(0.45f);
    EXPECT_EQ(fastA.Value(), "3/4") << "the accelerated addition takes 0.1 s";
    EXPECT_EQ(a.Value(), "2/4");
    // Nearly there: B's numerator is over A's and almost faded.
    eng::GameObject* flying = Child(b, "ui_fraction_numerator");
    const eng::Vector3 at = flying->transform().position();
    EXPECT_NEAR(at.x, target.x, 0.2f);
    EXPECT_NEAR(at.y, target.y, 0.2f);
    EXPECT_LT(Child(b, "Numerator0")->GetComponent<eng::SpriteRenderer>()->color.a, 0.2f);
    Seconds(0.1f);
    EXPECT_EQ(a.Value(), "3/4");
    EXPECT_NEAR(a.Area(), 12.0, 1e-3);
    // B goes at the end of the frame that added it.
    EXPECT_TRUE(b.Gone());
    EXPECT_EQ(Rule(a)->PendingAdditions(), 0);
    EXPECT_TRUE(fastB.Gone());
}

TEST_F(AdditionFixture, DifferentDenominatorsRefuseAndFlashRedOncePerPartner) {
    // All three blocks use the same fraction template, so only their denominators differ.
    Block a = MakeIn("Addition", 1, 4, {0, 0}, FractionHolderDef::FractionTemplateID::Denom12);
    Block third = MakeIn("Addition", 1, 3, {10, 0}, FractionHolderDef::FractionTemplateID::Denom12);
    Block sixth = MakeIn("Ice", 1, 6, {20, 0}, FractionHolderDef::FractionTemplateID::Denom12);
    runtime.RunFrame();
    // Delivers a contact by hand and tells whether A pulses. Running tweens are stopped first, so
    // a pulse seen afterwards was started by this contact and is not left from an earlier one.
    auto touch = [&](const Block& other) {
        eng::Tweens::StopAll();
        Rule(a)->OnCollisionEnter2D(ContactWith(*other.go, {0, 0}));
        return DenominatorPulsing(a);
    };
    EXPECT_TRUE(touch(third));
    // Has to be checked before the next touch, which stops this tween too.
    EXPECT_TRUE(DenominatorPulsing(third));
    EXPECT_EQ(Rule(a)->LastGoThatTriggeredPulse(), third.go.get());
    EXPECT_FALSE(touch(third)) << "the same partner again";
    EXPECT_TRUE(touch(sixth));
    // Only the latest partner is remembered, so touching the sixth in between makes the third
    // count as new again.
    EXPECT_TRUE(touch(third)) << "after another partner";
    // Longer than a normal addition takes, so one started by mistake would have changed a value by
    // now.
    Seconds(1.0f);
    EXPECT_EQ(a.Value(), "1/4");
    EXPECT_EQ(third.Value(), "1/3");
    EXPECT_EQ(sixth.Value(), "1/6");
    EXPECT_EQ(Rule(a)->PendingAdditions(), 0);
}

// Two addition blocks side by side and a plain ice block dropped across the gap between
// them: it touches both in one physics step and only one of them may count it.
TEST_F(AdditionFixture, ABlockTouchingTwoAdditionBlocksAtOnceIsAddedOnce) {
    Floor();
    Block left = MakeIn("Addition", 2, 4, {-1.8f, 1.5f});
    Block right = MakeIn("Addition", 2, 4, {1.8f, 1.5f});
    Block ice = MakeIn("Ice", 1, 4, {0.0f, 5.0f});
    ice.go->transform().localScale = {3.0f, 0.5f, 1.0f};  // wide enough to bridge the gap
    Seconds(2.0f);
    EXPECT_TRUE(ice.Gone());
    std::vector<std::string> values{left.Value(), right.Value()};
    // Which of the two hears the contact first is left open. Sorting lets the test ask only that
    // one block has grown to 3/4 and the other is still 2/4.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"2/4", "3/4"}));
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// The same contacts delivered by hand, in the order a physics step buffers them.
TEST_F(AdditionFixture, ABlockBeingAbsorbedTakesPartInNothingElse) {
    struct Case {
        const char* name;
        const char* secondToHear;  // "addition" or "lava"
    };
    for (const Case& c : {Case{"a second addition block", "addition"}, Case{"lava", "lava"}}) {
        SCOPED_TRACE(c.name);
        Block a = MakeIn("Addition", 2, 4, {0, 0});
        // Compared through std::string, because comparing the two char pointers would compare
        // addresses, not text.
        Block other = c.secondToHear == std::string("lava") ? Make("Lava", 3, 4, {10, 0})
                                                            : MakeIn("Addition", 2, 4, {10, 0});
        Block ice = MakeIn("Ice", 1, 4, {20, 0});
        runtime.RunFrame();
        // The addition block hears the ice first and claims it. The second listener then hears the
        // same ice before any frame runs, while the absorption is still pending.
        Rule(a)->OnCollisionEnter2D(ContactWith(*ice.go, {0, 0}));
        if (auto* second = Rule(other)) {
            second->OnCollisionEnter2D(ContactWith(*ice.go, {0, 0}));
        } else {
            other.go->GetComponent<game::LavaBlockBehaviour>()->OnCollisionEnter2D(
                ContactWith(*ice.go, {0, 0}));
        }
        Seconds(1.0f);
        EXPECT_EQ(a.Value(), "3/4");
        // The second listener keeps its value: a second addition would make the block 3/4, and
        // lava that took the ice too would drop to 1/2.
        EXPECT_EQ(other.Value(), c.secondToHear == std::string("lava") ? "3/4" : "2/4");
        EXPECT_TRUE(ice.Gone());
        // The next case places its blocks at the same spots, so what is left of this one goes now.
        // The ice is already gone by then.
        for (const Block* b : {&a, &other})
            if (b->go) eng::Object::DestroyImmediate(b->go.get());
    }
}

TEST_F(AdditionFixture, IceTheLavaHasTakenIsNotAddedToo) {
    Block lava = Make("Lava", 3, 4, {0, 0});
    Block a = MakeIn("Addition", 2, 4, {10, 0});
    Block ice = MakeIn("Ice", 1, 4, {20, 0});
    runtime.RunFrame();
    // The reverse order of the test above: the lava hears the contact first, so the addition block
    // must leave the ice alone.
    lava.go->GetComponent<game::LavaBlockBehaviour>()->OnCollisionEnter2D(ContactWith(*ice.go, {0, 0}));
    Rule(a)->OnCollisionEnter2D(ContactWith(*ice.go, {0, 0}));
    Seconds(1.0f);
    // 3/4 less the ice's 1/4. Compared as a number, so it does not matter whether the result is
    // written 2/4 or 1/2.
    EXPECT_DOUBLE_EQ(lava.Number(), 0.5);
    EXPECT_EQ(a.Value(), "2/4");
    EXPECT_TRUE(ice.Gone());
}

// Two blocks falling on one addition block in the same step: both count, each added to the
// sum as it stands when its animation ends.
TEST_F(AdditionFixture, TwoAbsorptionsAtOnceBothCount) {
    Floor();
    Block a = MakeIn("Addition", 1, 4, {0, 1.0f});
    // Stretched wide and flat, so that both falling blocks land on it side by side.
    a.go->transform().localScale = {2.5f, 0.4f, 1.0f};
    Block b1 = MakeIn("Ice", 1, 4, {-1.6f, 4.0f});
    Block b2 = MakeIn("Ice", 1, 4, {1.6f, 4.0f});
    int frames = 0;
    while (Rule(a)->PendingAdditions() == 0 && frames++ < 120)
        runtime.RunFrame();
    // The loop ends on the first frame with anything pending, so a count of 2 means that both
    // contacts were heard in that same frame.
    EXPECT_EQ(Rule(a)->PendingAdditions(), 2) << "both in one step";
    Seconds(1.0f);
    // 1/4 + 1/4 + 1/4. If each addition used the value from the time of its contact, the second
    // would overwrite the first and leave 2/4.
    EXPECT_EQ(a.Value(), "3/4");
    EXPECT_TRUE(b1.Gone());
    EXPECT_TRUE(b2.Gone());
}

TEST_F(AdditionFixture, ABlockWhoseAbsorberGoesFirstIsGivenBack) {
    struct Case {
        const char* name;
        bool destroy;  // else deactivated, as the lava rule removes a block
    };
    for (const Case& c : {Case{"destroyed", true}, Case{"deactivated", false}}) {
        SCOPED_TRACE(c.name);
        Block a = MakeIn("Addition", 2, 4, {0, 0});
        Block b = MakeIn("Addition", 1, 4, {10, 3});
        runtime.RunFrame();
        eng::GameObject* numerator = Child(b, "ui_fraction_numerator");
        // The numerator leaves this place during the flight and must be back at exactly this
        // position once the block is given back.
        const eng::Vector3 home = numerator->transform().localPosition;
        Rule(a)->OnCollisionEnter2D(ContactWith(*b.go, {5, 1}));
        ASSERT_TRUE(Inert(b));
        // Stops midway through the animation, which at normal speed is still running after 0.45 s.
        Seconds(0.25f);
        if (c.destroy) {
            eng::Object::Destroy(a.go.get());
        } else {
            a.go->SetActive(false);
        }
        Seconds(1.0f);
        // Asserted, since the checks below read through the block's object.
        ASSERT_FALSE(b.Gone());
        EXPECT_EQ(b.Value(), "1/4");
        EXPECT_FALSE(Inert(b));
        EXPECT_FALSE(Rule(b)->isGettingAdded);
        EXPECT_FALSE(b.go->GetComponent<game::SliceableBehaviour>()->PreventSlicing());
        // It has to be a moving body again. There is no floor here, so the check of its height can
        // rely on it falling from y = 3.
        EXPECT_EQ(b.go->GetComponent<eng::Rigidbody2D>()->bodyType(), eng::RigidbodyType2D::Dynamic);
        EXPECT_LT(b.go->transform().position().y, 3.0f) << "it falls again";
        EXPECT_EQ(numerator->transform().localPosition, home);
        EXPECT_FLOAT_EQ(Child(b, "Numerator0")->GetComponent<eng::SpriteRenderer>()->color.a, 1.0f);
        // A deactivated absorber still exists and must be removed too; a destroyed one is skipped
        // by the null check.
        for (const Block* x : {&a, &b})
            if (x->go) eng::Object::DestroyImmediate(x->go.get());
    }
}

TEST_F(AdditionFixture, LavaTakesFromAnAdditionBlockWithoutSnapping) {
    Block a = MakeIn("Addition", 3, 4, {0, 0});
    Block lava = Make("Lava", 1, 4, {10, 0});
    runtime.RunFrame();
    lava.go->GetComponent<game::LavaBlockBehaviour>()->OnCollisionEnter2D(ContactWith(*a.go, {0, 0}));
    runtime.RunFrame();
    // 3/4 less 1/4. The text is compared, so the block must keep its quarters and not be rewritten
    // as 1/2. One frame is enough, as no animation is waited for.
    EXPECT_EQ(a.Value(), "2/4");
    EXPECT_TRUE(lava.Gone());
}

// Cuts through the middle of a block standing on the floor (vertical line in its own frame).
class AdditionCutFixture : public AdditionFixture {
  protected:
    void Cut(const Block& b, float atWidthShare) {
        auto* sliceable = b.go->GetComponent<game::SliceableBehaviour>();
        // Split needs an initialized block. A failed assertion here leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(sliceable->Initialized());
        const auto& v = sliceable->polyRenderer->Shape()->Vertices();
        float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
        for (const eng::Vector2 p : v) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The share runs from the left edge of the shape's bounds: with x from -2 to 2, a share of
        // 0.5 cuts at x = 0.
        const float x = minX + (maxX - minX) * atWidthShare;
        sliceable->Split({x, maxY}, {x, minY});
        runtime.RunFrame();
    }
    // Values of the blocks in the scene, sorted as text so that the order in which they are found
    // does not matter. Expected lists must be in text order too: "1/2" comes before "1/4".
    static std::vector<std::string> Values() {
        std::vector<std::string> out;
        for (auto* f : Blocks()) {
            const auto v = f->GetFraction();
            out.push_back(std::to_string(v->Numerator()) + "/" + std::to_string(v->Denominator()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AdditionCutFixture, ACutIntoOneDenominatorIsMergedBackUnlessSplitsAreAllowed) {
    struct Case {
        const char* name;
        int num;
        float share;
        bool allowSplit;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"halves of 2/4 merge back", 2, 0.5f, false, {"2/4"}},
        {"1/4 and 1/2 stand", 3, 1.0f / 3.0f, false, {"1/2", "1/4"}},
        {"allowed", 2, 0.5f, true, {"1/4", "1/4"}},
    };
    // Quarters written reduced where they can be: halves of 2/4 are 1/4 and 1/4, a third of
    // 3/4 is 1/4 and leaves 1/2.
    const auto quarters = FractionHolderDef::FractionTemplateID::Reduced4Denom;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block b = MakeIn("Addition", c.num, 4, {0, 0}, quarters);
        Rule(b)->allowSplit = c.allowSplit;
        // There is no floor in this test, so a static body keeps the block from falling while it
        // is cut.
        b.go->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
        runtime.RunFrame();
        // Read before the cut, since the block may no longer exist after it.
        const int cutBlock = b.go->GetInstanceID();
        Cut(b, c.share);
        runtime.RunFrame();
        EXPECT_EQ(Values(), c.after);
        for (auto* piece : Blocks()) {
            // Holds for a merged block as well: it also carries the id of the block that was cut.
            EXPECT_EQ(piece->GetComponent<AdditionBlockBehaviour>()->createdFromSplit, cutBlock);
            EXPECT_NEAR(piece->meshRender->Shape()->Area(), 16.0 * piece->GetFraction()->Number(), 1e-3);
        }
        // Values() looks at the whole scene, so a piece left over here would appear in the next
        // case's result.
        for (auto* piece : Blocks())
            eng::Object::DestroyImmediate(&piece->gameObject());
    }
}

// The two pieces of an allowed cut lie side by side on the floor without adding; once one of
// them ends a contact they are blocks like any other, and one dropped on the other adds.
TEST_F(AdditionCutFixture, PiecesOfOneCutAddOnlyAfterOneOfThemEndsAContact) {
    eng::GameObject* floor = Floor();
    floor->tag = "Ground";
    // Half of 4/8 is 2/8 on each side, so the pieces share a denominator and would add if they
    // were ordinary blocks.
    Block b = MakeIn("Addition", 4, 8, {0, 1.5f}, FractionHolderDef::FractionTemplateID::Denom8);
    Rule(b)->allowSplit = true;
    Seconds(1.0f);
    Cut(b, 0.5f);
    Seconds(1.0f);
    ASSERT_EQ(Values(), (std::vector<std::string>{"2/8", "2/8"})) << "side by side, not added";
    // One piece lifted away ends its contacts (the floor, the other piece); dropped back onto
    // the other, the two meet afresh.
    game::FractionBehaviours* first = Blocks()[0];
    const eng::GameObject& other = Blocks()[1]->gameObject();
    // Set down 8 units to the side, clear of the other piece, and left long enough to land there.
    first->transform().localPosition = {other.transform().position().x + 8.0f, 6.0f, 0.0f};
    Seconds(1.5f);
    EXPECT_EQ(Values(), (std::vector<std::string>{"2/8", "2/8"}));
    first->transform().localPosition = {other.transform().position().x, 6.0f, 0.0f};
    first->transform().localRotation = 90.0f;  // lying across the other's top
    // Moving the transform is not relied on to stop the body, so the drop is made to start from
    // rest.
    first->GetComponent<eng::Rigidbody2D>()->SetVelocity({0.0f, 0.0f});
    Seconds(2.0f);
    // Checked through the scene and not through the two references above, as one of those blocks
    // is absorbed by now.
    EXPECT_EQ(Values(), (std::vector<std::string>{"4/8"}));
}

// With splits allowed until the block first lands, a cut in the air stands and a cut on the
// ground is merged back.
TEST_F(AdditionCutFixture, TouchingTheGroundEndsAllowedSplits) {
    eng::GameObject* floor = Floor();
    floor->tag = "Ground";
    Block b = MakeIn("Addition", 4, 8, {0, 8.0f}, FractionHolderDef::FractionTemplateID::Denom8);
    Rule(b)->allowSplit = true;
    Rule(b)->disallowSplitAfterSurfaceCollision = true;
    runtime.RunFrame();
    Cut(b, 0.5f);
    // Checked while the pieces are still in the air, where the cut must stand.
    EXPECT_EQ(Values(), (std::vector<std::string>{"2/8", "2/8"}));
    Seconds(2.0f);
    // Landing must have cleared the flag on both pieces, although it was set on the block they
    // were cut from.
    for (auto* piece : Blocks())
        EXPECT_FALSE(piece->GetComponent<AdditionBlockBehaviour>()->allowSplit);
    // Filled in the same order as MakeIn does: object, fraction, renderer.
    Block piece{&Blocks()[0]->gameObject(), Blocks()[0], Blocks()[0]->meshRender.get()};
    Cut(piece, 0.5f);
    runtime.RunFrame();
    // The cut piece is back at 2/8 next to the untouched one. Without the merge the list would be
    // 1/8, 1/8, 2/8.
    EXPECT_EQ(Values(), (std::vector<std::string>{"2/8", "2/8"})) << "1/8 and 1/8 merged back";
    EXPECT_EQ(Blocks().size(), 2u);
}

TEST_F(AdditionFixture, TheTextureBreathesBetweenItsScaleAndASliverMore) {
    Block a = MakeIn("Addition", 1, 2, {0, 0});
    Block quiet = MakeIn("Addition", 1, 2, {10, 0});
    // With this flag set, the block's texture is expected to stay still, so it serves as the
    // reference for the breathing one.
    Rule(quiet)->additionBlocksOnly = true;
    runtime.RunFrame();
    auto scale = [](const Block& b) {
        return Child(b, "Graphics")->GetComponent<eng::MeshRenderer>()->material().mainTextureScale.x;
    };
    float lo = scale(a), hi = lo;
    // Two seconds of frames, enough for the scale to reach both ends of its swing.
    for (int frame = 0; frame < 120; ++frame) {
        runtime.RunFrame();
        lo = std::min(lo, scale(a));
        hi = std::max(hi, scale(a));
    }
    // Together the two bounds hold the swing to about 0.01, on a scale that rests at 0.5.
    EXPECT_GT(hi - lo, 0.009f);
    EXPECT_LT(hi - lo, 0.0105f);
    // The step that turns at the bottom shows the offset before it is clamped: a sliver below.
    EXPECT_GE(lo, 0.5f - 0.0253f / 60.0f - 1e-6f);
    EXPECT_FLOAT_EQ(scale(quiet), 0.5f);
}

}  // namespace
}  // namespace iceandlavatest
