/*
 * Checks that physics components survive the two ways of being made from data: loading a scene
 * file and cloning an object. Scenes are written as JSON by the fixture and loaded by name, after
 * which the tests read the components back. Derived values such as mass and spring length are
 * compared with numbers worked out by hand, since they show that shapes and joints were really
 * built and not just their fields copied.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace {

class PhysicsSceneTest : public ::testing::Test, public enginetest::SceneFixture {
  protected:
    // Runs before the test body, and so before a scene mentions a physics component by its type
    // name.
    PhysicsSceneTest() { eng::EnsurePhysicsTypes(); }
};

TEST_F(PhysicsSceneTest, SceneFilesHoldBodiesCollidersAndJoints) {
    // The spring names its partner by the object's id, "hook", and not by its name, "Hook". The
    // square outline is 2 by 2, so with density 2 the block weighs 8.
    WriteScene("Hang", R"({"objects": [
        {"id": "hook", "name": "Hook", "transform": {"position": [0, 5, 0]},
         "components": [{"type": "Rigidbody2D", "bodyType": "Static"}]},
        {"name": "Block", "transform": {"position": [0, 3, 0]},
         "components": [
            {"type": "Rigidbody2D", "useAutoMass": true},
            {"type": "PolygonCollider2D", "density": 2, "paths": [[[-1, -1], [1, -1], [1, 1], [-1, 1]]]},
            {"type": "SpringJoint2D", "connectedBody": "hook", "frequency": 3, "dampingRatio": 0.5}]}]})");
    eng::SceneManager::LoadScene("Hang");
    eng::GameObject* block = eng::GameObject::Find("Block");
    ASSERT_NE(block, nullptr);
    auto* rb = block->GetComponent<eng::Rigidbody2D>();
    EXPECT_NEAR(rb->mass(), 8.0f, 1e-4f);
    auto* spring = block->GetComponent<eng::SpringJoint2D>();
    // No frame has run since the load, so the joint must already be built by then. Its length is
    // not in the file and comes from the positions: 5 - 3 = 2.
    EXPECT_TRUE(spring->isActing());
    EXPECT_NEAR(spring->distance, 2.0f, 1e-4f);
    runtime.RunFrames(10);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(PhysicsSceneTest, BadPhysicsFieldsNameTheFileAndTheField) {
    struct Case {
        const char* component;
        const char* message;
    };
    // The messages are fragments to look for in the full error text. The third case has a point
    // with a single coordinate, the fourth a string in place of a vector.
    const std::vector<Case> cases = {
        {R"({"type": "Rigidbody2D", "mass": -1})", "mass: a mass must be above 0"},
        {R"({"type": "Rigidbody2D", "bodyType": "Floating"})", "bodyType: unknown member 'Floating'"},
        {R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1]]]})", "paths"},
        {R"({"type": "BoxCollider2D", "size": "big"})", "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        WriteScene("Bad",
                   std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
        try {
            eng::SceneManager::LoadScene("Bad");
            // Reached when the load did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(PhysicsSceneTest, CloneKeepsTheBodysSettingsAndGetsItsOwnBody) {
    eng::GameObject* go = eng::GameObject::Create("Piece");
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetUseAutoMass(true);
    rb->SetGravityScale(0.5f);
    auto* poly = go->AddComponent<eng::PolygonCollider2D>();
    poly->SetPath(0, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Cloned without running a frame, so the copy's body and mass must be ready as soon as
    // Instantiate returns.
    eng::GameObject* copy = eng::Instantiate(*go);
    auto* rb2 = copy->GetComponent<eng::Rigidbody2D>();
    EXPECT_TRUE(rb2->useAutoMass());
    EXPECT_FLOAT_EQ(rb2->gravityScale(), 0.5f);
    // The copy must build shapes of its own for this: a 2 by 2 square at the default density of 1
    // weighs 4.
    EXPECT_NEAR(rb2->mass(), 4.0f, 1e-4f);
    // Had the copy taken over the original's Box2D pointer, both components would drive one body.
    EXPECT_NE(rb2->body(), rb->body());
    EXPECT_EQ(copy->GetComponent<eng::PolygonCollider2D>()->GetTotalPointCount(), 4);
}

}  // namespace
