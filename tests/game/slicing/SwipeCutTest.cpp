// A swipe through the engine's input over a sliceable ice block: the line shown while the
// finger moves, and the cut (or none) when it lifts.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/InputFixture.h"
#include "game/slicing/SliceableBehaviour.h"

namespace {

using eng::Vector2;
using game::FractionBehaviours;
using game::SliceableBehaviour;

class SwipeCutTest : public inputtest::InputFixture {
  protected:
    SwipeCutTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        MakeBlock();
    }

    // A 1/1 ice block, 4 x 4 around the origin, in place of any block or piece before.
    void MakeBlock() {
        for (auto* f : eng::GameObject::FindObjectsOfType<FractionBehaviours>())
            eng::Object::DestroyImmediate(&f->gameObject());
        block = eng::InstantiateTemplate("blocks/IceBlock");
        auto* fraction = block->GetComponent<FractionBehaviours>();
        game::FractionHolderDef def = fraction->MasterFractionHolderDef;
        def.num = 1;
        def.den = 1;
        fraction->InitFraction(def);
        sliceable = block->GetComponent<SliceableBehaviour>();
        if (!sliceable) {
            sliceable = block->AddComponent<SliceableBehaviour>();
            sliceable->polyRenderer = block->GetComponentInChildren<game::PolygonRendererBehaviour>(true);
            sliceable->sliceLinePrefab = {"slicing/SliceLine"};
            sliceable->sliceStartPrefab = {"slicing/SliceStart"};
            sliceable->sliceEndPrefab = {"slicing/SliceEnd"};
        }
        if (auto* body = block->GetComponent<eng::Rigidbody2D>())
            body->SetBodyType(eng::RigidbodyType2D::Static);
        runtime.RunFrame();
    }

    static std::size_t Pieces() { return eng::GameObject::FindObjectsOfType<FractionBehaviours>().size(); }
    bool LineShown() const {
        eng::GameObject* line = sliceable->slicingLineRenderer.sliceLineObject();
        return line && line->activeSelf();
    }

    eng::GameObject* block = nullptr;
    SliceableBehaviour* sliceable = nullptr;
};

TEST_F(SwipeCutTest, ReleasingOnAFullLineCutsTheFrameAfterAndNowhereElse) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // press, moves, release
        bool lineShownBeforeRelease;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"enter, rest inside, leave", {{-3, 0.5f}, {0, 0.5f}, {3, 0.5f}, {3, 0.5f}}, true, true},
        {"press inside, leave", {{0, 1}, {0.2f, -1}, {0.3f, -3}, {0.3f, -3}}, true, true},
        {"lift inside: partial", {{-3, 0.5f}, {0, 0.5f}, {0.5f, 0.4f}, {0.5f, 0.4f}}, true, false},
        {"flick across in one frame", {{-3, 0.5f}, {3, 0.5f}, {3, 0.5f}}, false, false},
        {"never near the block", {{-4, 4}, {4, 4.5f}, {4, 4.5f}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Pieces(), 1u);
        ASSERT_TRUE(sliceable->Initialized());
        Press(c.path.front());
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            Move(c.path[i]);
        EXPECT_EQ(LineShown(), c.lineShownBeforeRelease);
        Release(c.path.back());
        EXPECT_FALSE(LineShown()) << "the line goes with the finger";
        EXPECT_EQ(Pieces(), 1u) << "nothing is cut in the frame of the release";
        runtime.RunFrame();
        EXPECT_EQ(Pieces(), c.cut ? 2u : 1u);
        MakeBlock();
        runtime.RunFrame();
    }
}

TEST_F(SwipeCutTest, ABlockBeingCutCannotBeSwipedAgainAndPiecesTakeTheNextSwipe) {
    Press({-3, 0.5f});
    Move({0, 0.5f});
    Move({3, 0.5f});
    Release({3, 0.5f});
    // A second swipe in the prepare frame does not reach the block.
    Press({0, -3});
    runtime.RunFrame();
    ASSERT_EQ(Pieces(), 2u);
    Release({0, -3});
    runtime.RunFrames(2);
    // One piece lies above y = 0: cut it across.
    Press({-0.6f, 3});
    Move({-0.6f, 1});
    Move({-0.6f, -0.2f});
    Move({-0.6f, -0.4f});
    Release({-0.6f, -0.4f});
    runtime.RunFrame();
    EXPECT_EQ(Pieces(), 3u);
}

// Between swipes a block's update skips its work; whatever it would have changed must still
// change: a line left showing is hidden, the next press is taken, and a block with no input
// manager still says so every frame.
TEST_F(SwipeCutTest, FramesBetweenSwipesStillHideTheLineAndTakeTheNextPress) {
    // A partial swipe makes the line's objects; then the line is shown from outside a swipe.
    Press({-3, 0.5f});
    Move({0, 0.5f});
    ASSERT_TRUE(LineShown());
    Release({0, 0.5f});
    ASSERT_FALSE(LineShown());
    runtime.RunFrame();  // the frame the block learns the swipe is over
    sliceable->slicingLineRenderer.DrawSlicingLine({-1, 0}, {1, 0}, game::SlicingLineType::Full);
    ASSERT_TRUE(LineShown());
    runtime.RunFrame();
    EXPECT_FALSE(LineShown()) << "an idle frame still hides a line showing";
    EXPECT_FALSE(sliceable->slicingLineRenderer.sliceEndObject()->activeSelf());

    runtime.RunFrames(3);
    Press({0, 1});
    Move({0.2f, -1});
    EXPECT_TRUE(LineShown()) << "a press after idle frames starts a swipe on the block";
    Release({0.3f, -3});
    runtime.RunFrame();
    EXPECT_EQ(Pieces(), 2u);

    eng::Object::DestroyImmediate(&manager->gameObject());
    const char* noManager = "No InputManager instantiated in current scene";
    const int before = log.Count(eng::LogSeverity::Error, noManager);
    runtime.RunFrame();
    EXPECT_GE(log.Count(eng::LogSeverity::Error, noManager), before + 2) << "one line from each piece";
}

// An idle block leaves the Update pass; a press, a line shown from outside or the manager
// going away brings it back in the same frame.
TEST_F(SwipeCutTest, AnIdleBlockSleepsAndWhatEndsIdlenessWakesIt) {
    runtime.RunFrames(2);
    EXPECT_TRUE(sliceable->updateSuspended());
    Press({0, 1});
    EXPECT_FALSE(sliceable->updateSuspended()) << "the press frame runs the block";
    Move({0.2f, -1});
    EXPECT_TRUE(LineShown());
    Release({0.2f, -1});
    runtime.RunFrames(2);
    EXPECT_TRUE(sliceable->updateSuspended());

    // Locked, a press is no press: the block sleeps on; unlocked, the next press is taken.
    manager->SetInputLocked(true);
    Press({0, 1});
    Move({0.2f, -1});
    EXPECT_FALSE(LineShown());
    Release({0.2f, -1});
    runtime.RunFrames(2);
    EXPECT_TRUE(sliceable->updateSuspended());
    manager->SetInputLocked(false);
    Press({0, 1});
    Move({0.2f, -1});
    EXPECT_TRUE(LineShown());
    Release({0.2f, -1});
    runtime.RunFrames(2);

    sliceable->slicingLineRenderer.DrawSlicingLine({-1, 0}, {1, 0}, game::SlicingLineType::Partial);
    EXPECT_FALSE(sliceable->updateSuspended());
    runtime.RunFrame();
    EXPECT_FALSE(LineShown());
    runtime.RunFrame();
    EXPECT_TRUE(sliceable->updateSuspended());

    eng::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_FALSE(sliceable->updateSuspended());
    const char* noManager = "No InputManager instantiated in current scene";
    const int before = log.Count(eng::LogSeverity::Error, noManager);
    runtime.RunFrames(2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, noManager), before + 2) << "one line a frame";
}

}  // namespace
