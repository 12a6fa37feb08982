/*
 * Checks how blocks react to a swipe by sending scripted pointer events through the engine's input
 * system and comparing block states, reported positions and the owner of the swipe frame by frame.
 * The fixture's driver updates its block's input once a frame, so a typical step is one queued
 * event followed by one frame. The owner sits in a single slot that is read through static calls
 * and shared by the blocks, so the order of presses, releases and disposals matters: a button
 * still held or an owner left behind would change what the next press does.
 */
#include <optional>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "game/input/IBlockSlicingInput.h"
#include "game/input/VertShapeMouseSlicingInput.h"

namespace inputtest {
namespace {

using T = eng::InputEvent::Type;
// One-letter names let a table row show the expected states of a frame as a short list such as {A,
// G}.
constexpr State N = State::NotSlicing;
constexpr State G = State::GlobalSlicingStarted;
constexpr State A = State::SlicingActivatedForThisObject;
constexpr State D = State::SlicingDoneForThisObject;

struct BlockPose {
    Vector2 position;
    float degrees;
    float scale;
};

// One frame: the event it sees (none: a frame with no input), then the state of every
// block, the index of the owning block (-1: none) and, when given, the owner's start.
struct Frame {
    std::optional<T> event;
    Vector2 at;
    // Needs one entry per block, in the order of Case::blocks, because the check indexes it by
    // block number without testing its size.
    std::vector<State> states;
    int owner;
    // Given in the owner's own frame, not in world units. Set it only together with an owner of 0
    // or more, since the check uses that index to find the block.
    std::optional<Vector2> ownerStart = std::nullopt;
};

struct Case {
    const char* name;
    std::vector<BlockPose> blocks;
    // The last steps must release the button, because the cases run one after another in the same
    // runtime.
    std::vector<Frame> steps;
};

// Block 0: the 2 x 2 square at the origin. Block 1: turned a quarter turn and 1.5 times as
// large at (5, 0): it covers x 3.5..6.5, y -1.5..1.5; its local +x points to world +y and
// its local +y to world -x.
const BlockPose kSquare{{0, 0}, 0.0f, 1.0f};
const BlockPose kTurned{{5, 0}, 90.0f, 1.5f};
// Covers x -0.5..1.5, so it shares x -0.5..1 with kSquare; the press at x = 0.75 lands in both.
const BlockPose kOverlapping{{0.5f, 0}, 0.0f, 1.0f};

class SlicingStateMachineTest : public InputFixture {};

TEST_F(SlicingStateMachineTest, SwipesMoveEachBlockThroughItsStatesAndOneBlockAtMostOwnsTheSwipe) {
    // The entry crossing in the second case works out like this: world (3.5, 0) is 1.5 units along
    // world -x from the block's centre, which is its local +y, and dividing by the scale of 1.5
    // gives (0, 1). The flick ends at x = 3, past the square and short of the turned block at 3.5,
    // so neither is under the finger when a frame runs.
    const std::vector<Case> cases = {
        {"press inside, drag out, release: done for one update",
         {kSquare, kTurned},
         {{T::PointerDown, {0.5f, 0.25f}, {A, G}, 0, Vector2{0.5f, 0.25f}},
          {T::PointerMove, {2.5f, 0}, {A, G}, 0, Vector2{0.5f, 0.25f}},
          {T::PointerUp, {2.5f, 0}, {D, N}, -1, std::nullopt},
          {std::nullopt, {}, {N, N}, -1}}},
        {"press outside, stop inside the turned block: owner from the entry crossing",
         {kSquare, kTurned},
         {{T::PointerDown, {-3, 0}, {G, G}, -1},
          {T::PointerMove, {5, 0}, {G, A}, 1, Vector2{0, 1}},  // entered at world (3.5, 0)
          {T::PointerMove, {5, 0.5f}, {G, A}, 1, Vector2{0, 1}},
          {T::PointerUp, {5, 0.5f}, {N, D}, -1},
          {std::nullopt, {}, {N, N}, -1}}},
        {"a flick across a block within one frame makes no owner",
         {kSquare, kTurned},
         {{T::PointerDown, {-3, 0}, {G, G}, -1},
          {T::PointerMove, {3, 0}, {G, G}, -1},
          {T::PointerUp, {3, 0}, {N, N}, -1}}},
        {"overlapping blocks: the first updated takes the slot",
         {kSquare, kOverlapping},
         {{T::PointerDown, {0.75f, 0}, {A, G}, 0},
          {T::PointerMove, {0.8f, 0.5f}, {A, G}, 0},
          {T::PointerUp, {0.8f, 0.5f}, {D, N}, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SlicingDriver*> blocks;
        // Creation order gives the indices used by the table, and the overlapping case also counts
        // on block 0 being updated first.
        for (std::size_t i = 0; i < c.blocks.size(); ++i)
            blocks.push_back(AddBlock("Block" + std::to_string(i), c.blocks[i].position, c.blocks[i].degrees,
                                      c.blocks[i].scale));
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            const Frame& step = c.steps[s];
            SCOPED_TRACE("frame " + std::to_string(s + 1));
            if (step.event) {
                Step(*step.event, step.at);
            } else {
                runtime.RunFrame();
            }
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                auto& in = dynamic_cast<game::VertShapeMouseSlicingInput&>(*blocks[b]->input);
                EXPECT_EQ(in.State(), step.states[b]) << "block " << b;
                EXPECT_EQ(in.SlicingActivated(), step.states[b] == A) << "block " << b;
                EXPECT_EQ(in.SlicingDone(), step.states[b] == D) << "block " << b;
                // Without an active or just finished cut both positions must read zero, so no
                // start point from an earlier swipe can show through.
                if (step.states[b] == N || step.states[b] == G) {
                    EXPECT_EQ(in.StartPosition(), Vector2::zero()) << "block " << b;
                    EXPECT_EQ(in.CurrentPosition(), Vector2::zero()) << "block " << b;
                }
            }
            // Comparing with nullptr for -1 proves that the slot is empty, not merely that some
            // other block holds it.
            game::MouseSlicingInput* expectedOwner = step.owner < 0 ? nullptr : &blocks[step.owner]->mouse();
            EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), expectedOwner);
            if (step.ownerStart) {
                auto& owner = dynamic_cast<game::IBlockSlicingInput&>(*blocks[step.owner]->input);
                EXPECT_NEAR(owner.StartPosition().x, step.ownerStart->x, 1e-4f);
                EXPECT_NEAR(owner.StartPosition().y, step.ownerStart->y, 1e-4f);
            }
        }
        // Blocks of a finished case would still react to the next one's presses, so they go at
        // once; OnDestroy disposes their inputs.
        for (SlicingDriver* b : blocks)
            eng::Object::DestroyImmediate(&b->gameObject());
        // Stops the whole test, since a leftover owner would spoil the cases that follow.
        ASSERT_EQ(game::MouseSlicingInput::SlicingOwner(), nullptr);
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

TEST_F(SlicingStateMachineTest, PositionsAreInTheBlocksOwnFrameAndFollowTheFingerUntilRelease) {
    SlicingDriver* turned = AddBlock("Turned", kTurned.position, kTurned.degrees, kTurned.scale);
    auto& in = dynamic_cast<game::IBlockSlicingInput&>(*turned->input);
    Press({5, 0});
    EXPECT_NEAR(in.StartPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(in.StartPosition().y, 0.0f, 1e-4f);
    // World (5, 3): 3 units along world +y is 2 units along the block's +x.
    Move({5, 3});
    EXPECT_NEAR(in.CurrentPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(in.CurrentPosition().y, 0.0f, 1e-4f);
    // The release frame still reports where the finger was lifted, for the cut.
    Release({8, 0});
    ASSERT_TRUE(in.SlicingDone());
    EXPECT_NEAR(in.CurrentPosition().x, 0.0f, 1e-4f);
    // World (8, 0) is 3 units along world +x, the block's -y, and 3 / 1.5 gives -2.
    EXPECT_NEAR(in.CurrentPosition().y, -2.0f, 1e-4f);
    EXPECT_NEAR(in.StartPosition().x, 0.0f, 1e-4f);
}

TEST_F(SlicingStateMachineTest, LevelStartEmptiesTheSlotAndReturnsTheOwnerToNotSlicing) {
    SlicingDriver* a = AddBlock("A", {0, 0});
    SlicingDriver* b = AddBlock("B", {5, 0});
    Press({0, 0});
    ASSERT_EQ(game::MouseSlicingInput::SlicingOwner(), &a->mouse());
    ASSERT_EQ(b->mouse().State(), G);
    // Every input hears the level start; the order must not matter.
    b->mouse().OnLevelStarted();
    // B never owned the swipe, yet its call alone empties the slot. A therefore has to reset its
    // own state later without being the registered owner any more.
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), nullptr);
    a->mouse().OnLevelStarted();
    EXPECT_EQ(a->mouse().State(), N);
    EXPECT_EQ(b->mouse().State(), N);
    // The old owner waits for a new press; the new level's first swipe is free for anyone.
    Move({0.5f, 0});
    Release({0.5f, 0});
    EXPECT_EQ(a->mouse().State(), N);
    Press({5, 0});
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), &b->mouse());
}

TEST_F(SlicingStateMachineTest, DisposingOrLosingTheOwnerFreesTheSlotForTheNextSwipe) {
    SlicingDriver* a = AddBlock("A", {0, 0});
    SlicingDriver* b = AddBlock("B", {5, 0});
    Press({0, 0});
    ASSERT_TRUE(a->input->SlicingActivated());
    // The driver keeps its pointer, so the disposed input is still updated in the frames below and
    // must stay idle there.
    a->input->Dispose();
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), nullptr);
    EXPECT_EQ(a->mouse().State(), N);
    Release({0, 0});
    Press({5, 0});
    ASSERT_EQ(game::MouseSlicingInput::SlicingOwner(), &b->mouse());
    // An input dropped without Dispose must not leave a dangling owner behind.
    b->input.reset();
    // B's driver now holds no input and skips its update; mouse() must not be called on it from
    // here on, as it dereferences that pointer.
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), nullptr);
    EXPECT_FALSE(game::VertShapeMouseSlicingInput::SlicingIsOwnedByVertShape());
}

TEST_F(SlicingStateMachineTest, LockedInputHoldsEveryStateButStillReportsTheBackButton) {
    SlicingDriver* a = AddBlock("A", {0, 0});
    manager->SetInputLocked(true);
    Press({0, 0});
    EXPECT_EQ(a->mouse().State(), N);
    EXPECT_FALSE(manager->IsMainButtonDown());
    // Lifts the finger while still locked, so the press after unlocking counts as a new one.
    Release({0, 0});

    // Locked while owning: the release is not seen, so the block keeps the swipe.
    manager->SetInputLocked(false);
    Press({0, 0});
    ASSERT_EQ(a->mouse().State(), A);
    manager->SetInputLocked(true);
    Release({0, 0});
    EXPECT_EQ(a->mouse().State(), A);

    struct KeyCase {
        eng::KeyCode key;
        bool back;
    };
    for (const KeyCase& k : {KeyCase{eng::KeyCode::Escape, true}, KeyCase{eng::KeyCode::Backspace, true},
                             KeyCase{eng::KeyCode::Space, false}}) {
        // Key queues down and up together, so the press must be reported for the frame that sees
        // both and be gone in the next.
        Key(k.key);
        runtime.RunFrame();
        EXPECT_EQ(manager->IsBackButtonDown(), k.back) << static_cast<int>(k.key);
        runtime.RunFrame();
        EXPECT_FALSE(manager->IsBackButtonDown());
    }
    // Correcting a typed birth year must not leave the gate.
    system->textEditing = true;
    // The same key counted as back a moment ago; text editing is the one difference.
    Key(eng::KeyCode::Backspace);
    runtime.RunFrame();
    EXPECT_FALSE(manager->IsBackButtonDown());
    system->textEditing = false;

    // The secondary (right) button is locked out too.
    Queue(T::PointerDown, {3, 3}, 1, eng::InputEvent::Source::Mouse);
    runtime.RunFrame();
    EXPECT_FALSE(manager->IsSecondaryButtonGoingDown());
    // The engine did see the press, so the false above comes from the lock and not from a lost
    // event.
    EXPECT_TRUE(eng::Input::GetMouseButtonDown(1));

    // A level start unlocks.
    manager->OnLevelStart();
    EXPECT_FALSE(manager->InputLocked());
    // The button has been held since the locked press, so it must go up before it can be seen
    // going down again.
    Queue(T::PointerUp, {3, 3}, 1, eng::InputEvent::Source::Mouse);
    runtime.RunFrame();
    Queue(T::PointerDown, {3, 3}, 1, eng::InputEvent::Source::Mouse);
    runtime.RunFrame();
    EXPECT_TRUE(manager->IsSecondaryButtonGoingDown());
    EXPECT_FALSE(manager->IsMainButtonGoingDown());
    EXPECT_FALSE(manager->SupportsBackButton());
    EXPECT_TRUE(manager->SupportsPoppableBubbleSlicing());
}

TEST_F(SlicingStateMachineTest, MouseAndFingerDriveTheSameSwipe) {
    SlicingDriver* a = AddBlock("A", {0, 0});
    for (auto source : {eng::InputEvent::Source::Mouse, eng::InputEvent::Source::Touch}) {
        // Both sources drive the same block, so the first round's states must not count in the
        // second.
        a->seen.clear();
        Queue(T::PointerDown, {-3, 0}, 0, source);
        runtime.RunFrame();
        Queue(T::PointerMove, {0, 0}, 0, source);
        runtime.RunFrame();
        Queue(T::PointerUp, {3, 0}, 0, source);
        runtime.RunFrame();
        runtime.RunFrame();
        // The driver records one state per frame, so the exact list also rules out extra steps:
        // pressed outside, moved inside, released, then one idle frame to leave the done state.
        EXPECT_EQ(a->seen, (std::vector<State>{G, A, D, N}));
    }
}

}  // namespace
}  // namespace inputtest
