// Values Box2D's Debian build aborts on (non-finite, huge, degenerate) are refused by the
// physics layer with a line naming the object and the field; the world keeps stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace {

using eng::GameObject;
using eng::LogSeverity;
using eng::PhysicsLimits;
using eng::Rigidbody2D;
using eng::RigidbodyType2D;
using eng::Vector2;

constexpr float kInf = std::numeric_limits<float>::infinity();
// Not constexpr like kInf, because std::nanf is an ordinary library call. NaN compares unequal to
// itself, so the tests look for it through isfinite or its printed name, not with ==.
const float kNaN = std::nanf("");
// What a reader makes of "1e39" when it stores a float.
const float k1e39 = static_cast<float>(1e39);

// Looks at x, y and the rotation only; z and the scale are left out, so a transform scaled out of
// the world still counts as finite here.
bool Finite(const GameObject& go) {
    const eng::Vector3 p = go.transform().localPosition;
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(go.transform().localRotation);
}

// log, runtime, Floor and Box come from the PhysicsFixture base. GoogleTest builds a new fixture
// object for each TEST_F, but the cases looped over inside one test share a log and a world, which
// is why those loops clear the log and often destroy their objects.
class BadValuesTest : public ::testing::Test, public physicstest::PhysicsFixture {
  protected:
    // The captured lines, for failure messages.
    std::string Lines() const {
        // Gives one "severity: message" row per captured line, so a failed count shows what was
        // logged instead.
        std::string out;
        for (const eng::LogLine& line : log.lines())
            out += std::string(eng::ToString(line.severity)) + ": " + line.message + "\n";
        return out;
    }

    // Steps on: nothing aborted, nothing threw, every body still finite.
    void StepsCleanly(int frames = 30) {
        // A Box2D assertion would end the whole process here, so getting past this line is itself
        // the check that nothing aborted.
        runtime.RunFrames(frames);
        // Counts back to the last log.Clear(), not just over these frames. Errors and warnings are
        // not looked at, so a test that expects a certain number of them must count them itself.
        EXPECT_EQ(log.Count(LogSeverity::Exception), 0) << Lines();
        for (Rigidbody2D* rb : eng::Physics2D::Current().bodies())
            EXPECT_TRUE(Finite(rb->gameObject())) << rb->name();
    }
};

// The three aborts seen from mutated scene files, each now a clean line.
TEST_F(BadValuesTest, TheAbortsFromMutatedScenesAreRefusedWithALine) {
    Floor();
    // A position of 1e39, read as float infinity (b2Body's constructor asserted).
    GameObject* far = GameObject::Create("Far");
    // Set before the components are added, so that the body and the collider both meet the bad
    // position while they are being created.
    far->transform().localPosition = {k1e39, 2.0f, 0.0f};
    auto* farBody = far->AddComponent<Rigidbody2D>();
    far->AddComponent<eng::BoxCollider2D>();
    // The component stays on the object without a Box2D body, so code that calls body() has to
    // allow for null.
    EXPECT_EQ(farBody->body(), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error, "Rigidbody2D on 'Far': transform position (inf, 2)"), 1)
        << Lines();
    // The collider reports the position on its own account, which makes two lines for 'Far': one
    // from each component.
    EXPECT_EQ(log.Count(LogSeverity::Error, "BoxCollider2D on 'Far': transform position (inf, 2)"), 1)
        << Lines();

    // A collider size of 3.4e38 (time of impact asserted on the NaN it made).
    GameObject* huge = Box("Huge", {3.0f, 2.0f}, {1.0f, 1.0f});
    // 3.4e38 is still a finite float, just under the largest one (about 3.403e38), so an isfinite
    // check alone would let it through. The size has to be held to a range.
    huge->GetComponent<eng::BoxCollider2D>()->SetSize({3.4e38f, 3.4e38f});
    EXPECT_EQ(log.Count(LogSeverity::Error, "BoxCollider2D on 'Huge': size (3.4e+38, 3.4e+38)"), 1)
        << Lines();
    EXPECT_EQ(huge->GetComponent<eng::BoxCollider2D>()->size(), Vector2::one());

    // A polygon vertex of -9.2e18 (the mass reset asserted on the inertia it lost).
    GameObject* spike = GameObject::Create("Spike");
    // Automatic mass goes on before the collider is added, so that the mass is worked out from the
    // polygon's shapes, which is the path that the bad vertex upset.
    spike->AddComponent<Rigidbody2D>()->SetUseAutoMass(true);
    auto* poly = spike->AddComponent<eng::PolygonCollider2D>();
    poly->SetPath(0, {{-9.2e18f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
    // Unlike the box size above, a bad path is not refused by its setter: it only yields no
    // shapes, and the line is a warning instead of an error.
    EXPECT_EQ(poly->shapeCount(), 0);
    EXPECT_EQ(log.Count(LogSeverity::Warning, "PolygonCollider2D on 'Spike': path 0 point 0 (-9.2e+18, 0)"),
              1)
        << Lines();

    // The bodiless 'Far', the box that kept its old size and the body without shapes are stepped
    // together, so no leftover of a refusal may upset the world.
    StepsCleanly();
    // Written once, not once a step; and the far body is made once it is back in the world.
    EXPECT_EQ(log.Count(LogSeverity::Error, "'Far'"), 2) << Lines();
    // Nothing but the transform is changed. The missing body has to be noticed and made while
    // stepping, without a call on the component.
    far->transform().localPosition = {-3.0f, 2.0f, 0.0f};
    StepsCleanly(60);
    // An ASSERT, so the test stops here if the body was not made; the checks after it have no
    // meaning without one.
    ASSERT_NE(farBody->body(), nullptr);
    EXPECT_NEAR(far->transform().localPosition.y, 0.5f, 0.05f);  // fell onto the floor
    // The collider was added while its Rigidbody2D had no body. It must end up on that body once
    // it exists, not on a static one of its own.
    EXPECT_EQ(far->GetComponent<eng::BoxCollider2D>()->attachedRigidbody(), farBody);
}

// Outlines are kept as set but never reach Box2D when a point, in the body's frame, is out
// of the world, or a path is too long to split in good time.
TEST_F(BadValuesTest, OutlinesOutOfRangeAreSkippedWithAWarning) {
    std::vector<Vector2> longPath;
    // The <= is deliberate: i runs from 0 to MAX_PATH_POINTS, which gives one point too many, 257
    // against a limit of 256.
    for (int i = 0; i <= PhysicsLimits::MAX_PATH_POINTS; ++i) {
        // 256 steps of 0.0245 come to 6.272 radians, just short of a full turn (6.283), so the
        // outline does not cross itself and its length is the one thing wrong with it.
        const float a = static_cast<float>(i) * 0.0245f;
        longPath.push_back({10.0f * std::cos(a), 10.0f * std::sin(a)});
    }
    // The scale goes on the object's transform and the path into the collider, so a case can be
    // out of range through either one or through their product.
    struct Case {
        const char* label;
        std::vector<Vector2> path;
        float scale;
        const char* line;
    };
    // The range is checked after scaling, and the warning prints the scaled point: in "scaled out"
    // the local point (1, 0) times 3e6 is reported as (3e+06, 0). Point 0 is the origin in both
    // range cases, so the index in the line must be 1.
    const std::vector<Case> cases = {
        {"far vertex", {{0, 0}, {2e6f, 0}, {0, 1}}, 1.0f, "path 0 point 1 (2e+06, 0) in the body's frame"},
        {"scaled out", {{0, 0}, {1, 0}, {0, 1}}, 3e6f, "path 0 point 1 (3e+06, 0) in the body's frame"},
        {"too long", longPath, 1.0f, "path 0 of 257 points has more than 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        // The label doubles as the object's name, and the expected line is put together from it
        // below.
        GameObject* go = GameObject::Create(c.label);
        // The scale is in place before SetPath, so the first build of this path already sees the
        // scaled points.
        go->transform().localScale = {c.scale, c.scale, 1.0f};
        go->AddComponent<Rigidbody2D>()->SetUseAutoMass(true);
        auto* poly = go->AddComponent<eng::PolygonCollider2D>();
        poly->SetPath(0, c.path);
        // The collider still hands back the full outline; only the shapes made from it are
        // missing.
        EXPECT_EQ(poly->GetTotalPointCount(), static_cast<int>(c.path.size()));
        EXPECT_EQ(poly->shapeCount(), 0);
        EXPECT_EQ(
            log.Count(LogSeverity::Warning, std::string("PolygonCollider2D on '") + c.label + "': " + c.line),
            1)
            << Lines();
        poly->Rebuild();  // once, not on every rebuild
        // This counts warnings of any text, so it also shows that the steps above wrote no second
        // line of another kind.
        EXPECT_EQ(log.Count(LogSeverity::Warning), 1) << Lines();
    }
    StepsCleanly();
}

// Every setter and call given a bad value: refused with one error line naming the object
// and the field, the old value kept.
TEST_F(BadValuesTest, SettersAndCallsRefuseBadValuesAndKeepTheOldOnes) {
    // apply makes the bad call on a freshly built object, and kept reads the value back straight
    // after it.
    struct Case {
        const char* label;
        const char* line;  // the start of the expected error line
        std::function<void(GameObject&)> apply;
        std::function<bool(GameObject&)> kept;
    };
    // The case lambdas capture these three helpers by reference. They have to be declared before
    // cases and live as long as it does.
    const auto rb = [](GameObject& go) { return go.GetComponent<Rigidbody2D>(); };
    const auto box = [](GameObject& go) { return go.GetComponent<eng::BoxCollider2D>(); };
    const auto circle = [](GameObject& go) { return go.GetComponent<eng::CircleCollider2D>(); };
    const std::vector<Case> cases = {
        {"velocity NaN", "velocity (nan, 0)",
         [&](GameObject& g) {
             rb(g)->SetVelocity({kNaN, 0.0f});
         },
         [&](GameObject& g) { return rb(g)->velocity() == Vector2(1.0f, 0.0f); }},
        {"velocity 1e39", "velocity (inf, 0)",
         [&](GameObject& g) {
             rb(g)->SetVelocity({k1e39, 0.0f});
         },
         [&](GameObject& g) { return rb(g)->velocity() == Vector2(1.0f, 0.0f); }},
        {"velocity too fast", "velocity (0, -1e+10)",
         [&](GameObject& g) {
             // Finite, but over the speed limit: the setters check a range as well as for NaN and
             // infinity.
             rb(g)->SetVelocity({0.0f, -1e10f});
         },
         [&](GameObject& g) { return rb(g)->velocity() == Vector2(1.0f, 0.0f); }},
        {"angular velocity", "angularVelocity inf", [&](GameObject& g) { rb(g)->SetAngularVelocity(kInf); },
         [&](GameObject& g) { return std::abs(rb(g)->angularVelocity() - 10.0f) < 1e-3f; }},
        {"drag", "drag nan", [&](GameObject& g) { rb(g)->SetDrag(kNaN); },
         [&](GameObject& g) { return rb(g)->drag() == 0.0f; }},
        {"angular drag", "angularDrag -inf", [&](GameObject& g) { rb(g)->SetAngularDrag(-kInf); },
         [&](GameObject& g) { return rb(g)->angularDrag() == 0.05f; }},
        {"gravity scale", "gravityScale 1e+20", [&](GameObject& g) { rb(g)->SetGravityScale(1e20f); },
         [&](GameObject& g) { return rb(g)->gravityScale() == 1.0f; }},
        {"force", "AddForce force (inf, 0)",
         [&](GameObject& g) {
             rb(g)->AddForce({kInf, 0.0f});
         },
         [&](GameObject& g) { return rb(g)->velocity() == Vector2(1.0f, 0.0f); }},
        {"impulse point", "AddForceAtPosition position (2e+07, 0)",
         [&](GameObject& g) {
             // The force itself is fine and only the point is out of range. The whole call must be
             // dropped, so the impulse may not reach the velocity either.
             rb(g)->AddForceAtPosition({1.0f, 0.0f}, {2e7f, 0.0f}, eng::ForceMode2D::Impulse);
         },
         [&](GameObject& g) { return rb(g)->velocity() == Vector2(1.0f, 0.0f); }},
        {"torque", "AddTorque torque nan", [&](GameObject& g) { rb(g)->AddTorque(kNaN); },
         [&](GameObject& g) { return std::abs(rb(g)->angularVelocity() - 10.0f) < 1e-3f; }},
        {"offset", "offset (0, 1e+07)",
         [&](GameObject& g) {
             box(g)->SetOffset({0.0f, 1e7f});
         },
         [&](GameObject& g) { return box(g)->offset() == Vector2() && box(g)->shapeCount() == 1; }},
        {"size", "size (nan, 1)",
         [&](GameObject& g) {
             // One bad component refuses the pair. The good 1 is not taken over by itself, and the
             // shape built from the old size stays in place.
             box(g)->SetSize({kNaN, 1.0f});
         },
         [&](GameObject& g) { return box(g)->size() == Vector2::one() && box(g)->shapeCount() == 1; }},
        {"density", "density inf", [&](GameObject& g) { box(g)->SetDensity(kInf); },
         [&](GameObject& g) { return box(g)->density() == 1.0f; }},
        {"density too thin", "density 1e-20", [&](GameObject& g) { box(g)->SetDensity(1e-20f); },
         [&](GameObject& g) { return box(g)->density() == 1.0f; }},
        {"friction", "friction nan", [&](GameObject& g) { box(g)->SetFriction(kNaN); },
         [&](GameObject& g) { return box(g)->friction() == 0.4f; }},
        {"bounciness", "bounciness inf", [&](GameObject& g) { box(g)->SetBounciness(kInf); },
         [&](GameObject& g) { return box(g)->bounciness() == 0.0f; }},
        {"radius", "radius 1e+30", [&](GameObject& g) { circle(g)->SetRadius(1e30f); },
         [&](GameObject& g) { return circle(g)->radius() == 0.5f && circle(g)->shapeCount() == 1; }},
    };
    // Drag, angular drag, friction, bounciness, density, size and radius are not set below, so
    // their kept checks compare with the components' defaults, such as 0.05 for angular drag and
    // 0.4 for friction. A changed default has to be changed in the table too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        GameObject* go = GameObject::Create(c.label);
        go->transform().localPosition = {0.0f, 50.0f, 0.0f};
        auto* body = go->AddComponent<Rigidbody2D>();
        go->AddComponent<eng::BoxCollider2D>();
        go->AddComponent<eng::CircleCollider2D>()->SetOffset({2.0f, 0.0f});
        // Set to values other than zero, so that a refusal that wrongly reset the velocity would
        // show.
        body->SetVelocity({1.0f, 0.0f});
        // Read back with a tolerance of 1e-3, where the linear velocity is compared exactly; this
        // leaves room for rounding on the way in and out.
        body->SetAngularVelocity(10.0f);
        body->SetGravityScale(1.0f);
        // No frame runs between apply and kept, so gravity and drag have no chance to alter the
        // velocities being compared.
        c.apply(*go);
        // For the "drag" case the text searched for is "on 'drag': drag nan", which ties the
        // object's name and the field together in one line.
        const std::string owner = std::string("on '") + c.label + "': ";
        // The total is counted as well as the matching line, so one bad call may not also set off
        // a second error, from the shape rebuild for example.
        EXPECT_EQ(log.Count(LogSeverity::Error), 1) << Lines();
        EXPECT_EQ(log.Count(LogSeverity::Error, owner + c.line), 1);
        EXPECT_TRUE(c.kept(*go));
        // Removed at once, since the next case puts its object at the same spot.
        eng::Object::DestroyImmediate(go);
    }
    // Gravity is the world's.
    log.Clear();
    // No object owns gravity, so the line starts with "Physics2D:" where the others name a
    // component and its object.
    eng::Physics2D::Current().SetGravity({0.0f, kNaN});
    EXPECT_EQ(log.Count(LogSeverity::Error, "Physics2D: gravity (0, nan)"), 1) << Lines();
    EXPECT_EQ(eng::Physics2D::Current().gravity(), Vector2(0.0f, eng::Physics2D::GRAVITY));
    // A falling box runs the steps under the gravity that was kept; a NaN taken in would show up
    // in its position.
    Box("Faller", {0.0f, 5.0f}, {1.0f, 1.0f});
    StepsCleanly();
}

// Mass differs from the other setters: a bad value throws std::invalid_argument instead of being
// logged and ignored. Callers have to be ready to catch it, and the old mass stands after the
// throw.
TEST_F(BadValuesTest, MassSettersStillThrowAndNameTheObject) {
    GameObject* go = Box("Crate", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetMass(2.0f);
    // Covers infinity, too heavy, too light and negative. 1e-12 is positive, so a plain "greater
    // than zero" test would not be enough.
    for (float bad : {kInf, 1e10f, 1e-12f, -1.0f}) {
        SCOPED_TRACE(bad);
        // Written as try and catch, not EXPECT_THROW, because the message is checked too: it must
        // name the component, the object and the field.
        try {
            rb->SetMass(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("Rigidbody2D on 'Crate': mass"), std::string::npos)
                << e.what();
        }
        EXPECT_THROW(rb->SetExplicitMass(bad), std::invalid_argument);
    }
    // By now eight calls have been refused, two for each bad value, and the 2 set at the start is
    // still there.
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
}

// Game code writing a bad pose into a transform, directly or through a parent's scale.
TEST_F(BadValuesTest, ABadTransformNeverReachesBox2D) {
    Floor();
    GameObject* crate = Box("Crate", {0.0f, 0.5f}, {1.0f, 1.0f});
    // With no Rigidbody2D the post is held by its collider alone, so the collider is the one that
    // reads the transform and writes the line.
    GameObject* post = Box("Post", {5.0f, 1.0f}, {1.0f, 2.0f}, RigidbodyType2D::Static);  // no body
    // Lets the crate settle first, so that rest is a pose it keeps and later differences come from
    // the bad transform.
    runtime.RunFrames(10);
    const Vector2 rest = crate->GetComponent<Rigidbody2D>()->position();
    log.Clear();
    struct Case {
        const char* label;
        eng::Vector3 position;
        float rotation;
        const char* field;
    };
    // Each case has one bad field and leaves the other valid, so the line must name the right one.
    // The "rotation" case also moves the object to a good position, (0, 0.5), which must not be
    // applied on its own.
    const std::vector<Case> cases = {
        {"infinite", {kInf, 0.5f, 0.0f}, 0.0f, "transform position (inf, 0.5)"},
        {"not a number", {0.0f, kNaN, 0.0f}, 0.0f, "transform position (0, nan)"},
        {"too far", {-3e6f, 0.5f, 0.0f}, 0.0f, "transform position (-3e+06, 0.5)"},
        {"rotation", {0.0f, 0.5f, 0.0f}, kNaN, "transform rotation nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        // A moving body stays where it was and puts its object back there.
        crate->transform().localPosition = c.position;
        crate->transform().localRotation = c.rotation;
        // A single frame has to be enough both to report the pose and to write the body's own pose
        // back over it.
        runtime.RunFrame();
        EXPECT_EQ(log.Count(LogSeverity::Error, std::string("Rigidbody2D on 'Crate': ") + c.field), 1)
            << Lines();
        EXPECT_NEAR(crate->transform().localPosition.x, rest.x, 0.01f);
        // Covers y and the rotation, which the check on x does not see; they are the bad fields in
        // two of the four cases.
        EXPECT_TRUE(Finite(*crate));
        // A collider's own static body stays too; its object keeps the bad pose, the line
        // is written once.
        post->transform().localPosition = c.position;
        post->transform().localRotation = c.rotation;
        // Three frames with the pose still bad: a line written on each step would be counted as 3.
        runtime.RunFrames(3);
        EXPECT_EQ(log.Count(LogSeverity::Error, std::string("BoxCollider2D on 'Post': ") + c.field), 1)
            << Lines();
        // Asks Box2D rather than the transform: the shape is still found at (5, 1) although the
        // object now says it is elsewhere.
        EXPECT_NE(eng::Physics2D::OverlapPoint({5.0f, 1.0f}), nullptr);
        // Put back by hand, since nothing does it for a collider without a Rigidbody2D; the crate
        // gets its pose back from its body.
        post->transform().localPosition = {5.0f, 1.0f, 0.0f};
        post->transform().localRotation = 0.0f;
    }
    // A parent scaled out of the world: the child's shape is skipped, and built again
    // once the scale is sane.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().localPosition = {-5.0f, 3.0f, 0.0f};
    // Without gravity the parent hangs where it is, so the scale is the one thing that changes for
    // the child.
    parent->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    auto* childBox = child->AddComponent<eng::BoxCollider2D>();
    log.Clear();
    // The child's own size and transform are untouched. The change comes through the parent, so it
    // has to be picked up while stepping and not by a setter of the collider.
    parent->transform().localScale = {1e30f, 1.0f, 1.0f};
    StepsCleanly(3);
    EXPECT_EQ(childBox->shapeCount(), 0);
    // The box is reported as an outline, "path 0 point 0", because its corners are checked after
    // the parent's scale is applied: a corner half a unit out lands at about 5e29.
    EXPECT_EQ(log.Count(LogSeverity::Warning, "BoxCollider2D on 'Child': path 0 point 0"), 1) << Lines();
    parent->transform().localScale = {1.0f, 1.0f, 1.0f};
    StepsCleanly(3);
    EXPECT_EQ(childBox->shapeCount(), 1);
}

// Joint fields are plain fields: checked each time the joint follows them.
TEST_F(BadValuesTest, JointsRefuseBadFieldsAndKeepActing) {
    // apply gets both joints and spoils one field of one of them; the other joint must carry on
    // undisturbed.
    struct Case {
        const char* label;
        const char* line;
        std::function<void(eng::HingeJoint2D&, eng::SpringJoint2D&)> apply;
    };
    const std::vector<Case> cases = {
        // Box2D asserted lower <= upper on NaN limits.
        {"limits", "HingeJoint2D on 'Door': limits.min nan",
         [](eng::HingeJoint2D& h, eng::SpringJoint2D&) { h.limits.min = kNaN; }},
        {"motor", "HingeJoint2D on 'Door': motor.motorSpeed inf",
         [](eng::HingeJoint2D& h, eng::SpringJoint2D&) { h.motor.motorSpeed = kInf; }},
        {"torque", "HingeJoint2D on 'Door': motor.maxMotorTorque 1e+30",
         [](eng::HingeJoint2D& h, eng::SpringJoint2D&) { h.motor.maxMotorTorque = 1e30f; }},
        {"hinge anchor", "HingeJoint2D on 'Door': anchor (1e+07, 0)",
         [](eng::HingeJoint2D& h, eng::SpringJoint2D&) {
             // Assigning to the field cannot refuse anything. The bad value stays in the
             // component, and the check comes when the joint next follows its fields.
             h.anchor = {1e7f, 0.0f};
         }},
        {"frequency", "SpringJoint2D on 'Weight': frequency nan",
         [](eng::HingeJoint2D&, eng::SpringJoint2D& s) { s.frequency = kNaN; }},
        {"damping", "SpringJoint2D on 'Weight': dampingRatio inf",
         [](eng::HingeJoint2D&, eng::SpringJoint2D& s) { s.dampingRatio = kInf; }},
        {"distance", "SpringJoint2D on 'Weight': distance nan",
         [](eng::HingeJoint2D&, eng::SpringJoint2D& s) { s.distance = kNaN; }},
        {"connected anchor", "SpringJoint2D on 'Weight': connectedAnchor (0, -inf)",
         [](eng::HingeJoint2D&, eng::SpringJoint2D& s) {
             s.connectedAnchor = {0.0f, -kInf};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* door = Box("Door", {0.0f, 5.0f}, {2.0f, 0.2f});
        auto* hinge = door->AddComponent<eng::HingeJoint2D>();
        // The door is 2 wide and centred on x = 0, so this puts the hinge on its left edge, at
        // world x = -1.
        hinge->anchor = {-1.0f, 0.0f};
        hinge->useLimits = true;
        hinge->limits = {-45.0f, 45.0f};
        hinge->useMotor = true;
        GameObject* weight = Box("Weight", {5.0f, 3.0f}, {0.5f, 0.5f});
        auto* spring = weight->AddComponent<eng::SpringJoint2D>();
        spring->connectedAnchor = {5.0f, 5.0f};
        // Turned off so that the distance of 2 given next is the one used. It matches the start:
        // the weight at (5, 3) is 2 below the anchor at (5, 5).
        spring->autoConfigureDistance = false;
        spring->distance = 2.0f;
        // One frame with good fields gives both joints a valid state to fall back on; without it
        // there would be nothing to keep.
        runtime.RunFrame();
        ASSERT_TRUE(hinge->isActing());
        ASSERT_TRUE(spring->isActing());
        log.Clear();
        c.apply(*hinge, *spring);
        // The bad field stays set for all 20 frames and yet only one error may be written, so the
        // joint has to remember what it has already reported.
        StepsCleanly(20);
        EXPECT_EQ(log.Count(LogSeverity::Error), 1) << Lines();
        EXPECT_EQ(log.Count(LogSeverity::Error, c.line), 1) << Lines();
        EXPECT_TRUE(hinge->isActing());
        EXPECT_TRUE(spring->isActing());
        // Still held by the joints as they were.
        EXPECT_NEAR(Vector2::Distance(weight->GetComponent<Rigidbody2D>()->position(), {5.0f, 5.0f}), 2.0f,
                    0.5f);
        // The hinged edge must still be at x = -1. An anchor of 1e7 that got through, or a hinge
        // that let go, would move it.
        EXPECT_NEAR(door->transform().TransformPoint({-1.0f, 0.0f, 0.0f}).x, -1.0f, 0.05f);
        // Door and weight are destroyed so that the next pair, built at the same places with the
        // same names, does not collide with them.
        eng::Object::DestroyImmediate(door);
        eng::Object::DestroyImmediate(weight);
    }
}

// A query has no object to name, so its line names the call and the argument instead, and the
// caller gets an empty result, not an exception.
TEST_F(BadValuesTest, QueriesGivenBadPointsFindNothingAndSaySo) {
    // Something that a good query would hit, so the empty results below are not just those of an
    // empty world.
    Box("Target", {3.0f, 0.0f}, {1.0f, 1.0f}, RigidbodyType2D::Static);
    struct Case {
        const char* label;
        std::function<std::size_t()> query;
        const char* line;  // empty: a valid query that must simply not abort
    };
    const std::vector<Case> cases = {
        {"ray origin",
         [] {
             return eng::Physics2D::RaycastAll({kNaN, 0.0f}, {1.0f, 0.0f}).size();
         },
         "Physics2D.RaycastAll: origin (nan, 0)"},
        // Its length overflowed to infinity, leaving Box2D a ray of no length.
        {"ray direction",
         [] {
             return eng::Physics2D::RaycastAll({0.0f, 0.0f}, {1e30f, 0.0f}).size();
         },
         "Physics2D.RaycastAll: direction (1e+30, 0)"},
        {"point",
         [] {
             return eng::Physics2D::OverlapPointAll({0.0f, kInf}).size();
         },
         "Physics2D.OverlapPointAll: point (0, inf)"},
        {"area",
         [] {
             return eng::Physics2D::OverlapAreaAll({0.0f, 0.0f}, {k1e39, 1.0f}).size();
         },
         "Physics2D.OverlapAreaAll: pointB (inf, 1)"},
        // Far out, a short ray rounds to no length at all.
        {"short far ray",
         [] {
             // Near 1e6 neighbouring floats are 0.0625 apart, so 1e6 + 0.01 rounds back to 1e6 and
             // the ray's two ends coincide. The arguments are valid, so no error may be written.
             return eng::Physics2D::RaycastAll({1e6f, 0.0f}, {1.0f, 0.0f}, 0.01f).size();
         },
         ""},
        {"thin far area",
         [] {
             // Both corners are the same point, so the area has no width or height. That is
             // allowed and finds nothing.
             return eng::Physics2D::OverlapAreaAll({1e6f, 0.0f}, {1e6f, 0.0f}).size();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        // Zero hits are expected in both kinds of case; what tells them apart is whether an error
        // line goes with it.
        EXPECT_EQ(c.query(), 0u);
        if (*c.line) {
            EXPECT_EQ(log.Count(LogSeverity::Error, c.line), 1) << Lines();
        } else {
            EXPECT_EQ(log.Count(LogSeverity::Error), 0) << Lines();
        }
    }
    // A good ray along the same axis hits the target, whose near side is at x = 2.5, so the
    // queries still work after the refused ones.
    EXPECT_EQ(eng::Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}).size(), 1u);
}

// A small shape far from its body's origin: Box2D's mass reset loses the whole inertia to
// rounding and asserted. The body now just does not turn, until its shapes change.
TEST_F(BadValuesTest, InertiaLostToRoundingStopsTurningInsteadOfAborting) {
    Floor();
    GameObject* go = GameObject::Create("Pebble");
    // Position and offset nearly cancel: -100 + 100 and 100 - 99 put the shape at (0, 1), just
    // above the floor, while the body's origin is about 141 away from it.
    go->transform().localPosition = {-100.0f, 100.0f, 0.0f};
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetUseAutoMass(true);
    auto* box = go->AddComponent<eng::BoxCollider2D>();
    box->SetSize({0.1f, 0.1f});
    // With a density of 1 the mass is 0.01. The inertia about the shape's centre is then about
    // 1.7e-5, but about the origin it is about 198, where neighbouring floats are 1.5e-5 apart.
    // Taking one large number from the other leaves nothing reliable of the small one.
    box->SetOffset({100.0f, -99.0f});
    EXPECT_EQ(log.Count(LogSeverity::Warning, "Rigidbody2D on 'Pebble': its shapes are too small"), 1)
        << Lines();
    EXPECT_EQ(rb->inertia(), 0.0f);
    StepsCleanly(60);
    // Zero inertia stops the turning, not the falling: the box still comes to rest with its centre
    // half its height, 0.05, above the floor.
    EXPECT_NEAR(box->bounds().center.y, 0.05f, 0.02f);  // fell onto the floor
    // With the shape back on the origin there is no large term to subtract, so the rebuild gives a
    // usable inertia and the body can turn again.
    box->SetOffset({0.0f, 0.0f});
    EXPECT_GT(rb->inertia(), 0.0f);
    rb->SetUseAutoMass(false);
    // Freezing and releasing rotation goes through the mass again, this time with automatic mass
    // off; the inertia must come back and not stay at zero.
    rb->SetFreezeRotation(true);
    rb->SetFreezeRotation(false);
    EXPECT_GT(rb->inertia(), 0.0f);
    StepsCleanly(10);
    EXPECT_EQ(log.Count(LogSeverity::Warning, "its shapes are too small"), 1) << Lines();
}

// The largest values the layer lets through, all at once: Box2D takes them without a
// complaint and the world stays finite.
TEST_F(BadValuesTest, TheLimitsThemselvesAreSafeForBox2D) {
    // Near the edge of the world, leaving room to move.
    const float far = 0.9f * PhysicsLimits::MAX_COORDINATE;
    const float big = PhysicsLimits::MAX_MAGNITUDE;
    GameObject* ground = Box("Ground", {0.0f, -far}, {far, 1.0f}, RigidbodyType2D::Static);
    (void)ground;
    // Its centre is at 0.9 of the coordinate limit and its half size is 0.045 of it, so the far
    // corner reaches 0.945 and is still inside.
    GameObject* slab = Box("Slab", {far, far}, {0.1f * far, 0.1f * far});
    // Aimed back towards the middle of the world, since the slab starts close to its corner.
    slab->GetComponent<Rigidbody2D>()->SetVelocity({-big, -big});
    slab->GetComponent<Rigidbody2D>()->SetAngularVelocity(big);
    slab->GetComponent<eng::BoxCollider2D>()->SetDensity(big);
    GameObject* mote = Box("Mote", {-far, far}, {0.01f, 0.01f});
    auto* moteBody = mote->GetComponent<Rigidbody2D>();
    // The bound itself must be accepted: SetMass throws for values outside the range, and a throw
    // here would fail the test.
    moteBody->SetMass(PhysicsLimits::MIN_MASS);
    GameObject* dust = GameObject::Create("Dust");
    dust->transform().localPosition = {0.0f, far, 0.0f};
    auto* dustBody = dust->AddComponent<Rigidbody2D>();
    dustBody->SetUseAutoMass(true);
    auto* dustShape = dust->AddComponent<eng::CircleCollider2D>();
    dustShape->SetRadius(0.001f);
    // A tiny radius together with the lowest density, under automatic mass, takes the computed
    // mass far lower than either would alone.
    dustShape->SetDensity(PhysicsLimits::MIN_DENSITY);
    dustBody->SetGravityScale(big);
    dustBody->SetDrag(big);
    GameObject* arm = Box("Arm", {far, -far + 10.0f}, {1.0f, 1.0f});
    auto* spring = arm->AddComponent<eng::SpringJoint2D>();
    spring->frequency = big;
    spring->dampingRatio = big;
    auto* hinge = slab->AddComponent<eng::HingeJoint2D>();
    hinge->useMotor = true;
    // Both members get the same value, so the order in which the motor's fields are declared does
    // not matter.
    hinge->motor = {big, big};
    hinge->anchor = {0.5f, 0.5f};
    for (int frame = 0; frame < 60; ++frame) {
        // The y parts of this force and of the impulse after it point opposite ways but do not
        // cancel, as a force acts over the step and an impulse at once.
        moteBody->AddForce({big, -big});
        moteBody->AddForce({big, big}, eng::ForceMode2D::Impulse);
        moteBody->AddTorque(big, eng::ForceMode2D::Impulse);
        // The point starts out 0.9 of the coordinate limit away from the dust, which gives the
        // impulse a very long lever arm.
        dustBody->AddForceAtPosition({-big, big}, {far, far}, eng::ForceMode2D::Impulse);
        // Stepping one frame at a time has each body checked after each of the 60 frames, so a
        // value that goes bad is caught in the frame where it happens.
        StepsCleanly(1);
    }
    // Values at the limits must be taken without a refusal; an error here would mean that one of
    // them was dropped and not really tried.
    EXPECT_EQ(log.Count(LogSeverity::Error), 0) << Lines();
    // The hits are ignored. These two calls only have to return, with spans as long as the limits
    // allow.
    eng::Physics2D::RaycastAll({-far, -far}, {big, big});
    eng::Physics2D::OverlapAreaAll({-far, -far}, {far, far});
    EXPECT_EQ(log.Count(LogSeverity::Exception), 0) << Lines();
}

}  // namespace
