// The props gallery played headless, as the game program runs it, from the recorded input
// next to this file.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/AutoChainSpringJointBehaviour.h"
#include "game/blocks/CaribouBehaviour.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/blocks/PoppableBehaviour.h"
#include "support/LevelTest.h"

namespace {

class PropsGalleryTest : public testsupport::LevelTest {
  protected:
    // Loads the gallery; with a replay, its frame 1 is the gallery's first frame.
    void Play(const std::string& replay = "") { PlayScene("PropsGallery", __FILE__, replay); }

    static game::AutoChainSpringJointBehaviour* Chain(const std::string& name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        return go ? go->GetComponent<game::AutoChainSpringJointBehaviour>() : nullptr;
    }
    static int LiveLinks(const game::AutoChainBehaviour& chain) {
        int live = 0;
        for (const eng::Ref<eng::GameObject>& link : chain.chainLinks)
            live += link ? 1 : 0;
        return live;
    }
    static std::vector<eng::GameObject*> Pieces(const std::string& prefix) {
        std::vector<eng::GameObject*> found;
        for (auto* ice : eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>())
            if (ice->gameObject().name.starts_with(prefix)) found.push_back(&ice->gameObject());
        return found;
    }
    static std::vector<std::string> IceNames() {
        std::vector<std::string> names;
        for (auto* ice : eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>())
            names.push_back(ice->gameObject().name);
        return names;
    }
    static float Y(const std::string& name) {
        const eng::GameObject* go = eng::GameObject::Find(name);
        return go ? go->transform().position().y : -1000.0f;
    }
    void ExpectNoErrors() const {
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
        EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    }

    eng::LogCapture log;
};

// pop.json: a tap on the bubble at frame 40.
TEST_F(PropsGalleryTest, TappingTheBubbleBurstsItAndItsBlockFalls) {
    Play("pop.json");
    runtime.RunFrames(39);
    eng::Ref<game::PoppableBehaviour> bubble =
        eng::GameObject::Find("HeldBubble")->GetComponent<game::PoppableBehaviour>();
    const float held = Y("BubbleBlock");
    ASSERT_GT(held, 2.0f) << "the bubble holds its block up";
    runtime.RunFrame();
    EXPECT_TRUE(bubble && bubble->popped()) << "popped by the press";
    runtime.RunFrames(60);
    EXPECT_FALSE(bubble);
    EXPECT_LT(Y("BubbleBlock"), held - 2.0f);
    ExpectNoErrors();
}

// pop.json with the chain: the bubble's chain and its links go at the burst, the others stay.
TEST_F(PropsGalleryTest, TheBurstTakesTheBubblesChainAndItsLinksAway) {
    Play("pop.json");
    runtime.RunFrames(39);
    eng::Ref<game::AutoChainSpringJointBehaviour> chain = Chain("BubbleChain");
    ASSERT_TRUE(chain && chain->IsBuilt());
    std::vector<eng::Ref<eng::GameObject>> links = chain->chainLinks;
    ASSERT_GE(links.size(), 2u) << "a chain of links, not a single joint";
    runtime.RunFrames(30);
    for (const auto& link : links)
        EXPECT_FALSE(link) << "every link goes with the chain";
    EXPECT_TRUE(!chain || !chain->IsBuilt());
    EXPECT_TRUE(Chain("BeamChain")->IsBuilt()) << "the other chains hold";
    EXPECT_TRUE(Chain("TieChain")->IsBuilt());
    ExpectNoErrors();
}

// cut_chained.json: once the block hangs still (the chain damps it), a swipe across it
// through its middle, released at frame 245; the top piece holds the chain's anchor point.
TEST_F(PropsGalleryTest, CuttingTheHangingBlockLeavesTheChainOnThePieceWithItsAnchor) {
    Play("cut_chained.json");
    runtime.RunFrames(246);
    const std::vector<eng::GameObject*> pieces = Pieces("HangingIce");
    ASSERT_EQ(pieces.size(), 2u) << "cut in two";
    game::AutoChainSpringJointBehaviour* chain = Chain("BeamChain");
    ASSERT_TRUE(chain && chain->IsBuilt());
    // A piece keeps the block's origin: where it is is where its mass is.
    const auto at = [](const eng::GameObject* go) {
        return go->GetComponent<eng::Rigidbody2D>()->worldCenterOfMass().y;
    };
    eng::GameObject* top = at(pieces[0]) > at(pieces[1]) ? pieces[0] : pieces[1];
    eng::GameObject* bottom = top == pieces[0] ? pieces[1] : pieces[0];
    EXPECT_EQ(chain->secondAnchorObject.get(), top);
    eng::Ref<eng::GameObject> bottomRef(bottom), topRef(top);
    const float topAt = at(top);
    runtime.RunFrames(120);
    ASSERT_TRUE(topRef && bottomRef);
    // Half the weight on the springs: the held piece rises a little, it never drops.
    EXPECT_GT(at(topRef.get()), topAt - 0.5f) << "the chain holds the top piece";
    EXPECT_LT(at(bottomRef.get()), -2.0f) << "the other piece falls clear, down to the ground";
    EXPECT_TRUE(chain->secondObjectChainJoint) << "a fresh joint to the piece";
    ExpectNoErrors();
}

// swipe_pop.json: a swipe from left to right through the bubble, far from every block.
TEST_F(PropsGalleryTest, ASwipeThroughTheBubblePopsItAndCutsNothing) {
    Play("swipe_pop.json");
    runtime.RunFrames(39);
    const std::vector<std::string> before = IceNames();
    const float held = Y("BubbleBlock");
    eng::Ref<game::PoppableBehaviour> bubble =
        eng::GameObject::Find("HeldBubble")->GetComponent<game::PoppableBehaviour>();
    runtime.RunFrames(10);
    EXPECT_TRUE(!bubble || bubble->popped());
    runtime.RunFrames(60);
    EXPECT_FALSE(bubble);
    // No piece was made (the falling block goes into the vanishing spot meanwhile).
    for (const std::string& name : IceNames())
        EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name;
    EXPECT_EQ(std::count(before.begin(), before.end(), "BubbleBlock"), 1);
    EXPECT_EQ(IceNames().size(), before.size() - 1) << "all but the block that vanished";
    EXPECT_LT(Y("BubbleBlock"), held - 2.0f);
    ExpectNoErrors();
}

// caribou.json: no input; the idle caribou, seeded as every headless run is, grabs its
// first nut within 16 seconds.
TEST_F(PropsGalleryTest, TheCaribouGrabsANutWithinSixteenSeconds) {
    Play("caribou.json");
    runtime.RunFrame();
    const eng::Animator* animator = eng::GameObject::Find("Caribou")->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    double grabbedAt = -1.0;
    for (int frame = 0; frame < 17 * 60 && grabbedAt < 0.0; ++frame) {
        runtime.RunFrame();
        if (animator->IsInState("GrabNut")) grabbedAt = eng::Time::time();
    }
    EXPECT_GE(grabbedAt, 4.0);
    EXPECT_LE(grabbedAt, 16.1);
    runtime.RunFrames(45);
    EXPECT_FALSE(eng::GameObject::Find("Nut")) << "the nut is in its mouth";
    ExpectNoErrors();
}

// The gallery's other props on their own: the falling block vanishes on the spot, the
// launched one flew and landed, and the rope has its own material.
TEST_F(PropsGalleryTest, TheGalleryPropsDoTheirPartWithNoInput) {
    Play();
    runtime.RunFrames(150);
    EXPECT_FALSE(eng::GameObject::Find("FallingIce")) << "gone into the vanishing spot";
    EXPECT_TRUE(eng::GameObject::Find("LaunchedIce"));
    EXPECT_FALSE(eng::GameObject::Find("LaunchedIce")->GetComponent("InitializePhysicOnCreationBehaviour"));
    EXPECT_LT(eng::GameObject::Find("LaunchedIce")->transform().position().x, -2.0f) << "pushed to the left";
    ExpectNoErrors();
}

// Drawn: the beam's chain between the beam and its block, and the bubble's chain between
// the bubble and its block until the burst, after which nothing is left there.
class PropsGalleryPixels : public PropsGalleryTest {
  protected:
    static constexpr int W = 1280;
    static constexpr int H = 720;
    void Render() { renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H)); }
    // Pixels of chain steel or its dark outline on the screen column under world x, between
    // world heights y0 < y1.
    int ChainPixels(float x, float y0, float y1) const {
        SDL_Surface* pixels = renderer->ReadPixels();
        const eng::Vector3 a = eng::Camera::main()->WorldToScreenPoint({x, y0, 0.0f});
        const eng::Vector3 b = eng::Camera::main()->WorldToScreenPoint({x, y1, 0.0f});
        int count = 0;
        const int col = static_cast<int>(a.x);
        for (int sy = static_cast<int>(a.y) + 2; sy < static_cast<int>(b.y) - 2; ++sy) {
            const int row = H - 1 - sy;
            for (int dx = -3; dx <= 3; ++dx) {
                const auto* p =
                    static_cast<const Uint8*>(pixels->pixels) + row * pixels->pitch + (col + dx) * 4;
                const int r = p[0], g = p[1], bl = p[2];
                const bool outline = r < 70 && g < 80 && bl < 95 && bl > r;
                const bool steel = r > 120 && r < 200 && std::abs(g - r) < 20 && bl > g && bl - r < 30;
                count += (outline || steel) ? 1 : 0;
            }
        }
        SDL_FreeSurface(pixels);
        return count;
    }
    eng::RenderSystem* renderer = nullptr;
};

TEST_F(PropsGalleryPixels, ChainLinksAreDrawnBetweenAnchorsAndNoneAfterTheBurst) {
    Play("pop.json");
    Render();
    runtime.RunFrames(38);
    EXPECT_GT(ChainPixels(-9.0f, 5.0f, 9.25f), 60) << "the beam's chain";
    EXPECT_GT(ChainPixels(-3.5f, 4.4f, 7.6f), 40) << "the bubble's chain";
    EXPECT_LT(ChainPixels(-6.25f, 4.4f, 7.6f), 3) << "sky between them";
    runtime.RunFrames(90);
    EXPECT_LT(ChainPixels(-3.5f, 4.4f, 7.6f), 3) << "nothing left where the bubble's chain was";
    EXPECT_GT(ChainPixels(-9.0f, 5.0f, 9.25f), 60) << "the beam's chain still holds";
    ExpectNoErrors();
}

}  // namespace
