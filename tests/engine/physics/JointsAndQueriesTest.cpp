/*
 * Checks joints and spatial queries against positions worked out by hand, and the polygon splitter
 * without any world at all. Joints are set up by writing their fields, and the runtime builds or
 * updates the Box2D joint when a frame runs, so a frame has to pass before isActing() or the
 * bodies tell anything. Queries read colliders straight from the current world; they need a frame
 * first just where a transform was changed after the collider was made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <box2d/box2d.h>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonValidator.h"
#include "engine/physics/SpringJoint2D.h"

namespace {

using eng::GameObject;
using eng::Rigidbody2D;
using eng::RigidbodyType2D;
using eng::Vector2;

class JointsTest : public ::testing::Test, public physicstest::PhysicsFixture {};

// Takes the point through the object's transform and not the Box2D body, so the joint tests also
// cover the copy back from body to transform.
Vector2 World(const GameObject& go, Vector2 local) {
    const eng::Vector3 w = go.transform().TransformPoint({local.x, local.y, 0.0f});
    return {w.x, w.y};
}

TEST_F(JointsTest, HingeKeepsTwoBodiesTogether) {
    GameObject* a = Box("A", {0.0f, 5.0f}, {1.0f, 0.2f});
    GameObject* b = Box("B", {1.0f, 5.0f}, {1.0f, 0.2f});
    // With no connectedBody the joint holds to the world, at the point where the anchor stands
    // when it is made: (-0.5, 5).
    auto* pin = a->AddComponent<eng::HingeJoint2D>();  // A pinned to the world at its left end
    pin->anchor = {-0.5f, 0.0f};
    auto* hinge = b->AddComponent<eng::HingeJoint2D>();  // B hinged on A's right end
    // B's centre is at x = 1, so its left end is at 0.5, the same point as A's right end. The
    // anchors meet from the start and the hinge need not pull the bodies together.
    hinge->anchor = {-0.5f, 0.0f};
    hinge->connectedBody = a->GetComponent<Rigidbody2D>();
    runtime.RunFrames(120);
    ASSERT_TRUE(hinge->isActing());
    EXPECT_NEAR(Vector2::Distance(World(*b, {-0.5f, 0.0f}), World(*a, {0.5f, 0.0f})), 0.0f, 0.02f);
    EXPECT_NEAR(Vector2::Distance(World(*a, {-0.5f, 0.0f}), {-0.5f, 5.0f}), 0.0f, 0.02f);
    EXPECT_LT(b->transform().localPosition.y, 4.5f);  // it swung down

    // The connected body destroyed: the joint stops for good and says so.
    eng::Ref<eng::HingeJoint2D> pinRef(pin);
    // A's own pin goes with the object, which is why it is held through a Ref. The hinge sits on B
    // and outlives its partner, so it has to notice the loss itself.
    eng::Object::DestroyImmediate(a);
    runtime.RunFrame();
    EXPECT_TRUE(hinge->connectedBodyDestroyed());
    EXPECT_FALSE(hinge->isActing());
    EXPECT_FALSE(pinRef);
    runtime.RunFrames(10);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// Hangs an undamped weight on a spring and measures its frequency from the times at which it
// passes the rest height.
TEST_F(JointsTest, SpringOfTwoHertzOscillatesAtAboutTwoHertz) {
    GameObject* weight = Box("Weight", {0.0f, 0.0f}, {0.5f, 0.5f});
    weight->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    auto* spring = weight->AddComponent<eng::SpringJoint2D>();
    // Both auto-configure flags go off so that the values set by hand stand. A distance worked out
    // from the anchors would be the current 3, leaving the spring unstretched and the weight
    // still.
    spring->autoConfigureConnectedAnchor = false;
    spring->connectedAnchor = {0.0f, 3.0f};  // a world point
    spring->autoConfigureDistance = false;
    spring->distance = 2.0f;  // rest at y = 1: released 1 unit below it
    spring->frequency = 2.0f;
    spring->dampingRatio = 0.0f;
    // Count upward crossings of the rest height over 5 seconds.
    int crossings = 0;
    // Height relative to rest, starting at -1. An upward crossing is a change from below zero to
    // zero or above, which happens once per period.
    float previous = weight->transform().localPosition.y - 1.0f;
    double first = -1.0;
    double last = -1.0;
    for (int frame = 0; frame < 300; ++frame) {
        runtime.RunFrame();
        const float now = weight->transform().localPosition.y - 1.0f;
        if (previous < 0.0f && now >= 0.0f) {
            const double t = eng::Time::time();
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
        previous = now;
    }
    // Two hertz over 5 s gives about 10 upward crossings. The lower bound also ensures that the
    // division below has several periods to average over.
    ASSERT_GE(crossings, 8);
    // Crossings mark the ends of periods, so n of them span n - 1 periods: 10 crossings from 0.125
    // s to 4.625 s give 9 / 4.5 = 2.
    const double hertz = (crossings - 1) / (last - first);
    EXPECT_NEAR(hertz, 2.0, 0.15);
}

TEST_F(JointsTest, JointWaitsForItsBodiesAndFollowsFieldChanges) {
    GameObject* a = Box("A", {0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* b = Box("B", {3.0f, 0.0f}, {1.0f, 1.0f});
    // With gravity off on both bodies, the joint alone decides how far apart they are.
    a->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    b->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    auto* spring = a->AddComponent<eng::SpringJoint2D>();
    spring->frequency = 0.0f;  // a rod
    spring->connectedBody = b->GetComponent<Rigidbody2D>();
    runtime.RunFrame();
    EXPECT_TRUE(spring->isActing());
    EXPECT_NEAR(spring->distance, 3.0f, 1e-4f);  // worked out from the anchors
    // An inactive partner only suspends the joint, unlike a destroyed one:
    // connectedBodyDestroyed() stays false and the joint acts again once B is back.
    b->SetActive(false);
    runtime.RunFrame();
    EXPECT_FALSE(spring->isActing());
    EXPECT_FALSE(spring->connectedBodyDestroyed());
    b->SetActive(true);
    runtime.RunFrame();
    EXPECT_TRUE(spring->isActing());
    // The distance was worked out automatically at first, but a value assigned later must win and
    // reach the joint that already exists.
    spring->distance = 1.5f;  // shortened in place
    runtime.RunFrames(60);
    EXPECT_NEAR(Vector2::Distance(a->GetComponent<Rigidbody2D>()->position(),
                                  b->GetComponent<Rigidbody2D>()->position()),
                1.5f, 0.02f);
    spring->SetEnabled(false);
    runtime.RunFrame();
    EXPECT_FALSE(spring->isActing());
}

// What a body lists as its joints: those on its own object (enabled or not) and those
// elsewhere that hold it, also disabled or on an inactive object, but not a joint that only
// shares an object with something connected to it.
TEST_F(JointsTest, ABodyListsTheJointsOnItsObjectAndThoseConnectedToIt) {
    GameObject* a = Box("A", {0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* b = Box("B", {3.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* c = Box("C", {-3.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* d = Box("D", {0.0f, 3.0f}, {1.0f, 1.0f});
    Rigidbody2D* bodyA = a->GetComponent<Rigidbody2D>();
    Rigidbody2D* bodyB = b->GetComponent<Rigidbody2D>();
    auto* own = a->AddComponent<eng::SpringJoint2D>();
    own->connectedBody = bodyB;
    auto* ownToWorld = a->AddComponent<eng::HingeJoint2D>();
    // Disabled and without a connected body, yet still listed, because it sits on A's object.
    ownToWorld->SetEnabled(false);
    auto* fromC = c->AddComponent<eng::HingeJoint2D>();
    fromC->connectedBody = bodyA;
    auto* fromD = d->AddComponent<eng::SpringJoint2D>();
    fromD->connectedBody = bodyA;
    d->SetActive(false);
    // C now carries two joints to different bodies. A must list fromC but not this one, and B the
    // other way round.
    auto* cToB = c->AddComponent<eng::SpringJoint2D>();
    cToB->connectedBody = bodyB;
    runtime.RunFrame();

    const std::vector<eng::Joint2D*> ofA = bodyA->GetAttachedJoints();
    const std::vector<eng::Joint2D*> expectA = {own, ownToWorld, fromC, fromD};
    EXPECT_EQ(ofA, expectA);
    const std::vector<eng::Joint2D*> ofB = bodyB->GetAttachedJoints();
    const std::vector<eng::Joint2D*> expectB = {own, cToB};
    EXPECT_EQ(ofB, expectB);

    eng::Object::DestroyImmediate(fromC);
    const std::vector<eng::Joint2D*> after = bodyA->GetAttachedJoints();
    const std::vector<eng::Joint2D*> expectAfter = {own, ownToWorld, fromD};
    EXPECT_EQ(after, expectAfter) << "a destroyed joint is not listed";
}

// A joint made in the frame its objects were moved by code holds them where they now stand
// (the bodies are only teleported at the step).
TEST_F(JointsTest, AJointMadeRightAfterAMoveAnchorsWhereTheObjectsAreNow) {
    GameObject* a = Box("A", {0.0f, 0.0f}, {1.0f, 1.0f}, RigidbodyType2D::Static);
    // A static Box comes without a Rigidbody2D, so A gets one here; being static, it stays put
    // while B falls.
    a->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    GameObject* b = Box("B", {0.0f, -2.0f}, {1.0f, 1.0f});
    runtime.RunFrame();
    a->transform().localPosition = {5.0f, 3.0f, 0.0f};
    b->transform().localPosition = {5.0f, 1.0f, 0.0f};
    auto* spring = a->AddComponent<eng::SpringJoint2D>();
    // From the new places the anchors are (5, 3 - 0.5) = (5, 2.5) on A and (5, 1 + 0.5) = (5, 1.5)
    // on B. Taken from the old places, both would have x = 0.
    spring->anchor = {0.0f, -0.5f};
    spring->connectedAnchor = {0.0f, 0.5f};
    spring->connectedBody = b->GetComponent<Rigidbody2D>();
    runtime.RunFrame();
    ASSERT_TRUE(spring->isActing());
    const b2Vec2 onA = spring->joint()->GetAnchorA();
    const b2Vec2 onB = spring->joint()->GetAnchorB();
    EXPECT_NEAR(onA.x, 5.0f, 1e-3f);
    EXPECT_NEAR(onA.y, 2.5f, 1e-3f);
    EXPECT_NEAR(onB.x, 5.0f, 1e-3f);
    EXPECT_NEAR(onB.y, 1.5f, 0.05f) << "the connected anchor is on B, which has just started to fall";
}

class QueriesTest : public ::testing::Test, public physicstest::PhysicsFixture {};

TEST_F(QueriesTest, RaycastAllReturnsEveryHitInDistanceOrder) {
    // Created out of distance order, so the sorted result cannot come from creation order. Aside
    // lies 5 units above the ray and must be missed.
    Box("Far", {9.0f, 0.0f}, {1.0f, 1.0f}, RigidbodyType2D::Static);
    Box("Near", {3.0f, 0.0f}, {1.0f, 1.0f}, RigidbodyType2D::Static);
    Box("Middle", {6.0f, 0.0f}, {1.0f, 1.0f}, RigidbodyType2D::Static);
    Box("Aside", {6.0f, 5.0f}, {1.0f, 1.0f}, RigidbodyType2D::Static);
    // The direction has length 2, yet the distances expected below are in world units: Near's left
    // face is at 3 - 0.5 = 2.5, not at 1.25. The direction's length must not scale the result.
    auto hits = eng::Physics2D::RaycastAll({0.0f, 0.0f}, {2.0f, 0.0f});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_EQ(hits[1].collider->name(), "Middle");
    EXPECT_EQ(hits[2].collider->name(), "Far");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    // Limited length, a start inside a collider, and a zero-length ray.
    EXPECT_EQ(eng::Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f).size(), 2u);
    // The ray starts at Near's centre, which counts as a hit at distance 0. Middle's face is 2.5
    // away and within the 4 units; Far's is 5.5 away and is left out.
    auto inside = eng::Physics2D::RaycastAll({3.0f, 0.0f}, {1.0f, 0.0f}, 4.0f);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0].collider->name(), "Near");
    EXPECT_EQ(inside[0].distance, 0.0f);
    // With no length and no direction the ray acts as a test of its starting point, which lies in
    // Near.
    EXPECT_EQ(eng::Physics2D::RaycastAll({3.0f, 0.0f}, {0.0f, 0.0f}, 0.0f).size(), 1u);
}

TEST_F(QueriesTest, OverlapPointAreaAndBounds) {
    GameObject* a = Box("A", {0.0f, 0.0f}, {2.0f, 2.0f}, RigidbodyType2D::Static);
    GameObject* b = Box("B", {5.0f, 0.0f}, {2.0f, 2.0f}, RigidbodyType2D::Static);
    b->transform().localRotation = 45.0f;
    // B was turned after its collider was made, and this frame brings the rotation into the world.
    runtime.RunFrame();
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0.5f, 0.5f}), a->GetComponent<eng::Collider2D>());
    // Lies between A, which ends at x = 1, and the turned B, whose left corner is at 5 - √2, about
    // 3.59.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({2.5f, 0.0f}), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapAreaAll({-2.0f, -2.0f}, {10.0f, 2.0f}).size(), 2u);
    // The rotated box's corner region: inside its bounds but outside its shape.
    EXPECT_TRUE(eng::Physics2D::OverlapAreaAll({3.6f, 1.0f}, {3.7f, 1.1f}).empty());
    // A 2 by 2 box turned by 45 degrees has its corners √2 from the centre, so its bounds grow
    // from 1 to about 1.41 each way. That is why the area tested above can lie inside the bounds
    // and still miss the shape.
    const eng::Bounds2D bb = b->GetComponent<eng::Collider2D>()->bounds();
    EXPECT_NEAR(bb.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(bb.extents.x, std::sqrt(2.0f), 0.02f);  // with Box2D's 0.01 skin
    // A disabled collider is not found.
    a->GetComponent<eng::Collider2D>()->SetEnabled(false);
    // No frame runs between disabling and asking, so the collider must leave the queries at once.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
}

TEST(PolygonValidatorTest, DecompositionKeepsTheAreaInConvexPiecesOfAtMostEight) {
    // The areas are 3 for both L outlines and 16 - 6 = 10 for the U. The clockwise L checks that
    // the winding of the input does not matter.
    const std::vector<std::vector<Vector2>> outlines = {
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},                  // L, counter-clockwise
        {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}},                  // the same, clockwise
        {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}},  // U
    };
    for (const auto& outline : outlines) {
        const auto pieces = eng::PolygonValidator::Decompose(outline);
        ASSERT_FALSE(pieces.empty());
        float area = 0.0f;
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(eng::PolygonValidator::IsConvex(p));
            // The signed areas are added without abs, so a piece wound the wrong way would lower
            // the sum and fail the comparison below.
            area += eng::PolygonValidator::SignedArea(p);
        }
        EXPECT_NEAR(area, std::abs(eng::PolygonValidator::SignedArea(outline)), 1e-4f);
    }
}

}  // namespace
