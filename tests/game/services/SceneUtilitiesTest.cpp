/*
 * Checks the helpers for curve blending, child search, bounds conversion, prefix search and
 * deferred destruction against results worked out by hand. The transition tests use plain values
 * and need no fixture; the scene tests build small object trees with the fixture's Make while its
 * Runtime is alive. Most geometry goes through ExpectNear, which tolerates float rounding, while
 * found objects are compared by address. Where a search order matters, the tree is shaped so that
 * a different order would return a different object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/services/DestroyHelper.h"
#include "game/services/GameObjectHelper.h"
#include "game/services/RendererExtensions.h"
#include "game/services/TransformExtensions.h"
#include "game/services/TransitionHelper.h"

namespace game {
namespace {

using eng::Bounds;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

// Absolute tolerance. The largest expected coordinate is 22, where neighbouring floats lie about
// 2e-6 apart, so a few rounding steps pass but a wrong factor does not.
constexpr float EPS = 1e-5f;

// The checks are non-fatal, so a wrong x still lets y and z be reported. A failure shows a line in
// this helper, not the calling line, so tell calls apart by their values.
void ExpectNear(Vector3 expected, Vector3 actual) {
    EXPECT_NEAR(expected.x, actual.x, EPS);
    EXPECT_NEAR(expected.y, actual.y, EPS);
    EXPECT_NEAR(expected.z, actual.z, EPS);
}

TEST(TransitionHelperTest, FloatStepFollowsEachCurve) {
    struct Case {
        float t;
        TransitionType tt;
        float expected;
    };
    // Times outside 0 to 1 are clamped: 1.5 gives the end value and -1 the start. Smooth at 0.25
    // is 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, hence 1.5625 out of 10. Wave peaks at 0.5 and is
    // back at the start value at 1.
    const std::vector<Case> table = {
        {1.5f, TransitionType::Linear, 10.0f},    {-1.0f, TransitionType::Linear, 0.0f},
        {0.3f, TransitionType::Linear, 3.0f},     {0.5f, TransitionType::Smooth, 5.0f},
        {0.25f, TransitionType::Smooth, 1.5625f}, {2.0f, TransitionType::Smooth, 10.0f},
        {0.25f, TransitionType::Wave, 5.0f},      {0.5f, TransitionType::Wave, 10.0f},
        {0.75f, TransitionType::Wave, 5.0f},      {1.0f, TransitionType::Wave, 0.0f},
    };
    for (const Case& c : table) {
        EXPECT_NEAR(c.expected, TransitionHelper::Step(0.0f, 10.0f, c.t, c.tt), EPS)
            << TransitionTypeName(c.tt) << " at " << c.t;
    }
}

// The range starts at 2, not 0, so a result that forgot to add the start value would show up: at
// 0.25 the factor is one half, and 2 + 0.5 * 10 = 7.
TEST(TransitionHelperTest, SmoothWaveGoesThereAndBack) {
    EXPECT_NEAR(2.0f, TransitionHelper::SmoothWaveStep(2.0f, 12.0f, 0.0f), EPS);
    EXPECT_NEAR(7.0f, TransitionHelper::SmoothWaveStep(2.0f, 12.0f, 0.25f), EPS);
    EXPECT_NEAR(12.0f, TransitionHelper::SmoothWaveStep(2.0f, 12.0f, 0.5f), EPS);
    EXPECT_NEAR(7.0f, TransitionHelper::SmoothWaveStep(2.0f, 12.0f, 0.75f), EPS);
    EXPECT_NEAR(2.0f, TransitionHelper::SmoothWaveStep(2.0f, 12.0f, 1.0f), EPS);
}

TEST(TransitionHelperTest, VectorFormsBlendEveryComponentWithTheSameFactor) {
    const Vector3 a{0.0f, 10.0f, -4.0f};
    const Vector3 b{10.0f, 20.0f, 4.0f};
    // The factor 0.15625 applies to each component's own range: z goes from -4 to 4, so -4 + 8 *
    // 0.15625 = -2.75. A falling or negative range needs no special case.
    ExpectNear({1.5625f, 11.5625f, -2.75f}, TransitionHelper::Step(a, b, 0.25f, TransitionType::Smooth));
    ExpectNear({5.0f, 15.0f, 0.0f}, TransitionHelper::Step(a, b, 0.75f, TransitionType::Wave));
    ExpectNear(b, TransitionHelper::Step(a, b, 3.0f, TransitionType::Linear));
    // Wave at 0.5 has factor 1, so the result is the end vector, including y, which falls from 4
    // to 0.
    const Vector2 v =
        TransitionHelper::Step(Vector2{0.0f, 4.0f}, Vector2{8.0f, 0.0f}, 0.5f, TransitionType::Wave);
    EXPECT_NEAR(8.0f, v.x, EPS);
    EXPECT_NEAR(0.0f, v.y, EPS);
}

TEST(TransitionHelperTest, UnknownCurveIsAnError) {
    // A number that matches no curve, as a bad cast or bad data could produce. The error text
    // carries the number itself because there is no name to print.
    const auto bad = static_cast<TransitionType>(7);
    try {
        TransitionHelper::Step(0.0f, 1.0f, 0.5f, bad);
        // Reached when Step returns normally. FAIL leaves the test at once, so a missing exception
        // cannot pass unnoticed.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Unknown TransitionType: 7", e.what());
    }
    // Both ends are equal here, so the vector form has to reject the curve even when no blending
    // would change the result.
    EXPECT_THROW(TransitionHelper::Step(Vector3{}, Vector3{}, 0.5f, bad), std::runtime_error);
}

class SceneUtilitiesTest : public ::testing::Test {
  protected:
    // Children are attached in call order, which fixes the sibling order the tests rely on. A null
    // parent leaves the object without one. The returned pointer is borrowed; the tests do not
    // delete it.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    // GoogleTest builds a new fixture for each test, so each one gets its own runtime. Running a
    // frame on it is what completes a deferred destroy.
    eng::Runtime runtime;
};

// The expected order is direct children first, then a descent into each child in turn. A plain
// breadth-first search would return inSecond, two levels down, before deepInFirst at three; a
// plain depth-first search would miss that direct must win.
TEST_F(SceneUtilitiesTest, FindDeepChildPrefersDirectChildrenThenEarlierBranches) {
    GameObject* root = Make("root");
    GameObject* first = Make("first", root);
    GameObject* deepInFirst = Make("target", Make("middle", first));
    GameObject* second = Make("second", root);
    GameObject* inSecond = Make("target", second);

    // Under the root, the one in the earlier branch wins even though it is deeper.
    EXPECT_EQ(&deepInFirst->transform(), TransformExtensions::FindDeepChild(&root->transform(), "target"));
    // Under `second`, its own direct child.
    EXPECT_EQ(&inSecond->transform(), TransformExtensions::FindDeepChild(&second->transform(), "target"));

    // A direct child beats a deeper one that comes earlier.
    GameObject* direct = Make("target", root);
    EXPECT_EQ(&direct->transform(), TransformExtensions::FindDeepChild(&root->transform(), "target"));

    // Inactive descendants are still found (templates keep hidden parts), the parent itself is not.
    first->SetActive(false);
    EXPECT_EQ(&deepInFirst->transform(), TransformExtensions::FindDeepChild(&first->transform(), "target"));
    EXPECT_EQ(nullptr, TransformExtensions::FindDeepChild(&root->transform(), "root"));
    EXPECT_EQ(nullptr, TransformExtensions::FindDeepChild(&root->transform(), "missing"));
    // A null parent is valid input and means nothing is found.
    EXPECT_EQ(nullptr, TransformExtensions::FindDeepChild(nullptr, "target"));
}

// The order is bottom-left, top-left, top-right, bottom-right. With centre (10, 20) and extents
// (1, 2) the first corner is (10 - 1, 20 - 2) = (9, 18). Depth is dropped: z is 0 although the box
// has its own centre and extent there. Passing false leaves out the centre, giving offsets such as
// (-1, -2).
TEST_F(SceneUtilitiesTest, CornersRunClockwiseFromBottomLeft) {
    const Bounds box{{10.0f, 20.0f, 3.0f}, {1.0f, 2.0f, 5.0f}};
    const auto with = RendererExtensions::GetCorners(box, true);
    ExpectNear({9.0f, 18.0f, 0.0f}, with[0]);
    ExpectNear({9.0f, 22.0f, 0.0f}, with[1]);
    ExpectNear({11.0f, 22.0f, 0.0f}, with[2]);
    ExpectNear({11.0f, 18.0f, 0.0f}, with[3]);
    const auto without = RendererExtensions::GetCornersAsVector2(box, false);
    EXPECT_EQ((Vector2{-1.0f, -2.0f}), without[0]);
    EXPECT_EQ((Vector2{1.0f, -2.0f}), without[3]);
}

TEST_F(SceneUtilitiesTest, BoundsMoveBetweenSpacesAsAxisAlignedBoxes) {
    GameObject* parent = Make("parent");
    parent->transform().localPosition = {5.0f, 1.0f, 0.0f};
    parent->transform().localScale = {2.0f, 2.0f, 1.0f};
    GameObject* child = Make("child", parent);
    child->transform().localPosition = {1.0f, 0.0f, 0.0f};
    child->transform().localRotation = 90.0f;

    // A 2 x 1 local box turned a quarter and doubled: 2 wide, 4 high, around world (7, 1).
    const Bounds world = TransformExtensions::TransformBounds(child->transform(), {{}, {1.0f, 0.5f, 0.0f}});
    ExpectNear({7.0f, 1.0f, 0.0f}, world.center);
    ExpectNear({1.0f, 2.0f, 0.0f}, world.extents);

    // The round trip returns the original box because the turn is exactly a quarter. At other
    // angles each conversion would wrap a new axis-aligned box around turned corners and the
    // result would grow.
    const Bounds back = TransformExtensions::InverseTransformBounds(child->transform(), world);
    ExpectNear({0.0f, 0.0f, 0.0f}, back.center);
    ExpectNear({1.0f, 0.5f, 0.0f}, back.extents);

    // At 45 degrees the axis-aligned box grows to hold the turned corners.
    child->transform().localRotation = 45.0f;
    const Bounds turned = TransformExtensions::TransformBounds(child->transform(), {{}, {1.0f, 1.0f, 0.0f}});
    // The local corner (1, 1) turned by 45 degrees lies sqrt(2) from the centre along an axis, and
    // the parent's scale doubles that to about 2.83.
    const float half = 2.0f * std::sqrt(2.0f);
    ExpectNear({half, half, 0.0f}, turned.extents);

    GameObject* other = Make("other");
    other->transform().localPosition = {-3.0f, 0.0f, 0.0f};
    // Clearing the rotation leaves a shift and a scale: x is (-2 - 7) / 2 = -4.5 and y is (1 - 1)
    // / 2 = 0.
    child->transform().localRotation = 0.0f;
    // other's (1, 1) is world (-2, 1): child's origin is at world (7, 1) with scale 2.
    ExpectNear({-4.5f, 0.0f, 0.0f}, TransformExtensions::TransformPointFromOtherTransform(
                                        child->transform(), {1.0f, 1.0f, 0.0f}, other->transform()));
}

// Parent and holder both carry transforms that are not neutral, so any of them leaking into the
// result would change the expected box.
TEST_F(SceneUtilitiesTest, ImprovedLocalBoundsIgnoreRotationScaleAndParent) {
    GameObject* parent = Make("parent");
    parent->transform().localRotation = 30.0f;
    parent->transform().localScale = {3.0f, 3.0f, 1.0f};
    GameObject* first = Make("first", parent);
    GameObject* holder = Make("holder", parent);
    holder->transform().localRotation = 60.0f;
    holder->transform().localPosition = {2.0f, 2.0f, 0.0f};
    auto* sr = holder->AddComponent<eng::SpriteRenderer>();
    // 200 x 100 pixels at 100 per unit, pivot at the bottom-left: a 2 x 1 box from the origin.
    sr->sprite = eng::Sprite::Create(eng::Texture::Create(200, 100, "plank"), 100.0f, {0.0f, 0.0f}, "plank");

    const Bounds local = RendererExtensions::GetImprovedLocalBounds(*sr);
    ExpectNear({1.0f, 0.5f, 0.0f}, local.center);
    ExpectNear({1.0f, 0.5f, 0.0f}, local.extents);
    // Nothing about the object moved.
    EXPECT_EQ(&parent->transform(), holder->transform().parent());
    // The sibling first exists so that holder sits at index 1. Detaching and re-attaching holder
    // while measuring could change its parent, index or rotation, which these checks would catch.
    EXPECT_EQ(1u, holder->transform().GetSiblingIndex());
    EXPECT_EQ(&first->transform(), parent->transform().GetChild(0));
    EXPECT_FLOAT_EQ(60.0f, holder->transform().localRotation);

    // Without a sprite there is nothing to measure, and the result is a default box, not an error.
    sr->sprite = nullptr;
    EXPECT_EQ(Bounds{}, RendererExtensions::GetImprovedLocalBounds(*sr));
}

TEST_F(SceneUtilitiesTest, PrefixSearchGivesActiveObjectsInCreationOrderAndDestroyWaitsForFrameEnd) {
    GameObject* node1 = Make("Node1");
    Make("Other");
    GameObject* hidden = Make("Node3");
    GameObject* node2 = Make("Node2");
    // Node3 matches the prefix but is inactive, so the search leaves it out.
    hidden->SetActive(false);
    EXPECT_EQ((std::vector<GameObject*>{node1, node2}), GameObjectHelper::FindGameObjectsWithPrefix("Node"));

    DestroyHelper::Destroy(node1);
    // Destroy marks the object, and it stays alive until the frame has run. Code may still use the
    // pointer until then, but not after RunFrame.
    EXPECT_TRUE(node1->IsAlive());
    runtime.RunFrame();
    EXPECT_EQ((std::vector<GameObject*>{node2}), GameObjectHelper::FindGameObjectsWithPrefix("Node"));
    DestroyHelper::Destroy(nullptr);
}

}  // namespace
}  // namespace game
