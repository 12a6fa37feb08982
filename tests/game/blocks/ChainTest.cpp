// Chains built between two anchor objects: their shape, how they follow cuts made through
// the engine's input, and how they go away with their anchors.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "game/blocks/AutoChainAnchorSpyBehaviour.h"
#include "game/blocks/AutoChainDampingCachingBehaviour.h"
#include "game/blocks/AutoChainSpringJointBehaviour.h"
#include "game/blocks/ChainBehaviour.h"
#include "game/blocks/ChainLineRendererBehaviour.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/InputFixture.h"
#include "game/services/HideFlagsHelper.h"
#include "game/slicing/SliceableBehaviour.h"

namespace {

using eng::GameObject;
using eng::Rigidbody2D;
using eng::Vector2;
using game::AutoChainAnchorSpyBehaviour;
using game::AutoChainSpringJointBehaviour;
using game::ChainLineRendererBehaviour;

// Shared helpers for the chain tests below. They build anchor objects and a chain, count what a
// chain leaves behind in the scene, and play a cut as mouse strokes. The helpers only set objects
// up: a test must run a frame before it can look at links, joints, lines or spies.
class ChainTest : public inputtest::InputFixture {
  protected:
    // Both caches are static, so whatever an earlier test loaded would still be there when this
    // one loads its sprites and the chain material. They are emptied before any helper can ask for
    // either.
    ChainTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
    }

    // A plain box with a body: static for beams, dynamic for things that hang.
    static GameObject* Box(const std::string& name, Vector2 at, Vector2 size,
                           eng::RigidbodyType2D type = eng::RigidbodyType2D::Static) {
        // The position is set before the body is added, so the body and its collider never exist
        // at the origin, where they could overlap another box.
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = {at.x, at.y, 0.0f};
        go->AddComponent<Rigidbody2D>()->SetBodyType(type);
        go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return go;
    }

    // An ice block of num/den (16ths), sliceable, not yet started.
    static GameObject* Ice(Vector2 at, int num, int den, eng::RigidbodyType2D type) {
        GameObject* go = eng::InstantiateTemplate("blocks/IceBlock");
        go->transform().localPosition = {at.x, at.y, 0.0f};
        auto* fraction = go->GetComponent<game::FractionBehaviours>();
        // The template's own definition is copied and only the fraction and its 16ths template are
        // changed, so the other settings of the block stay as the template has them. This has to
        // happen before the first frame.
        game::FractionHolderDef def = fraction->MasterFractionHolderDef;
        def.num = num;
        def.den = den;
        def.fractionTemplateID = game::FractionHolderDef::FractionTemplateID::Denom16;
        fraction->InitFraction(def);
        go->GetComponent<Rigidbody2D>()->SetBodyType(type);
        return go;
    }

    // A chain object with the link template and the damping cache, built on its first frame.
    static AutoChainSpringJointBehaviour* Chain(GameObject* first, Vector2 firstPos, GameObject* second,
                                                Vector2 secondPos, float perUnit = 0.3f) {
        // Since nothing is built until a frame runs, callers may still change the returned
        // component: the tests set the offset per link and the drags after this call. The anchor
        // positions are offsets in each anchor object's own frame, so {0, -0.25} on a beam 0.5
        // high is the middle of its lower edge.
        GameObject* go = GameObject::Create("Chain");
        auto* chain = go->AddComponent<AutoChainSpringJointBehaviour>();
        chain->firstAnchorObject = first;
        chain->secondAnchorObject = second;
        chain->firstAnchorPos = firstPos;
        chain->secondAnchorPos = secondPos;
        chain->chainLinkPrefab = {"blocks/ChainLink"};
        chain->chainLinkMaterial = eng::Material::Load("materials/blocks/Chain");
        chain->chainLinksPerUnits = perUnit;
        go->AddComponent<game::AutoChainDampingCachingBehaviour>();
        return chain;
    }

    // Objects whose name starts with `name` (instances of a template are named after it).
    static int Count(const std::string& name) {
        // Only the start of the name is compared, so "ChainLink" finds every link whatever follows
        // the name. For the same reason "Chain" would count the links along with the chain
        // objects. Empty entries in the object list are skipped.
        int n = 0;
        for (GameObject* go : GameObject::AllObjects())
            n += go && go->name.rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }
    // A null object counts as zero, which lets a test pass a reference to an anchor that may or
    // may not have been destroyed.
    static std::size_t Spies(const GameObject* go) {
        return go ? go->GetComponents<AutoChainAnchorSpyBehaviour>().size() : 0;
    }
    static std::size_t Springs(const GameObject* go) {
        return go ? go->GetComponents<eng::SpringJoint2D>().size() : 0;
    }
    static std::vector<game::FractionBehaviours*> Blocks() {
        return GameObject::FindObjectsOfType<game::FractionBehaviours>();
    }
    static Vector2 Pos(const GameObject* go) { return go->transform().position().xy(); }

    // Plays a whole stroke through the input fixture, with a stop halfway: from (0, 4.8) to (0,
    // 1.2) it passes (0, 3). Callers start and end beyond the block so that the line crosses it
    // completely. When this returns the cut has been made or refused, so the pieces can be looked
    // up at once.
    void Swipe(Vector2 from, Vector2 to) {
        Press(from);
        Move(from + (to - from) * 0.5f);
        Move(to);
        Release(to);
        runtime.RunFrame();  // the cut happens the frame after the release
    }
};

// Count, length, mass and angle of the links for a few anchor layouts.
TEST_F(ChainTest, LinksDivideTheAnchorLineEvenly) {
    // Where the links are made, not where they fall to.
    eng::Physics2D::Current().SetGravity({0.0f, 0.0f});
    // One anchor layout and what it should give: `length` is the rest length of each spring with
    // the offset included, and `masses` needs one entry per link because the loop below indexes it
    // by link.
    struct Case {
        const char* name;
        Vector2 a, b;
        float offset;
        int links;
        float length;
        std::vector<float> masses;
    };
    // At 0.3 per unit, 10 units give three springs of 10/3 with two links between them. Two units
    // give only 0.6, so a single spring spans the full distance with no link. An offset of 0.25
    // lengthens each spring without changing the number of links. Both slanting lines are also 10
    // long, being 6 by 8.
    const Case cases[] = {
        {"10 units apart", {-5, 0}, {5, 0}, 0.0f, 2, 10.0f / 3.0f, {0.1256f, 0.1884f}},
        {"2 units apart", {0, 1}, {0, -1}, 0.0f, 0, 2.0f, {}},
        {"with an offset per link", {-5, 0}, {5, 0}, 0.25f, 2, 10.0f / 3.0f + 0.25f, {0.1256f, 0.1884f}},
        {"slanting down", {0, 4}, {6, -4}, 0.0f, 2, 10.0f / 3.0f, {0.1256f, 0.1884f}},
        {"slanting up", {0, -4}, {-6, 4}, 0.0f, 2, 10.0f / 3.0f, {0.1256f, 0.1884f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Box("A", c.a, {0.5f, 0.5f});
        GameObject* b = Box("B", c.b, {0.5f, 0.5f});
        AutoChainSpringJointBehaviour* chain = Chain(a, {}, b, {});
        chain->distanceOffsetPerLink = c.offset;
        runtime.RunFrame();
        ASSERT_TRUE(chain->IsBuilt());
        EXPECT_NEAR(chain->chainLinkLength, c.length, 1e-3f);
        // This has to stop the test on a mismatch, because the loops below index the links and the
        // expected masses by this count.
        ASSERT_EQ(chain->chainLinks.size(), static_cast<std::size_t>(c.links));

        const Vector2 d = c.b - c.a;
        // The links should point from the first anchor to the second. The slanting cases cover two
        // opposite quadrants: (6, -8) gives about -53.13 degrees and (-6, 8) about 126.87, which a
        // plain arctangent of the slope could not tell apart.
        const float degrees = std::atan2(d.y, d.x) * 57.2957795f;
        // Collects the springs in chain order: the first sits on the first anchor object and each
        // link carries the one that leads onward. There is therefore one more joint than there are
        // links, and the second anchor object carries none of them.
        std::vector<eng::SpringJoint2D*> joints{a->GetComponent<eng::SpringJoint2D>()};
        for (int i = 0; i < c.links; ++i) {
            GameObject* link = chain->chainLinks[i].get();
            ASSERT_TRUE(link);
            EXPECT_NEAR(link->GetComponent<Rigidbody2D>()->mass(), c.masses[i], 1e-4f);
            EXPECT_NEAR(link->transform().rotation(), degrees, 1e-3f);
            // Two links cut the line into three equal parts, so from -5 to 5 they stand at about
            // -1.667 and 1.667.
            const Vector2 expected = c.a + d * (static_cast<float>(i + 1) / static_cast<float>(c.links + 1));
            // Longer springs push the links apart in the first step.
            const float near = c.offset == 0.0f ? 1e-4f : 0.05f;
            EXPECT_NEAR(Pos(link).x, expected.x, near);
            EXPECT_NEAR(Pos(link).y, expected.y, near);
            EXPECT_TRUE(game::HideFlagsHelper::IsSerializationPrevented(link));
            joints.push_back(link->GetComponent<eng::SpringJoint2D>());
        }
        // Every joint: the chain's rest length and springs, each holding the next body.
        for (std::size_t i = 0; i < joints.size(); ++i) {
            eng::SpringJoint2D* j = joints[i];
            ASSERT_TRUE(j);
            EXPECT_FLOAT_EQ(j->distance, chain->chainLinkLength);
            EXPECT_FLOAT_EQ(j->frequency, 10.0f);
            EXPECT_FLOAT_EQ(j->dampingRatio, 1.0f);
            // Joint i holds link i, and the last one holds the second anchor's body. With no
            // links, the spring on the first anchor holds the second body directly and is also the
            // chain's `secondObjectChainJoint`.
            Rigidbody2D* next = i + 1 < joints.size()
                                    ? chain->chainLinks[i].get()->GetComponent<Rigidbody2D>()
                                    : b->GetComponent<Rigidbody2D>();
            EXPECT_EQ(j->connectedBody.get(), next);
            EXPECT_TRUE(j->isActing());
        }
        EXPECT_EQ(chain->secondObjectChainJoint.get(), joints.back());
        EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), c.links + 1) << "one line a joint";
        EXPECT_EQ(Spies(a), 1u);
        EXPECT_EQ(Spies(b), 1u);
        EXPECT_TRUE(
            game::HideFlagsHelper::IsSerializationPrevented(a->GetComponent<AutoChainAnchorSpyBehaviour>()));
        EXPECT_TRUE(game::HideFlagsHelper::IsSerializationPrevented(joints.front()));

        // The line of the last joint runs from the last link to the second anchor.
        ChainLineRendererBehaviour* last = chain->lastJointLineRenderer.get();
        ASSERT_TRUE(last && last->lineRenderer);
        EXPECT_NEAR(last->lineRenderer->GetPosition(1).x, c.b.x, 1e-3f);
        EXPECT_NEAR(last->lineRenderer->GetPosition(1).y, c.b.y, 1e-3f);

        // The layouts share one scene, so each must clear up after itself: a line or link left
        // over here would spoil the next layout's counts. The counts below also check that the
        // chain takes its links and lines with it.
        eng::Object::DestroyImmediate(&chain->gameObject());
        eng::Object::DestroyImmediate(a);
        eng::Object::DestroyImmediate(b);
        runtime.RunFrame();
        EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), 0);
        EXPECT_EQ(Count("ChainLink"), 0);
    }
}

TEST_F(ChainTest, AnAnchorWithoutABodyIsAnErrorAndNoChain) {
    for (bool firstHasNoBody : {true, false}) {
        SCOPED_TRACE(firstHasNoBody ? "first" : "second");
        GameObject* beam = GameObject::Create("Beam");
        beam->transform().localPosition = {0.0f, 4.0f, 0.0f};
        GameObject* crate = Box("Crate", {0, -2}, {1, 1}, eng::RigidbodyType2D::Dynamic);
        // Swapping the pointers puts the object without a body in second place while it keeps the
        // name "Beam", so the same message is expected both times. The sums below cover both
        // objects and do not depend on which pointer is which.
        if (!firstHasNoBody) std::swap(beam, crate);
        AutoChainSpringJointBehaviour* chain = Chain(beam, {}, crate, {});
        eng::LogCapture captured;
        runtime.RunFrame();
        EXPECT_TRUE(
            captured.Contains("AutoChainSpringJointBehaviour on 'Chain': the anchor object 'Beam' has no "
                              "Rigidbody2D; the chain is not built"));
        EXPECT_FALSE(chain->IsBuilt());
        EXPECT_TRUE(chain->chainLinks.empty());
        EXPECT_EQ(Springs(beam) + Springs(crate), 0u);
        EXPECT_EQ(Spies(beam) + Spies(crate), 0u);
        EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), 0);
        eng::Object::DestroyImmediate(&chain->gameObject());
        eng::Object::DestroyImmediate(beam);
        eng::Object::DestroyImmediate(crate);
    }
}

// A beam with a 1/1 ice block hanging from it by four links, settled.
class HangingBlockTest : public ChainTest {
  protected:
    // The distance from anchor to anchor starts at 4.25 - 1.5 = 2.75. The drags are set before the
    // first frame, so the chain is built with them, and the 180 frames let the swinging die down
    // before a test reads the block's position.
    HangingBlockTest() {
        beam = Box("Beam", {0, 4.5f}, {6, 0.5f});
        block = Ice({0, 0}, 1, 1, eng::RigidbodyType2D::Dynamic);
        chain = Chain(beam, {0, -0.25f}, block, {0, 1.5f}, 1.0f);
        chain->secondObjectLinearDrag = 4.0f;
        chain->secondObjectAngularDrag = 4.0f;
        runtime.RunFrames(180);
    }

    GameObject* beam = nullptr;
    GameObject* block = nullptr;
    AutoChainSpringJointBehaviour* chain = nullptr;
};

// The chain's last joint sits on a link and not on the block, so a cut here leaves the joint where
// it is and only changes the body it holds. The line drawn from it has to move on to the new piece
// as well.
TEST_F(HangingBlockTest, CuttingTheBlockLeavesTheChainOnThePieceWithTheAnchor) {
    ASSERT_TRUE(chain->IsBuilt());
    ASSERT_EQ(chain->chainLinks.size(), 2u);
    const Vector2 at = Pos(block);
    ASSERT_GT(at.y, -3.0f) << "the block hangs in view";
    // The cut runs level through the block's position, while the anchor is 1.5 above it, so the
    // upper piece should keep the chain. Both pieces are new objects, which is why the held one
    // must differ from `block`.
    Swipe({at.x - 3.5f, at.y}, {at.x + 3.5f, at.y});
    const auto pieces = Blocks();
    ASSERT_EQ(pieces.size(), 2u);
    GameObject* held = chain->secondAnchorObject.get();
    ASSERT_TRUE(held);
    GameObject* other =
        &pieces[0]->gameObject() == held ? &pieces[1]->gameObject() : &pieces[0]->gameObject();
    ASSERT_NE(held, block);
    EXPECT_EQ(chain->secondObjectChainJoint->connectedBody.get(), held->GetComponent<Rigidbody2D>());
    ASSERT_TRUE(chain->lastJointLineRenderer);
    EXPECT_EQ(chain->lastJointLineRenderer->secondAnchorObject.get(), held);
    EXPECT_TRUE(chain->lastJointLineRenderer->lineRenderer);

    runtime.RunFrames(60);
    EXPECT_EQ(Spies(held), 1u);
    EXPECT_EQ(Spies(other), 0u) << "the copied spy removed itself";
    EXPECT_GT(Pos(held).y, at.y - 0.5f) << "the piece with the anchor still hangs";
    EXPECT_LT(Pos(other).y, at.y - 3.0f) << "the other piece fell";
    // The free piece lost the chain's damping; the held one keeps it.
    EXPECT_FLOAT_EQ(other->GetComponent<Rigidbody2D>()->drag(), 0.0f);
    EXPECT_FLOAT_EQ(held->GetComponent<Rigidbody2D>()->drag(), 4.0f);

    // The held piece cut again, upright and right of the anchor: the chain moves on to the
    // left piece.
    eng::Object::Destroy(other);
    runtime.RunFrames(60);
    // The position is read again because the lighter piece has settled at a new height. The anchor
    // is at x = 0 in the block's frame, so a cut 0.6 to the right leaves it on the left piece.
    const Vector2 again = Pos(held);
    Swipe({again.x + 0.6f, again.y + 2.5f}, {again.x + 0.6f, again.y - 1.5f});
    ASSERT_EQ(Blocks().size(), 2u);
    GameObject* heldAgain = chain->secondAnchorObject.get();
    ASSERT_TRUE(heldAgain);
    EXPECT_NE(heldAgain, held);
    EXPECT_LT(Pos(heldAgain).x, again.x + 0.6f);
    EXPECT_EQ(chain->secondObjectChainJoint->connectedBody.get(), heldAgain->GetComponent<Rigidbody2D>());
    runtime.RunFrames(30);
    EXPECT_EQ(Spies(heldAgain), 1u);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);
}

// A static ice block of 1/4 (2 x 2) holding a crate by a chain from a point right of its
// middle: cut through its middle, and refused as a sliver.
class ChainFromABlockTest : public ChainTest {
  protected:
    // The first anchor is at (0.5, 2.2) in the world and the crate's at (0.5, -0.5), so the chain
    // hangs straight down without a sideways pull. Being 0.5 right of the block's middle, the
    // anchor clearly belongs to the right piece when the block is cut at x = 0.
    ChainFromABlockTest() {
        top = Ice({0, 3}, 1, 4, eng::RigidbodyType2D::Static);
        crate = Box("Crate", {0.5f, -1.0f}, {1, 1}, eng::RigidbodyType2D::Dynamic);
        chain = Chain(top, {0.5f, -0.8f}, crate, {0, 0.5f}, 1.0f);
        runtime.RunFrames(120);
    }
    GameObject* top = nullptr;
    GameObject* crate = nullptr;
    AutoChainSpringJointBehaviour* chain = nullptr;
};

// Unlike the second anchor, the first one carries the joint itself, so the cut takes that joint
// away with the old block. The chain needs a new one on the right piece, tied to the same first
// link and with the same anchor numbers, or the crate would drop.
TEST_F(ChainFromABlockTest, CuttingTheFirstAnchorReattachesTheFirstJointToTheSameBody) {
    ASSERT_TRUE(chain->IsBuilt());
    ASSERT_FALSE(chain->chainLinks.empty());
    Rigidbody2D* firstLink = chain->chainLinks.front()->GetComponent<Rigidbody2D>();
    const Vector2 crateAt = Pos(crate);
    Swipe({0, 4.8f}, {0, 1.2f});
    ASSERT_EQ(Blocks().size(), 2u);
    GameObject* right = chain->firstAnchorObject.get();
    ASSERT_TRUE(right);
    ASSERT_NE(right, top);
    GameObject* left =
        &Blocks()[0]->gameObject() == right ? &Blocks()[1]->gameObject() : &Blocks()[0]->gameObject();
    eng::AnchoredJoint2D* joint = chain->firstObjectChainJoint.get();
    ASSERT_TRUE(joint);
    EXPECT_EQ(&joint->gameObject(), right);
    EXPECT_EQ(joint->connectedBody.get(), firstLink);
    EXPECT_EQ(joint->connectedAnchor, Vector2::zero());
    EXPECT_EQ(joint->anchor, (Vector2{0.5f, -0.8f}));
    ASSERT_TRUE(chain->firstJointLineRenderer);
    EXPECT_EQ(&chain->firstJointLineRenderer->gameObject(), right);

    runtime.RunFrames(60);
    EXPECT_TRUE(joint->isActing());
    // The pieces start as copies of the block and can bring copies of its spring, line and spy
    // with them. The piece without the anchor must end up with none of these, or the link would be
    // pulled from two sides.
    EXPECT_EQ(Springs(left), 0u) << "the other piece carries no chain joint";
    EXPECT_TRUE(left->GetComponents<ChainLineRendererBehaviour>().empty());
    EXPECT_EQ(Spies(left), 0u);
    EXPECT_EQ(Spies(right), 1u);
    EXPECT_NEAR(Pos(crate).y, crateAt.y, 0.3f) << "the crate still hangs";
    EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), static_cast<int>(chain->chainLinks.size()) + 1);
}

TEST_F(ChainFromABlockTest, ARefusedSliverLeavesTheChainHoldingAsBefore) {
    ASSERT_TRUE(chain->IsBuilt());
    Rigidbody2D* firstLink = chain->chainLinks.front()->GetComponent<Rigidbody2D>();
    const Vector2 crateAt = Pos(crate);
    eng::LogCapture captured;
    // The block reaches from -1 to 1, so this cut would split off a strip 0.07 wide and 2 high:
    // 0.14 out of an area of 4.
    Swipe({-0.93f, 4.8f}, {-0.93f, 1.2f});
    ASSERT_TRUE(captured.Contains("Slicing cancelled with message: ")) << "the sliver is refused";
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(chain->firstAnchorObject.get(), top);
    eng::AnchoredJoint2D* joint = chain->firstObjectChainJoint.get();
    ASSERT_TRUE(joint);
    EXPECT_EQ(&joint->gameObject(), top);
    EXPECT_EQ(joint->connectedBody.get(), firstLink);
    ASSERT_TRUE(chain->firstJointLineRenderer);
    EXPECT_TRUE(chain->firstJointLineRenderer->lineRenderer);

    runtime.RunFrames(120);
    EXPECT_TRUE(joint->isActing());
    // Exactly one spring and one spy show that the refused cut neither lost the chain's parts nor
    // left a second set on the block.
    EXPECT_EQ(Springs(top), 1u);
    EXPECT_EQ(Spies(top), 1u);
    EXPECT_NEAR(Pos(crate).y, crateAt.y, 0.3f) << "the crate still hangs";
    EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), static_cast<int>(chain->chainLinks.size()) + 1);
    // And the block can still be cut with the chain following.
    Swipe({0, 4.8f}, {0, 1.2f});
    EXPECT_EQ(Blocks().size(), 2u);
    ASSERT_TRUE(chain->firstObjectChainJoint);
    EXPECT_EQ(chain->firstObjectChainJoint->connectedBody.get(), firstLink);
}

// Each way a chain's anchor goes takes the chain with it, and gives the hanging object its
// own damping back once no chain holds it.
TEST_F(ChainTest, LosingAnAnchorRemovesTheChainAndGivesTheDampingBack) {
    // The tests run two chains to one shared crate. Losing a beam or the chain object should end
    // only the `held` chain, while losing the crate should end both.
    enum class Loss { DestroyFirst, DestroySecond, DeactivateFirst, DeactivateSecond, DestroyChainObject };
    struct Case {
        const char* name;
        Loss loss;
    };
    const Case cases[] = {{"first destroyed", Loss::DestroyFirst},
                          {"second destroyed", Loss::DestroySecond},
                          {"first deactivated", Loss::DeactivateFirst},
                          {"second deactivated", Loss::DeactivateSecond},
                          {"chain object destroyed", Loss::DestroyChainObject}};
    // Joints and lines hidden now and destroyed at the frame's end, or destroyed at once.
    struct Immediate {
        // The switch is static and would carry over into later tests. Resetting it in the
        // destructor also covers a failed ASSERT, which returns from the test early.
        explicit Immediate(bool on) { AutoChainSpringJointBehaviour::ENABLE_DESTROY_IMMEDIATE = on; }
        ~Immediate() { AutoChainSpringJointBehaviour::ENABLE_DESTROY_IMMEDIATE = false; }
    };
    for (bool immediate : {false, true}) {
        const Immediate scope(immediate);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (immediate ? ", destroyed at once" : ""));
            GameObject* beamA = Box("BeamA", {-3, 4}, {1, 0.5f});
            GameObject* beamB = Box("BeamB", {3, 4}, {1, 0.5f});
            GameObject* crate = Box("Crate", {0, -1}, {1, 1}, eng::RigidbodyType2D::Dynamic);
            Rigidbody2D* body = crate->GetComponent<Rigidbody2D>();
            body->SetDrag(0.2f);
            body->SetAngularDrag(0.3f);
            AutoChainSpringJointBehaviour* held = Chain(beamA, {}, crate, {}, 0.5f);
            AutoChainSpringJointBehaviour* other = Chain(beamB, {}, crate, {}, 0.5f);
            // After the loss `held` and `beamA` may point to destroyed objects. These references
            // turn empty instead, so only they are used for the checks that follow.
            eng::Ref<GameObject> heldGo = &held->gameObject();
            eng::Ref<GameObject> beamARef = beamA;
            held->secondObjectLinearDrag = 2.0f;
            held->secondObjectAngularDrag = 3.0f;
            other->secondObjectLinearDrag = 5.0f;
            runtime.RunFrames(2);
            ASSERT_TRUE(held->IsBuilt() && other->IsBuilt());
            const int links = static_cast<int>(held->chainLinks.size() + other->chainLinks.size());
            ASSERT_EQ(Count("ChainLink"), links);
            // Each drag is the larger of what the two chains ask for: linear 5 from 2 and 5, and
            // angular 3 from `held`, since the other chain sets none of its own.
            EXPECT_FLOAT_EQ(body->drag(), 5.0f);
            EXPECT_FLOAT_EQ(body->angularDrag(), 3.0f);
            // Whichever chain comes second must not mistake a drag already raised by the first for
            // the crate's own. If it stored that value, 0.2 could not come back at the end.
            EXPECT_FLOAT_EQ(other->secondObjectOriginalLinearDamping, 0.2f)
                << "both chains keep the crate's own";
            EXPECT_FLOAT_EQ(held->secondObjectOriginalLinearDamping, 0.2f);

            const bool crateGoes = c.loss == Loss::DestroySecond || c.loss == Loss::DeactivateSecond;
            switch (c.loss) {
                case Loss::DestroyFirst:
                    eng::Object::Destroy(beamA);
                    break;
                case Loss::DestroySecond:
                    eng::Object::Destroy(crate);
                    break;
                case Loss::DeactivateFirst:
                    beamA->SetActive(false);
                    break;
                case Loss::DeactivateSecond:
                    crate->SetActive(false);
                    break;
                case Loss::DestroyChainObject:
                    eng::Object::Destroy(&held->gameObject());
                    break;
            }
            runtime.RunFrames(2);
            EXPECT_FALSE(heldGo) << "the chain object is gone";
            if (crateGoes) {
                EXPECT_EQ(Count("ChainLink"), 0) << "both chains lost the crate";
                EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), 0);
            } else {
                EXPECT_EQ(Count("ChainLink"), static_cast<int>(other->chainLinks.size()));
                EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME),
                          static_cast<int>(other->chainLinks.size()) + 1);
                EXPECT_EQ(Springs(beamARef.get()), 0u);
                EXPECT_EQ(Spies(beamARef.get()), 0u);
                // The remaining chain still needs its spy on the crate. The ended chain's spy must
                // be gone, while the drag stays at 5 until the second chain has ended too.
                EXPECT_EQ(Spies(crate), 1u);
                EXPECT_FLOAT_EQ(body->drag(), 5.0f) << "the other chain still holds the crate";
                eng::Object::Destroy(beamB);
                runtime.RunFrames(2);
                EXPECT_EQ(Count("ChainLink"), 0);
                EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), 0);
                EXPECT_EQ(Spies(crate), 0u);
                EXPECT_FLOAT_EQ(body->drag(), 0.2f) << "its own damping is back";
                EXPECT_FLOAT_EQ(body->angularDrag(), 0.3f);
            }
            EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);
            // The roots are gathered first because destroying changes the list being walked. They
            // are held as references because destroying one, such as an anchor, can take others
            // with it, and those are then skipped. Children go with their parents, and the camera
            // and managers stay for the next case.
            std::vector<eng::Ref<GameObject>> left;
            for (GameObject* go : GameObject::AllObjects()) {
                if (go && go->name != "Main Camera" && go->name != "Managers" && !go->transform().parent())
                    left.emplace_back(go);
            }
            for (const eng::Ref<GameObject>& go : left) {
                if (go) eng::Object::DestroyImmediate(go.get());
            }
            runtime.RunFrame();
        }
    }
}

// A level torn down with chains in place, objects going in any order: nothing is touched
// after it is gone (the ASan run checks) and nothing is logged.
TEST_F(ChainTest, TearingDownInAnyOrderIsSafe) {
    const std::vector<std::vector<std::string>> orders = {{"Chain", "Beam", "Block"},
                                                          {"Beam", "Chain", "Block"},
                                                          {"Block", "Beam", "Chain"},
                                                          {"Beam", "Block", "Chain"}};
    for (const auto& order : orders) {
        GameObject* beam = Box("Beam", {0, 4.5f}, {6, 0.5f});
        GameObject* block = Ice({0, 0}, 1, 1, eng::RigidbodyType2D::Dynamic);
        Chain(beam, {0, -0.25f}, block, {0, 1.5f}, 1.0f);
        Chain(beam, {1, -0.25f}, block, {1, 1.5f}, 1.0f);
        runtime.RunFrames(3);
        for (const std::string& name : order) {
            // Both chains have the same name, so the search repeats until it finds nothing. The
            // loop can only end because the object is destroyed at once: one waiting for the
            // frame's end could be found again and again.
            while (GameObject* go = GameObject::Find(name))
                eng::Object::DestroyImmediate(go);
        }
        runtime.RunFrames(2);
        EXPECT_EQ(Count("ChainLink"), 0);
        EXPECT_EQ(Count(ChainLineRendererBehaviour::CHILD_NAME), 0);
    }
    // And once more left standing for the runtime's own teardown.
    GameObject* beam = Box("Beam", {0, 4.5f}, {6, 0.5f});
    GameObject* block = Ice({0, 0}, 1, 1, eng::RigidbodyType2D::Dynamic);
    Chain(beam, {0, -0.25f}, block, {0, 1.5f}, 1.0f);
    runtime.RunFrames(3);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);
}

// A hand-made chain: each link goes when the body its hinge holds is destroyed.
TEST_F(ChainTest, AHandMadeChainFallsApartFromTheTop) {
    GameObject* top = Box("Top", {0, 4}, {1, 0.5f});
    std::vector<eng::Ref<GameObject>> links;
    Rigidbody2D* above = top->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 3; ++i) {
        // The links hang at 3.5, 3.0 and 2.5, each hinged to the body above it, and the first to
        // the static top.
        GameObject* link = Box("Link", {0, 3.5f - 0.5f * i}, {0.2f, 0.4f}, eng::RigidbodyType2D::Dynamic);
        auto* hinge = link->AddComponent<eng::HingeJoint2D>();
        hinge->connectedBody = above;
        link->AddComponent<game::ChainBehaviour>();
        links.emplace_back(link);
        above = link->GetComponent<Rigidbody2D>();
    }
    runtime.RunFrames(5);
    for (const auto& link : links)
        EXPECT_TRUE(link);
    eng::Object::Destroy(top);
    // The links go one after another, since each notices only the loss of the body its own hinge
    // holds. Ten frames leave room for all three steps; checking after a single frame could find
    // the lower links still there.
    runtime.RunFrames(10);
    for (const auto& link : links)
        EXPECT_FALSE(link);
}

}  // namespace
