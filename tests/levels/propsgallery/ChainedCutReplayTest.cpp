// A 1/1 ice block hanging from a static beam by a chain, cut from a recorded swipe played
// through the engine's input: the chain follows the piece that holds its anchor point.
// The scene is built here, laid out as the props gallery's hanging block.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "game/blocks/AutoChainAnchorSpyBehaviour.h"
#include "game/blocks/AutoChainDampingCachingBehaviour.h"
#include "game/blocks/AutoChainSpringJointBehaviour.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/MouseInputManager.h"

namespace {

using eng::GameObject;
using eng::Vector2;

class ChainedCutReplayTest : public ::testing::Test {
  protected:
    ChainedCutReplayTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
    }

    // The beam at (-6, 6), the block below it, the chain from the beam's underside to a
    // point 0.4 below the block's top; frame 1 of the replay is the first frame run.
    void Play(const std::string& replay) {
        const std::string path = (std::filesystem::path(__FILE__).parent_path() / replay).string();
        ASSERT_TRUE(eng::Engine::InstallSystems(runtime, path));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0.0f, 0.6f, -10.0f};
        cam->AddComponent<eng::Camera>()->fieldOfView = 73.73979529168804f;
        GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();

        GameObject* beam = GameObject::Create("Beam");
        beam->transform().localPosition = {-6.0f, 6.0f, 0.0f};
        beam->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
        beam->AddComponent<eng::BoxCollider2D>()->SetSize({4.0f, 0.5f});

        block = eng::InstantiateTemplate("blocks/IceBlock");
        block->name = "HangingIce";
        block->transform().localPosition = {-6.0f, 1.5f, 0.0f};
        auto* fraction = block->GetComponent<game::FractionBehaviours>();
        game::FractionHolderDef def = fraction->MasterFractionHolderDef;
        def.num = 1;
        def.den = 1;
        fraction->InitFraction(def);

        GameObject* chainObject = GameObject::Create("Chain");
        chain = chainObject->AddComponent<game::AutoChainSpringJointBehaviour>();
        chain->firstAnchorObject = beam;
        chain->firstAnchorPos = {0.0f, -0.25f};
        chain->secondAnchorObject = block;
        chain->secondAnchorPos = {0.0f, 1.6f};
        chain->chainLinkPrefab = {"blocks/ChainLink"};
        chain->chainLinkMaterial = eng::Material::Load("materials/blocks/Chain");
        chain->chainLinksPerUnits = 1.0f;
        chain->secondObjectLinearDrag = 1.0f;
        chain->secondObjectAngularDrag = 2.0f;
        chainObject->AddComponent<game::AutoChainDampingCachingBehaviour>();
    }

    static std::vector<GameObject*> Ice() {
        std::vector<GameObject*> found;
        for (auto* f : GameObject::FindObjectsOfType<game::FractionBehaviours>())
            found.push_back(&f->gameObject());
        return found;
    }

    eng::LogCapture log;
    eng::Runtime runtime;
    GameObject* block = nullptr;
    game::AutoChainSpringJointBehaviour* chain = nullptr;
};

// cut_chained_standalone.json: at frame 120, once the block hangs still, a swipe from left of it to
// right of it through its middle, released at frame 125.
TEST_F(ChainedCutReplayTest, CuttingTheHangingBlockLeavesTheChainOnTheUpperPiece) {
    Play("cut_chained_standalone.json");
    runtime.RunFrames(119);
    ASSERT_EQ(Ice().size(), 1u);
    const Vector2 hungAt = block->transform().position().xy();
    ASSERT_NEAR(hungAt.y, 0.65f, 0.1f) << "the replay's swipe is laid out for where the block hangs";
    runtime.RunFrames(7);
    const auto pieces = Ice();
    ASSERT_EQ(pieces.size(), 2u) << "the swipe cut the block";
    GameObject* held = chain->secondAnchorObject.get();
    ASSERT_TRUE(held);
    GameObject* fell = pieces[0] == held ? pieces[1] : pieces[0];
    runtime.RunFrames(90);
    EXPECT_GT(held->transform().position().y, fell->transform().position().y + 1.0f);
    EXPECT_GT(held->transform().position().y, hungAt.y - 0.5f) << "the upper piece still hangs";
    EXPECT_EQ(chain->secondObjectChainJoint->connectedBody.get(), held->GetComponent<eng::Rigidbody2D>());
    EXPECT_TRUE(fell->GetComponents<game::AutoChainAnchorSpyBehaviour>().empty());
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

}  // namespace
