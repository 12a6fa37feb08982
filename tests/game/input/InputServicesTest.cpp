#include <vector>

#include "InputFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/input/DefaultMouseSlicingInput.h"
#include "game/input/DefaultMouseSlicingInputBehaviour.h"
#include "game/input/IBlockSlicingInput.h"
#include "game/input/IPoppable.h"
#include "game/input/MouseSlicingInputFactory.h"
#include "game/input/MouseSlicingInputOptimizer.h"
#include "game/input/MouseTrail.h"
#include "game/input/VertShapeMouseSlicingInput.h"
#include "game/services/HideFlagsHelper.h"

namespace inputtest {
namespace {

using T = eng::InputEvent::Type;
using S = eng::InputEvent::Source;

constexpr const char* NO_MANAGER = "No InputManager instantiated in current scene";
constexpr const char* SECOND_MANAGER =
    "Multiple instances of script InputManager in the scene, should be singleton";

class NoManagerTest : public InputFixture {
  protected:
    NoManagerTest() : InputFixture(false) {}
};

TEST_F(NoManagerTest, TheHolderLogsAMissingOrSecondManagerAndForgetsADestroyedOne) {
    EXPECT_EQ(game::InputManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, NO_MANAGER), 1);
    EXPECT_EQ(game::InputManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, NO_MANAGER), 2) << "logged on every access";

    auto* first = eng::GameObject::Create("First")->AddComponent<game::MouseInputManager>();
    EXPECT_EQ(game::InputManager::Instance(), first);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, SECOND_MANAGER), 0);
    auto* second = eng::GameObject::Create("Second")->AddComponent<game::MouseInputManager>();
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, SECOND_MANAGER), 1);
    EXPECT_EQ(game::InputManager::Instance(), second) << "the newer one is registered anyway";

    // The one no longer registered going away leaves the holder alone; the registered one
    // going away empties it rather than leaving it dangling for the next scene.
    eng::Object::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(game::InputManager::TryInstance(), second);
    eng::Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(game::InputManager::TryInstance(), nullptr);
}

TEST_F(NoManagerTest, WithoutAManagerNothingAdvancesAndNothingBreaks) {
    SlicingDriver* block = AddBlock("Block", {0, 0});
    auto* optimizer = eng::GameObject::Create("Optimizer")->AddComponent<game::MouseSlicingInputOptimizer>();
    Press({0, 0});
    Move({0.5f, 0});
    EXPECT_EQ(block->mouse().State(), State::NotSlicing);
    EXPECT_FALSE(optimizer->PrevPosIsValid());
    EXPECT_GE(log.Count(eng::LogSeverity::Error, NO_MANAGER), 2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

class InputServicesTest : public InputFixture {};

TEST_F(InputServicesTest, TheFactoryMakesTheInputForTheOwnerTypeAndIsKeptForTheRun) {
    game::ISlicingInputFactory& factory = game::PMMainServices::SlicingInputFactory();
    EXPECT_EQ(&factory, &game::PMMainServices::SlicingInputFactory());
    EXPECT_NE(dynamic_cast<game::MouseSlicingInputFactory*>(&factory), nullptr);
    EXPECT_EQ(game::PMMainServices::mainBehaviour, nullptr) << "no level is running";

    eng::GameObject* go = eng::GameObject::Create("Thing");
    game::VertShape shape({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    auto block = factory.Create(go, game::SlicingInputOwnerType::VertShape, &shape);
    EXPECT_NE(dynamic_cast<game::VertShapeMouseSlicingInput*>(block.get()), nullptr);
    EXPECT_NE(dynamic_cast<game::IBlockSlicingInput*>(block.get()), nullptr);
    EXPECT_EQ(go->GetComponent<game::DefaultMouseSlicingInputBehaviour>(), nullptr);
    auto bubble = factory.Create(go, game::SlicingInputOwnerType::GameObjectEvents, nullptr);
    EXPECT_NE(dynamic_cast<game::DefaultMouseSlicingInput*>(bubble.get()), nullptr);
    EXPECT_EQ(dynamic_cast<game::IBlockSlicingInput*>(bubble.get()), nullptr);
    block->Dispose();
    bubble->Dispose();
}

TEST_F(InputServicesTest, ABubbleOwnsTheSwipeWhileAHeldFingerIsOverItsCollider) {
    eng::GameObject* go = eng::GameObject::Create("Bubble");
    go->transform().localPosition = {0, 3, 0};
    go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
    auto* bubble = go->AddComponent<SlicingDriver>();
    bubble->input = game::PMMainServices::SlicingInputFactory().Create(
        go, game::SlicingInputOwnerType::GameObjectEvents, nullptr);
    auto& in = dynamic_cast<game::DefaultMouseSlicingInput&>(*bubble->input);
    auto* spy = go->GetComponent<game::DefaultMouseSlicingInputBehaviour>();
    ASSERT_NE(spy, nullptr);
    EXPECT_EQ(spy, in.Spy());
    EXPECT_EQ(spy->Owner(), &in);
    EXPECT_TRUE(game::HideFlagsHelper::IsSerializationPrevented(spy));
    SlicingDriver* block = AddBlock("Block", {5, 0});

    // Hovering with the mouse, no button: nothing.
    Queue(T::PointerMove, {0, 3}, 0, S::Mouse);
    runtime.RunFrame();
    EXPECT_FALSE(in.SlicingActivated());
    Queue(T::PointerMove, {0, 0}, 0, S::Mouse);
    runtime.RunFrame();

    // Button held, finger slides onto the bubble, then off it.
    Press({0, 0});
    Move({0, 3});
    EXPECT_TRUE(in.SlicingActivated());
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), &in);
    EXPECT_FALSE(game::VertShapeMouseSlicingInput::SlicingIsOwnedByVertShape());
    Move({0, 0});
    EXPECT_EQ(in.State(), State::NotSlicing);
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), nullptr);
    Release({0, 0});

    // While a block owns the swipe the bubble cannot take it.
    Press({5, 0});
    ASSERT_TRUE(game::VertShapeMouseSlicingInput::SlicingIsOwnedByVertShape());
    Move({0, 3});
    EXPECT_FALSE(in.SlicingActivated());
    EXPECT_TRUE(block->input->SlicingActivated());
    Release({0, 3});

    // Dispose while owning: the slot is freed and the spy leaves the object.
    Press({0, 0});
    Move({0, 3});
    ASSERT_TRUE(in.SlicingActivated());
    bubble->input->Dispose();
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), nullptr);
    runtime.RunFrame();
    EXPECT_EQ(go->GetComponent<game::DefaultMouseSlicingInputBehaviour>(), nullptr);
    bubble->input.reset();
}

// Counts its pops.
class PopCounter : public eng::Behaviour, public game::IPoppable {
  public:
    int pops = 0;
    void Pop() override { ++pops; }
};

PopCounter* AddBubble(const char* name, Vector2 at, int colliders = 1) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().localPosition = {at.x, at.y, 0};
    for (int i = 0; i < colliders; ++i) {
        auto* box = go->AddComponent<eng::BoxCollider2D>();
        box->SetSize({0.6f, 0.6f});
        box->SetOffset({0.5f * static_cast<float>(i), 0});
    }
    return go->AddComponent<PopCounter>();
}

TEST_F(InputServicesTest, TheOptimizerPopsBubblesOnTheSweptPathOnlyWhileNoBlockOwnsTheSwipe) {
    eng::GameObject::Create("Optimizer")->AddComponent<game::MouseSlicingInputOptimizer>();
    PopCounter* left = AddBubble("Left", {-2, 2});
    PopCounter* right = AddBubble("Right", {2, 2}, 2);  // two colliders on the path, one object
    PopCounter* below = AddBubble("Below", {0, -3});
    AddBlock("Block", {0, 0});
    auto pops = [&] { return std::vector<int>{left->pops, right->pops, below->pops}; };

    // One fast sweep between two frames crosses both bubbles on the line y = 2.
    Press({-4, 2});
    EXPECT_EQ(pops(), (std::vector<int>{0, 0, 0}));
    Move({4, 2});
    EXPECT_EQ(pops(), (std::vector<int>{1, 1, 0}));
    Release({4, 2});

    // A finger that comes down on a bubble pops it from the next frame on, when the sweep
    // starts inside it.
    Press({0, -3});
    EXPECT_EQ(below->pops, 0);
    runtime.RunFrame();
    EXPECT_EQ(below->pops, 1);
    Release({0, -3});

    // A swipe that begins on the block is a cut: the same sweep pops nothing.
    Press({0, 0});
    Move({-4, 2});
    Move({4, 2});
    EXPECT_EQ(pops(), (std::vector<int>{1, 1, 1}));
    Release({4, 2});

    // Locked input pops nothing either.
    manager->SetInputLocked(true);
    Press({-4, 2});
    Move({4, 2});
    EXPECT_EQ(pops(), (std::vector<int>{1, 1, 1}));
    Release({4, 2});
}

TEST_F(InputServicesTest, TheTrailFollowsTheHeldFingerAndStartsAfreshOnEachPress) {
    // The trail a level drops in: the shipped template.
    eng::GameObject* go = eng::InstantiateTemplate("slicing/MouseTrail");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<game::MouseTrail>(), nullptr);
    auto* trail = go->GetComponent<eng::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->sharedMaterial(), nullptr);
    EXPECT_NE(trail->sharedMaterial()->mainTexture, nullptr);
    auto at = [&] { return go->transform().position(); };

    Queue(T::PointerDown, {-3, 0}, 0, S::Mouse);
    runtime.RunFrame();
    EXPECT_NEAR(at().x, -3.0f, 1e-4f);
    EXPECT_NEAR(at().y, 0.0f, 1e-4f);
    for (float x : {-1.0f, 1.0f, 3.0f}) {
        Queue(T::PointerMove, {x, 0}, 0, S::Mouse);
        runtime.RunFrame();
    }
    EXPECT_NEAR(at().x, 3.0f, 1e-4f);
    EXPECT_EQ(trail->positionCount(), 4u);

    // Hovering without the button leaves the trail object where the swipe ended.
    Queue(T::PointerUp, {3, 0}, 0, S::Mouse);
    runtime.RunFrame();
    Queue(T::PointerMove, {0, 2}, 0, S::Mouse);
    runtime.RunFrame();
    EXPECT_NEAR(at().x, 3.0f, 1e-4f);

    // A new press: the object jumps to the finger and the old streak is gone (it would
    // otherwise still be fading out), so the trail never joins the two swipes.
    Queue(T::PointerDown, {0, 2}, 0, S::Mouse);
    runtime.RunFrame();
    EXPECT_NEAR(at().x, 0.0f, 1e-4f);
    EXPECT_NEAR(at().y, 2.0f, 1e-4f);
    ASSERT_EQ(trail->positionCount(), 1u);
    EXPECT_NEAR(trail->GetPosition(0).y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace inputtest
