/*
 * Runs small scenes frame by frame and checks that Rigidbody2D, the colliders and Box2D stay in
 * step with the game objects. The tests place objects through their transforms, let frames pass,
 * then compare transform and body or count what a ContactLog component has recorded. A transform
 * written by a test reaches its body at the next frame's step, so checks on a moved body come
 * after a RunFrame. The expected numbers rest on a frame of 1/60 s and on Floor() having its top
 * at y = 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace {

using eng::GameObject;
using eng::Rigidbody2D;
using eng::RigidbodyType2D;
using eng::Vector2;
using physicstest::ContactLog;

// GoogleTest builds a new instance of the fixture for each test, so a test starts with its own
// runtime, world and log, and nothing it leaves behind reaches the next one.
class BodiesTest : public ::testing::Test, public physicstest::PhysicsFixture {};

TEST_F(BodiesTest, BoxFallsAndRestsOnTheFloorWithItsTransformInStep) {
    Floor();
    GameObject* box = Box("Box", {0.0f, 3.0f}, {1.0f, 1.0f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    // Half a second is enough to see the fall; the 150 frames after it give the box time to land
    // and settle.
    runtime.RunFrames(30);
    EXPECT_LT(box->transform().localPosition.y, 3.0f);  // falling, and the transform follows
    runtime.RunFrames(150);
    // The floor's top is at y = 0 and the box is 1 high, so its centre rests at 0.5. The tolerance
    // leaves room for the small gap or overlap the solver keeps between touching shapes.
    EXPECT_NEAR(box->transform().localPosition.y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.01f);
    // Compared exactly, because the transform is meant to hold the body's own position and not a
    // separately computed one.
    EXPECT_EQ(rb->position().y, box->transform().localPosition.y);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(BodiesTest, TransformMovesKinematicAndDynamicBodies) {
    GameObject* k = Box("Kinematic", {0.0f, 0.0f}, {1.0f, 1.0f}, RigidbodyType2D::Kinematic);
    auto* rb = k->GetComponent<Rigidbody2D>();
    runtime.RunFrame();
    k->transform().localPosition = {4.0f, 2.0f, 0.0f};
    k->transform().localRotation = 30.0f;
    // The transform fields are plain writes, so the body learns of the move and the turn when this
    // frame steps.
    runtime.RunFrame();
    EXPECT_FLOAT_EQ(rb->position().x, 4.0f);
    EXPECT_FLOAT_EQ(rb->position().y, 2.0f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-4f);
    // A kinematic body with a velocity moves its transform.
    rb->SetVelocity({60.0f, 0.0f});
    rb->SetAngularVelocity(90.0f);
    // One frame of 1/60 s at 60 units/s moves the body 1 unit, from x = 4 to 5, and at 90
    // degrees/s turns it 1.5 degrees, from 30 to 31.5. Angular velocity is thus in degrees here,
    // while Box2D itself works in radians.
    runtime.RunFrame();
    EXPECT_NEAR(k->transform().localPosition.x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(k->transform().localRotation, 31.5f, 1e-3f);
}

// A step reads the bodies at rest only from the world's records of them: whatever wakes or
// moves one (its transform, a joint, a retype, a sibling leaving the list) must still reach
// Box2D and come back to the transform.
TEST_F(BodiesTest, BodiesAtRestStillFollowWhateverMovesOrWakesThem) {
    // The boxes are spaced so that they touch the floor but not one another; a contact between two
    // of them could wake a body that the test expects to be woken by something else.
    Floor();
    GameObject* first = Box("First", {-6.0f, 0.5f}, {1.0f, 1.0f});
    GameObject* hung = Box("Hung", {0.0f, 0.5f}, {1.0f, 1.0f});
    GameObject* lever = Box("Lever", {1.5f, 0.5f}, {1.0f, 1.0f});
    GameObject* last = Box("Last", {6.0f, 0.5f}, {1.0f, 1.0f});
    auto* hinge = hung->AddComponent<eng::HingeJoint2D>();  // Hung hangs on Lever's centre
    // Hung stands at x = 0, so the local anchor (1.5, 0) is the world point (1.5, 0.5), which is
    // Lever's centre.
    hinge->anchor = {1.5f, 0.0f};
    hinge->connectedBody = lever->GetComponent<Rigidbody2D>();
    // Box2D puts a body to sleep after it has been still for a while. The sleep check below is an
    // ASSERT because the rest of the test says nothing about resting bodies unless they really are
    // asleep.
    runtime.RunFrames(120);
    for (GameObject* go : {first, hung, lever, last})
        ASSERT_TRUE(go->GetComponent<Rigidbody2D>()->IsSleeping()) << go->name;

    // Moved by the game while asleep: teleported and woken.
    last->transform().localPosition = {8.0f, 3.0f, 0.0f};
    runtime.RunFrame();
    auto* lastBody = last->GetComponent<Rigidbody2D>();
    // Just x is compared exactly: nothing pushes the body sideways, while y may already have
    // changed as it starts to fall.
    EXPECT_EQ(lastBody->position().x, 8.0f);
    EXPECT_TRUE(lastBody->IsAwake());
    runtime.RunFrames(20);
    EXPECT_LT(last->transform().localPosition.y, 3.0f) << "it falls, and its transform follows";

    // Woken only through a joint: Lever lifted drags Hung up with it.
    lever->transform().localPosition = {1.5f, 4.0f, 0.0f};
    // Hung's own transform is not touched here, so its rise has to come from Box2D through the
    // hinge and be copied back to a transform whose body was asleep. Resting height is 0.5, so a y
    // above 1 shows it was really lifted.
    runtime.RunFrames(3);
    EXPECT_TRUE(hung->GetComponent<Rigidbody2D>()->IsAwake());
    EXPECT_GT(hung->transform().localPosition.y, 1.0f);
    EXPECT_EQ(hung->transform().localPosition.y, hung->GetComponent<Rigidbody2D>()->position().y);

    // A body leaving from the front of the list: the others keep their own records.
    eng::Object::DestroyImmediate(first);
    // Long enough for the others to settle again, so that the next move of Last once more starts
    // from a body at rest, now with one body fewer in the list.
    runtime.RunFrames(240);
    last->transform().localPosition = {-3.0f, 0.5f, 0.0f};
    last->transform().localRotation = 45.0f;
    runtime.RunFrame();
    EXPECT_EQ(lastBody->position().x, -3.0f);
    EXPECT_NEAR(lastBody->rotation(), 45.0f, 1e-4f);

    // Made static, moved, then dynamic: it falls from where it was put.
    GameObject* late = GameObject::Create("Late");
    // Put together while inactive, so the position, the static type and the box size are set
    // before the object enters the world.
    late->SetActive(false);
    late->transform().localPosition = {3.0f, 0.5f, 0.0f};
    auto* lateBody = late->AddComponent<Rigidbody2D>();
    lateBody->SetBodyType(RigidbodyType2D::Static);
    late->AddComponent<eng::BoxCollider2D>()->SetSize({1.0f, 1.0f});
    late->SetActive(true);
    runtime.RunFrames(5);
    late->transform().localPosition = {3.0f, 5.0f, 0.0f};
    runtime.RunFrames(5);
    // Gravity does not act on a static body, so after five frames it stands exactly where the
    // transform put it.
    EXPECT_EQ(lateBody->position().y, 5.0f);
    lateBody->SetBodyType(RigidbodyType2D::Dynamic);
    runtime.RunFrames(20);
    EXPECT_LT(late->transform().localPosition.y, 5.0f);
    EXPECT_EQ(late->transform().localPosition.y, lateBody->position().y);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// Auto mass takes the mass from the shapes; SetMass then replaces it and must scale the inertia by
// the same factor while leaving the centre of mass alone. No frame runs in this test, so the
// getters have to be right straight after each setter.
TEST_F(BodiesTest, ExplicitMassKeepsTheCentreOfMassAndScalesInertia) {
    GameObject* go = GameObject::Create("Offset");
    auto* rb = go->AddComponent<Rigidbody2D>();
    auto* box = go->AddComponent<eng::BoxCollider2D>();
    box->SetSize({2.0f, 1.0f});
    // The offset moves the centre of mass away from the body's origin, to x = 1. With a centred
    // box, a SetMass that reset the centre to the origin would go unnoticed.
    box->SetOffset({1.0f, 0.0f});
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-5f);  // area × density 1
    const Vector2 center = rb->centerOfMass();
    const float inertia = rb->inertia();
    rb->SetMass(5.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    EXPECT_NEAR(rb->centerOfMass().x, center.x, 1e-5f);
    // The mass goes from 2 to 5, a factor of 2.5, and for an unchanged shape inertia is
    // proportional to mass.
    EXPECT_NEAR(rb->inertia(), inertia * 2.5f, 1e-4f);
    // Shapes changing keep the explicit mass.
    box->SetSize({4.0f, 1.0f});
    // The box now has an area of 4, so a mass worked out again from the shapes would be 4 and not
    // 5.
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    // Zero and NaN are refused with an exception. NaN needs its own case because a plain "mass <=
    // 0" test is false for it.
    EXPECT_THROW(rb->SetMass(0.0f), std::invalid_argument);
    EXPECT_THROW(rb->SetMass(NAN), std::invalid_argument);
}

TEST_F(BodiesTest, TwelveVertexConvexPolygonWeighsItsAreaTimesDensity) {
    // A regular twelve-sided outline of radius 2, one corner every 30 degrees, listed
    // counter-clockwise.
    std::vector<Vector2> path;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 12.0f;
        path.push_back({2.0f * std::cos(a), 2.0f * std::sin(a)});
    }
    // Twelve triangles from the centre, each with area 0.5 · 2 · 2 · sin(30°) = 1, add up to 12.
    // With density 1.5 the expected mass is 18.
    const float area = 0.5f * 12.0f * 4.0f * std::sin(2.0f * 3.14159265f / 12.0f);  // 12.0
    GameObject* go = GameObject::Create("Dodecagon");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetUseAutoMass(true);
    auto* poly = go->AddComponent<eng::PolygonCollider2D>();
    poly->SetDensity(1.5f);
    poly->SetPath(0, path);
    EXPECT_GT(poly->shapeCount(), 1);  // more than Box2D's 8 vertices: split
    EXPECT_NEAR(rb->mass(), area * 1.5f, 1e-3f);
    // The outline is symmetric about the origin, so pieces that overlapped or left a gap on one
    // side would shift the centre of mass away from zero.
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-4f);
}

// Feeds the polygon collider outlines that Box2D could not take as they are. Each must be
// repaired, split, or dropped with a warning that names the object.
TEST_F(BodiesTest, BadOutlinesNeverReachBox2D) {
    struct Case {
        const char* label;
        std::vector<Vector2> path;
        // Number of Box2D shapes the outline should end up as; 0 means it is refused.
        int shapes;
    };
    // In "duplicates" the repeated corners, and the one just 0.0001 away from its neighbour, must
    // merge into a plain square. The sliver has three distinct corners but is 10 long and 0.001
    // high, so counting points is not enough to refuse it. The L has one inward corner and splits
    // into two convex pieces.
    const std::vector<Case> cases = {
        {"duplicates", {{0, 0}, {0, 0}, {1, 0}, {1, 0.0001f}, {1, 1}, {0, 1}, {0, 1}}, 1},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"one point", {{1, 1}, {1, 1}, {1, 1}}, 0},
        {"two points", {{0, 0}, {5, 5}}, 0},
        {"sliver", {{0, 0}, {10, 0}, {5, 0.001f}}, 0},
        {"not a number", {{0, 0}, {1, 0}, {NAN, 1}}, 0},
        {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        GameObject* go = GameObject::Create(std::string("Shape ") + c.label);
        go->AddComponent<Rigidbody2D>()->SetUseAutoMass(true);
        auto* poly = go->AddComponent<eng::PolygonCollider2D>();
        poly->SetPath(0, c.path);
        EXPECT_EQ(poly->shapeCount(), c.shapes);
        const bool warned = log.Count(eng::LogSeverity::Warning, std::string("'Shape ") + c.label + "'") > 0;
        // Holds in both directions: a refused outline must warn, and one that was repaired or
        // split must stay quiet.
        EXPECT_EQ(warned, c.shapes == 0);
    }
    runtime.RunFrames(5);  // and the world steps with what was built
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

class ContactsTest : public ::testing::Test, public physicstest::PhysicsFixture {};

TEST_F(ContactsTest, EnterAndExitArriveOnceAfterTheStepWithContactPoints) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0.0f, 1.0f}, {1.0f, 1.0f});
    auto* boxLog = box->AddComponent<ContactLog>();
    // The box starts with its underside at y = 0.5, so no contact exists at first and the enter
    // comes from a real landing.
    runtime.RunFrames(120);
    ASSERT_EQ(boxLog->Count("enter"), 1);
    ASSERT_EQ(floorLog->Count("enter"), 1);
    EXPECT_EQ(boxLog->entries[0].other, "Floor");
    EXPECT_EQ(floorLog->entries[0].other, "Box");
    // Box2D locks its world while stepping and allows no bodies to be created or destroyed then.
    // An unlocked world shows that the callback came after the step, when a handler may change
    // things.
    EXPECT_FALSE(boxLog->entries[0].worldLocked);
    EXPECT_GE(boxLog->entries[0].contacts, 1u);
    EXPECT_TRUE(eng::Physics2D::IsTouching(*box->GetComponent<eng::Collider2D>(),
                                           *floor->GetComponent<eng::Collider2D>()));

    // Lifted away: one exit each, no contact points.
    box->transform().localPosition = {0.0f, 10.0f, 0.0f};
    runtime.RunFrames(2);
    EXPECT_EQ(boxLog->Count("exit"), 1);
    EXPECT_EQ(floorLog->Count("exit"), 1);
    EXPECT_EQ(boxLog->entries.back().contacts, 0u);
    EXPECT_FALSE(eng::Physics2D::IsTouching(*box->GetComponent<eng::Collider2D>(),
                                            *floor->GetComponent<eng::Collider2D>()));
}

TEST_F(ContactsTest, DisablingOrDestroyingAColliderDeliversExit) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* a = Box("A", {-2.0f, 0.5f}, {1.0f, 1.0f});
    GameObject* b = Box("B", {2.0f, 0.5f}, {1.0f, 1.0f});
    runtime.RunFrames(10);
    // Both boxes start with their undersides level with the floor's top, so they touch it almost
    // at once.
    ASSERT_EQ(floorLog->Count("enter"), 2);

    // The pair ends here because the shape goes away and not because the bodies part; the exit
    // must still reach the floor's log.
    a->GetComponent<eng::Collider2D>()->SetEnabled(false);
    runtime.RunFrame();
    EXPECT_EQ(floorLog->Count("exit"), 1);
    EXPECT_EQ(floorLog->entries.back().other, "A");

    eng::Object::Destroy(b);
    runtime.RunFrame();  // destroyed at the frame's end; the exit comes in the same frame
    EXPECT_EQ(floorLog->Count("exit"), 2);
    // Further steps must not report the destroyed box's exit again.
    runtime.RunFrames(3);
    EXPECT_EQ(floorLog->Count("exit"), 2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// The floor's handler destroys the box it has just been told about, while callbacks from the same
// step may still be waiting. Both boxes start 0.1 above the floor at the same height, so they land
// together.
TEST_F(ContactsTest, HandlerThatDestroysTheOtherBodyOnEnterIsSafe) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    floorLog->destroyOtherOnEnter = true;
    GameObject* a = Box("A", {0.0f, 0.6f}, {1.0f, 1.0f});
    // Gives the contact a receiver on A's side too, which is gone once the floor's handler has
    // run.
    auto* aLog = a->AddComponent<ContactLog>();
    Box("B", {3.0f, 0.6f}, {1.0f, 1.0f});
    // A Ref turns false when its object is destroyed, so it can still be asked afterwards, when
    // the raw pointer must not be used.
    eng::Ref<GameObject> aRef(a);
    (void)aLog;
    runtime.RunFrames(30);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(floorLog->Count("enter"), 2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    // The floor has no Rigidbody2D, so with both boxes gone the list of bodies is empty.
    EXPECT_EQ(eng::Physics2D::Current().bodies().size(), 0u);
}

TEST_F(ContactsTest, BodyTypeChangeInsideEnterReportsNoSpuriousExit) {
    // Box2D drops a body's contacts when its type changes; the ones that hold again after
    // the next step are no news to the game.
    Floor();
    GameObject* box = Box("Box", {0.0f, 0.6f}, {1.0f, 1.0f});
    auto* boxLog = box->AddComponent<ContactLog>();
    // On enter the log switches the body to kinematic and back to dynamic, so the type ends as it
    // was but Box2D has dropped the contact in between.
    boxLog->retypeOnEnter = true;
    runtime.RunFrames(20);
    EXPECT_EQ(boxLog->Count("enter"), 1);
    EXPECT_EQ(boxLog->Count("exit"), 0);
    EXPECT_EQ(box->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(ContactsTest, TriggersReportEnterAndExitAndDoNotPush) {
    // The zone covers y from -2 to 2. The ball starts at 3 and has to pass below -3, so it both
    // enters and leaves.
    GameObject* zone = Box("Zone", {0.0f, 0.0f}, {4.0f, 4.0f}, RigidbodyType2D::Static);
    zone->GetComponent<eng::Collider2D>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().localPosition = {0.0f, 3.0f, 0.0f};
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<eng::CircleCollider2D>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    runtime.RunFrames(90);
    EXPECT_LT(ball->transform().localPosition.y, -3.0f);  // fell through
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);
    EXPECT_EQ(ballLog->Count("trigger-enter"), 1);
    // A trigger pair reports through the trigger callbacks alone, with no collision enter beside
    // them.
    EXPECT_EQ(ballLog->Count("enter"), 0);
    ASSERT_FALSE(zoneLog->entries.empty());
    EXPECT_EQ(zoneLog->entries[0].other, "Ball");
}

}  // namespace

namespace {

class BodyLifeTest : public ::testing::Test, public physicstest::PhysicsFixture {};

TEST_F(BodyLifeTest, CollidersJoinABodyAddedLaterAndFallBackWhenItGoes) {
    GameObject* go = GameObject::Create("Late");
    go->transform().localPosition = {0.0f, 5.0f, 0.0f};
    auto* box = go->AddComponent<eng::BoxCollider2D>();
    // Without a Rigidbody2D on the object the collider still has a shape in the world, but does
    // not move.
    EXPECT_EQ(box->attachedRigidbody(), nullptr);  // static for now
    auto* rb = go->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    runtime.RunFrames(10);
    const float fallen = go->transform().localPosition.y;
    EXPECT_LT(fallen, 5.0f);
    // Removing the body must hand its shape over to static ground at the place reached so far, not
    // drop it and not return it to y = 5.
    eng::Object::DestroyImmediate(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(box->shapeCount(), 1);
    runtime.RunFrames(10);
    EXPECT_EQ(go->transform().localPosition.y, fallen);  // static again: it stays put
    // A child collider belongs to the parent's body, placed by its local transform.
    GameObject* parent = Box("Parent", {10.0f, 5.0f}, {1.0f, 1.0f});
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    child->transform().localPosition = {2.0f, 0.0f, 0.0f};
    auto* childBox = child->AddComponent<eng::BoxCollider2D>();
    EXPECT_EQ(childBox->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
    // The parent at x = 10 plus the local offset of 2 gives 12. No frame has run since the child
    // was moved, so the bounds must take the transform into account at once.
    EXPECT_NEAR(childBox->bounds().center.x, 12.0f, 1e-4f);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// Deactivating removes the Box2D body at once, while the component keeps the velocity and gives it
// to the new body on activation. The floor sees this as an exit followed by a second enter.
TEST_F(BodyLifeTest, DeactivatedBodyLeavesTheWorldAndComesBackWithItsVelocity) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0.0f, 0.5f}, {1.0f, 1.0f});
    runtime.RunFrames(5);
    ASSERT_EQ(floorLog->Count("enter"), 1);
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetVelocity({2.0f, 0.0f});
    box->SetActive(false);
    EXPECT_EQ(rb->body(), nullptr);
    runtime.RunFrame();
    EXPECT_EQ(floorLog->Count("exit"), 1);
    // The floor reaches up to y = 0, so the box was the one collider that could have been found at
    // this point.
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0.0f, 0.5f}), nullptr);
    box->SetActive(true);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 0.2f);
    runtime.RunFrames(3);
    EXPECT_EQ(floorLog->Count("enter"), 2);
}

}  // namespace

namespace {

class TriggerLifeTest : public ::testing::Test, public physicstest::PhysicsFixture {};

TEST_F(TriggerLifeTest, DestroyingWhatIsInATriggerDeliversTriggerExitWithIt) {
    GameObject* zone = Box("Zone", {0.0f, 0.0f}, {4.0f, 4.0f}, RigidbodyType2D::Static);
    zone->GetComponent<eng::Collider2D>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Box("Ball", {0.0f, 0.0f}, {0.5f, 0.5f});
    // Without gravity the ball stays in the zone's middle, so an exit can come from its
    // destruction but not from falling out.
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    runtime.RunFrames(2);
    ASSERT_EQ(zoneLog->Count("trigger-enter"), 1);
    // Destroy waits for the end of the next frame, and the exit must arrive within that same
    // frame, still carrying the ball's name.
    eng::Object::Destroy(ball);
    runtime.RunFrame();
    ASSERT_EQ(zoneLog->Count("trigger-exit"), 1);
    EXPECT_EQ(zoneLog->entries.back().other, "Ball");
    // Outside a frame too.
    GameObject* second = Box("Second", {0.0f, 0.0f}, {0.5f, 0.5f});
    second->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    runtime.RunFrames(2);
    // DestroyImmediate runs with no frame around it, so the exit must be delivered during the
    // call. The frames after it check that the next steps do not repeat it.
    eng::Object::DestroyImmediate(second);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 2);
    runtime.RunFrames(2);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

}  // namespace
