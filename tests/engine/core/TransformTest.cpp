/*
 * Checks how local position, rotation and scale combine into world values, and what changing the
 * parent does to them. The fixture supplies two unconnected objects, parent and child, and each
 * test joins or scales them as it needs. Expected world values are worked out by hand or through
 * the parent's own conversion. Results may pass through sines and cosines, hence the comparisons
 * with a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/TestRecorder.h"
#include "engine/core/Transform.h"

namespace {

class TransformTest : public ::testing::Test, public enginetest::EngineFixture {
  protected:
    eng::GameObject* parent = eng::GameObject::Create("parent");
    eng::GameObject* child = eng::GameObject::Create("child");
};

void ExpectNear(eng::Vector3 a, eng::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldValuesComposeTranslateRotateScale) {
    eng::Transform& p = parent->transform();
    p.localPosition = {10.0f, 0.0f, 1.0f};
    p.localRotation = 90.0f;
    p.localScale = {2.0f, 2.0f, 1.0f};
    eng::Transform& c = child->transform();
    c.SetParent(&p, false);
    c.localPosition = {1.0f, 0.0f, 0.0f};
    c.localRotation = 45.0f;

    // Scale, then rotate, then move: (1, 0) becomes (2, 0), turns by 90 degrees to (0, 2) and is
    // moved by 10 to (10, 2).
    ExpectNear(c.position(), {10.0f, 2.0f, 1.0f});
    EXPECT_FLOAT_EQ(c.rotation(), 135.0f);
    ExpectNear(c.lossyScale(), {2.0f, 2.0f, 1.0f});
    ExpectNear(p.TransformPoint({0.0f, 1.0f, 0.0f}), {8.0f, 0.0f, 1.0f});
    ExpectNear(p.InverseTransformPoint({8.0f, 0.0f, 1.0f}), {0.0f, 1.0f, 0.0f});
    // A direction takes only the rotation, a vector the scale as well; neither takes the position.
    ExpectNear(p.TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f});
    ExpectNear(p.TransformVector({1.0f, 0.0f, 0.0f}), {0.0f, 2.0f, 0.0f});
    ExpectNear(p.InverseTransformVector({0.0f, 2.0f, 0.0f}), {1.0f, 0.0f, 0.0f});

    c.SetPosition({0.0f, 0.0f, 0.0f});
    ExpectNear(c.position(), {0.0f, 0.0f, 0.0f});
    c.SetRotation(0.0f);
    EXPECT_NEAR(c.rotation(), 0.0f, 1e-5f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    eng::Transform& p = parent->transform();
    p.localPosition = {5.0f, 5.0f, 0.0f};
    p.localRotation = 30.0f;
    p.localScale = {2.0f, 4.0f, 1.0f};
    eng::Transform& c = child->transform();
    c.localPosition = {1.0f, 2.0f, 0.0f};

    // Keeping the world placement means new local values are worked out to cancel the parent's
    // move, turn and scale.
    c.SetParent(&p, true);
    ExpectNear(c.position(), {1.0f, 2.0f, 0.0f});
    EXPECT_NEAR(c.rotation(), 0.0f, 1e-4f);
    ExpectNear(c.lossyScale(), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(p.childCount(), 1u);
    EXPECT_EQ(p.Find("child"), &c);

    c.SetParent(nullptr, false);
    EXPECT_EQ(p.childCount(), 0u);
    c.SetParent(&p, false);
    ExpectNear(c.position(), p.TransformPoint(c.localPosition));
}

TEST_F(TransformTest, RefusesCyclesAndKeepsChildOrder) {
    eng::Transform& p = parent->transform();
    child->transform().SetParent(&p);
    EXPECT_THROW(p.SetParent(&child->transform()), std::invalid_argument);
    EXPECT_THROW(p.SetParent(&p), std::invalid_argument);
    auto* second = eng::GameObject::Create("second");
    second->transform().SetParent(&p);
    EXPECT_EQ(p.GetChild(1), &second->transform());
    // The second object was added last, at index 1; moving it to 0 pushes child up to 1.
    second->transform().SetSiblingIndex(0);
    EXPECT_EQ(p.GetChild(0), &second->transform());
    EXPECT_EQ(child->transform().GetSiblingIndex(), 1u);
    EXPECT_TRUE(child->transform().IsChildOf(p));
    EXPECT_EQ(&child->transform().root(), &p);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInTheHierarchy) {
    child->AddComponent<enginetest::Recorder>();
    parent->SetActive(false);
    child->transform().SetParent(&parent->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own switch was never touched: joining an inactive parent alone caused the call.
    EXPECT_EQ(enginetest::Count("OnDisable:child"), 1);
}

TEST_F(TransformTest, ZeroScaleDoesNotProduceInfinities) {
    parent->transform().localScale = {0.0f, 1.0f, 1.0f};
    const eng::Vector3 p = parent->transform().InverseTransformPoint({3.0f, 2.0f, 0.0f});
    // Dividing 3 by a scale of 0 would give infinity; that axis yields 0 instead, and y converts
    // as usual.
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 2.0f);
}

}  // namespace
