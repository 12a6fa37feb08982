#include <vector>

#include "IceLavaFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/blocks/BlockBehaviour.h"
#include "game/slicing/SliceableBehaviour.h"

namespace iceandlavatest {
namespace {

using game::BlockBehaviour;

constexpr const char* kNotBuilt =
    "WARNING: BlockBehaviour expects SliceableBehaviour to be initialized before us!";

// A block is sliceable in a level; the tests give it that component so its shape can be found.
game::SliceableBehaviour* MakeSliceable(Block& b) {
    auto* s = b.go->GetComponent<game::SliceableBehaviour>();
    if (!s) s = b.go->AddComponent<game::SliceableBehaviour>();
    s->polyRenderer = b.poly.get();
    return s;
}

// The box around a block's outline, in its own frame.
struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

template <class Vertices>
Extent ExtentOf(const Vertices& vertices) {
    Extent e;
    for (const auto& v : vertices) {
        e.minX = std::min(e.minX, v.x), e.maxX = std::max(e.maxX, v.x);
        e.minY = std::min(e.minY, v.y), e.maxY = std::max(e.maxY, v.y);
    }
    return e;
}

TEST_F(IceLavaFixture, MassIsAreaTimesDensityAndFollowsEveryResize) {
    Block b = Make("Ice", 1, 4);
    auto* block = b.go->GetComponent<BlockBehaviour>();
    auto* body = b.go->GetComponent<eng::Rigidbody2D>();
    runtime.RunFrame();
    EXPECT_NEAR(body->mass(), 4.0f, 1e-3f);
    block->SetDensity(2.0f);
    EXPECT_NEAR(body->mass(), 8.0f, 1e-3f);
    // The template asks for automatic mass; the block's own must stick through the steps.
    runtime.RunFrames(10);
    EXPECT_NEAR(body->mass(), 8.0f, 1e-3f);

    b.fraction->UpdateFraction(b.fraction->GetFraction()->Add(*b.fraction->GetFraction(), true));
    runtime.RunFrame();
    EXPECT_NEAR(b.Area(), 8.0, 1e-3);
    EXPECT_NEAR(body->mass(), 16.0f, 1e-3f);
}

TEST_F(IceLavaFixture, WithoutMassFromDensityTheBodyKeepsItsOwnMass) {
    Block b = Make("Ice", 1, 4);
    auto* block = b.go->GetComponent<BlockBehaviour>();
    block->computeMassBasedOnDensity = false;
    auto* body = b.go->GetComponent<eng::Rigidbody2D>();
    body->SetUseAutoMass(false);
    body->SetExplicitMass(3.0f);
    runtime.RunFrame();
    block->SetDensity(5.0f);
    EXPECT_NEAR(body->mass(), 3.0f, 1e-4f);
}

// Anchors in the block's frame against its square of area 4 (side 2, centred on its bottom
// edge's middle one unit down). A point on an edge belongs to no piece and is dropped.
TEST_F(IceLavaFixture, AtStartAJointAnchoredOutsideTheShapeIsDropped) {
    Block b = Make("Ice", 1, 4);
    MakeSliceable(b);
    runtime.RunFrame();
    const auto [minX, maxX, minY, maxY] = ExtentOf(b.poly->Shape()->Vertices());
    const eng::Vector2 mid{(minX + maxX) / 2, (minY + maxY) / 2};
    const struct {
        const char* what;
        eng::Vector2 anchor;
        bool kept;
    } cases[] = {
        {"inside", mid, true},
        {"outside", {maxX + 1.0f, mid.y}, false},
        {"on an edge", {maxX, mid.y}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy of the started block, as a level or a cut makes one.
        eng::GameObject* copy = eng::Instantiate(*b.go);
        auto* hinge = copy->AddComponent<eng::HingeJoint2D>();
        hinge->anchor = c.anchor;
        eng::Ref<eng::HingeJoint2D> ref(hinge);
        runtime.RunFrame();
        EXPECT_EQ(static_cast<bool>(ref), c.kept);
        eng::Object::Destroy(copy);
    }
    EXPECT_FALSE(log.Contains(kNotBuilt));
}

TEST_F(IceLavaFixture, AfterACutOnlyThePieceHoldingTheAnchorKeepsTheHinge) {
    Block b = Make("Ice", 1, 1);
    MakeSliceable(b);
    auto* hinge = b.go->AddComponent<eng::HingeJoint2D>();
    runtime.RunFrame();
    const auto [minX, maxX, minY, maxY] = ExtentOf(b.poly->Shape()->Vertices());
    const float midX = (minX + maxX) / 2;
    const float midY = (minY + maxY) / 2;
    hinge->anchor = {midX + 1.0f, midY};  // in the right half
    ASSERT_TRUE(b.go->GetComponent<eng::HingeJoint2D>());

    // The cut as the sliceable component makes it: two clones, each given its half before
    // its first frame (left of the upward line to the first).
    eng::GameObject* left = eng::Instantiate(*b.go);
    eng::GameObject* right = eng::Instantiate(*b.go);
    b.poly->Slice({midX, minY}, {midX, maxY}, left, right);
    b.fraction->Split(left, right);
    eng::Ref<eng::HingeJoint2D> leftHinge(left->GetComponent<eng::HingeJoint2D>());
    eng::Ref<eng::HingeJoint2D> rightHinge(right->GetComponent<eng::HingeJoint2D>());
    ASSERT_TRUE(leftHinge && rightHinge);
    eng::Object::Destroy(b.go.get());
    runtime.RunFrame();

    auto* leftPoly = left->GetComponentInChildren<game::PolygonRendererBehaviour>(true);
    ASSERT_NE(leftPoly->Shape(), nullptr);
    EXPECT_NEAR(leftPoly->Shape()->Area(), 8.0, 1e-3);
    EXPECT_FALSE(leftHinge) << "its anchor fell on the other piece";
    EXPECT_TRUE(rightHinge);
}

TEST_F(IceLavaFixture, AJointWhoseConnectedBodyIsDestroyedGoesTheFrameAfter) {
    Block b = Make("Ice", 1, 4);
    Block other = Make("Ice", 1, 4, {6.0f, 0.0f});
    auto* hinge = b.go->AddComponent<eng::HingeJoint2D>();
    hinge->connectedBody = other.go->GetComponent<eng::Rigidbody2D>();
    eng::Ref<eng::HingeJoint2D> ref(hinge);
    runtime.RunFrames(5);
    ASSERT_TRUE(ref) << "a joint to a living body stays";

    eng::Object::Destroy(other.go.get());
    runtime.RunFrame();  // the body goes at the end of this frame
    runtime.RunFrame();  // the block notices and drops the joint
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(IceLavaFixture, AShapeIsFoundOnlyThroughABuiltSliceableBlock) {
    Block plain = Make("Ice", 1, 2);
    eng::Object::DestroyImmediate(plain.go->GetComponent<game::SliceableBehaviour>());
    Block sliceable = Make("Ice", 1, 2, {6.0f, 0.0f});
    auto* s = MakeSliceable(sliceable);
    auto* plainBlock = plain.go->GetComponent<BlockBehaviour>();
    auto* sliceableBlock = sliceable.go->GetComponent<BlockBehaviour>();

    // Before the first frame the polygon is not built yet.
    EXPECT_EQ(sliceableBlock->GetVertShape(), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, kNotBuilt), 1);
    runtime.RunFrame();
    EXPECT_EQ(sliceableBlock->GetVertShape(), sliceable.poly->Shape());
    EXPECT_NE(sliceableBlock->GetVertShape(), nullptr);
    EXPECT_EQ(plainBlock->GetVertShape(), nullptr) << "no sliceable component: no shape, no message";
    s->polyRenderer.reset();
    EXPECT_EQ(sliceableBlock->GetVertShape(), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, kNotBuilt), 2);
}

}  // namespace
}  // namespace iceandlavatest
