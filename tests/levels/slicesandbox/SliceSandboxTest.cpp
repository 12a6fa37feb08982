// The slicing sandbox level played headless, as the game program runs it, from the
// recorded swipes next to this file.

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/slicing/SliceableBehaviour.h"
#include "support/LevelTest.h"

namespace {

using eng::Vector2;

class SliceSandboxTest : public testsupport::LevelTest {
  protected:
    // Loads the level; with a replay, its frame 1 is the level's first frame.
    void Play(const std::string& replay = "") { PlayScene("SliceSandbox", __FILE__, replay); }

    // The ice blocks whose name starts with `prefix` (pieces are named after their block).
    static std::vector<game::FractionBehaviours*> Ice(const std::string& prefix) {
        std::vector<game::FractionBehaviours*> found;
        for (auto* ice : eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>()) {
            if (ice->gameObject().name.starts_with(prefix))
                found.push_back(ice->GetComponent<game::FractionBehaviours>());
        }
        return found;
    }
    static bool Exists(const std::string& name) { return eng::GameObject::Find(name) != nullptr; }

    void ExpectNoErrors() const {
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
        EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    }

    eng::LogCapture log;
};

// halve.json: a swipe from above the free 1/1 block straight down through its middle,
// released below it at frame 24.
TEST_F(SliceSandboxTest, CuttingTheWholeBlockInHalfGivesTwoHalvesTheFrameAfterRelease) {
    Play("halve.json");
    runtime.RunFrames(24);
    ASSERT_EQ(Ice("FreeIce").size(), 1u) << "the cut waits for the frame after the release";
    runtime.RunFrame();
    const auto pieces = Ice("FreeIce");
    ASSERT_EQ(pieces.size(), 2u);
    for (auto* piece : pieces) {
        EXPECT_EQ(piece->GetFraction()->Number(), 0.5);
        // The block has settled on its ledge by a hair, so the finger's line is not quite
        // through the middle: the share snaps to the half all the same.
        EXPECT_NEAR(piece->meshRender->Shape()->Area(), 8.0, 0.01);
    }
    EXPECT_EQ(Ice("LineBoundIce").size(), 1u) << "one swipe cuts one block";
    ExpectNoErrors();
}

// sliver.json: the same swipe 0.2 from the block's right edge; the piece would be below
// the template's smallest sixteenth.
TEST_F(SliceSandboxTest, ASliverBelowTheSmallestValueIsRefusedAndTheBlockStays) {
    Play("sliver.json");
    runtime.RunFrames(40);
    EXPECT_TRUE(log.Contains(
        "Slicing cancelled with message: Splitting an object into a fraction that is too small"));
    const auto blocks = Ice("FreeIce");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->gameObject().name, "FreeIce");
    EXPECT_EQ(blocks[0]->GetFraction()->Number(), 1.0);
    EXPECT_NEAR(blocks[0]->meshRender->Shape()->Area(), 16.0, 1e-3);
    ExpectNoErrors();
}

// icelava.json: pressed inside the free block and dragged down out of it; the left half
// loses its footing on the ledge and falls on the 1/2 lava block below.
TEST_F(SliceSandboxTest, AHalfOfIceDroppedOnHalfOfLavaPutsOutBoth) {
    Play("icelava.json");
    runtime.RunFrames(26);
    ASSERT_EQ(Ice("FreeIce").size(), 2u);
    ASSERT_TRUE(Exists("Lava"));
    runtime.RunFrames(200);
    EXPECT_FALSE(Exists("Lava"));
    const auto left = Ice("FreeIce");
    ASSERT_EQ(left.size(), 1u) << "the half on the ledge stays";
    EXPECT_EQ(left[0]->GetFraction()->Number(), 0.5);
    EXPECT_TRUE(Exists("HiddenLava")) << "nothing reached the hidden block";
    ExpectNoErrors();
}

// Random swipes through the input system over whatever ice is left, with the lava taken
// out so that only cuts change fractions: whatever cuts are accepted or refused, the ice
// adds up to the two whole blocks it started as.
TEST_F(SliceSandboxTest, CutsNeverCreateOrLoseAnyFraction) {
    Play();
    runtime.RunFrame();
    for (auto* lava : eng::GameObject::FindObjectsOfType<game::LavaBlockBehaviour>())
        eng::Object::DestroyImmediate(&lava->gameObject());
    eng::InputSystem& input = eng::InputSystem::Of(runtime);
    const auto pointer = [&](eng::InputEvent::Type type, Vector2 world) {
        eng::InputEvent e;
        e.type = type;
        e.position = eng::Input::WorldToScreen(world);
        input.Queue(e);
        runtime.RunFrame();
    };
    const auto total = [] {
        double sum = 0;
        for (auto* ice : Ice(""))
            sum += ice->GetFraction()->Number();
        return sum;
    };

    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> offset(-0.8f, 0.8f);
    std::size_t most = 2;
    for (int swipe = 0; swipe < 40; ++swipe) {
        const auto ice = Ice("");
        auto* target =
            ice[static_cast<std::size_t>(swipe) % ice.size()]->GetComponent<game::SliceableBehaviour>();
        if (!target) continue;  // a line-bound piece with no cut left
        const Vector2 centre =
            target->GetWorldGameObjectCenterOfShape() + Vector2{offset(random), offset(random)};
        const float a = angle(random);
        const Vector2 dir{std::cos(a), std::sin(a)};
        // In from outside, a rest near the centre, out the other side.
        pointer(eng::InputEvent::Type::PointerDown, centre - dir * 4.0f);
        pointer(eng::InputEvent::Type::PointerMove, centre);
        pointer(eng::InputEvent::Type::PointerMove, centre + dir * 4.0f);
        pointer(eng::InputEvent::Type::PointerUp, centre + dir * 4.0f);
        runtime.RunFrames(20);
        SCOPED_TRACE("swipe " + std::to_string(swipe));
        ASSERT_NEAR(total(), 2.0, 1e-9);
        most = std::max(most, Ice("").size());
    }
    EXPECT_GE(most, 8u) << "enough cuts were accepted for the check to mean something";
    ExpectNoErrors();
}

}  // namespace
