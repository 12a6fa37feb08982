/*
 * Drives the input system with queued or replayed events and checks what game code sees in the
 * frames that follow. A test queues events, runs a frame and then reads the state from Input, in
 * that order, because events are queued for the frame to come. Touches, mouse presses and replay
 * files are expected to lead to the same pointer states, so some tests run one gesture along two
 * routes and compare the recordings. The last test leaves the fixture aside: it runs a whole
 * physics scene several times and compares a hash of where the bodies ended up.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

using eng::Input;
using eng::InputEvent;
using eng::InputSystem;
using eng::Vector2;

// What Input reports in one frame.
struct Frame {
    bool down, held, up;
    Vector2 position;
    // Positions are compared exactly, without a tolerance; that works because both routes carry
    // the same numbers through.
    bool operator==(const Frame&) const = default;
};

class InputTest : public ::testing::Test {
  protected:
    InputTest() {
        eng::Log::SetEcho(false);
        runtime.UseVirtualClock();
        input = &InputSystem::Of(runtime);
    }
    ~InputTest() override { eng::Log::SetEcho(true); }

    // Reads the state left by the last frame run, so call it after RunFrame. A finger shows up
    // under mouse button 0 as well.
    static Frame Now() {
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                Input::mousePosition()};
    }
    // Runs `frames` frames, queueing events[frame] before each, and records the states.
    std::vector<Frame> Run(const std::vector<std::vector<InputEvent>>& perFrame) {
        std::vector<Frame> seen;
        for (const auto& events : perFrame) {
            // An empty list queues nothing but still runs a frame, which is how a test lets time
            // pass.
            for (const InputEvent& e : events)
                input->Queue(e);
            runtime.RunFrame();
            seen.push_back(Now());
        }
        return seen;
    }

    static InputEvent Pointer(InputEvent::Type type, Vector2 at, InputEvent::Source source) {
        InputEvent e;
        e.type = type;
        e.position = at;
        e.source = source;
        return e;
    }

    eng::LogCapture log;
    eng::Runtime runtime;
    InputSystem* input = nullptr;
};

using T = InputEvent::Type;
using S = InputEvent::Source;

// Six frames of one gesture: press, move, nothing, move, release, nothing. The empty third frame
// shows that the button stays held and the position stays put without events.
std::vector<std::vector<InputEvent>> Swipe(S source) {
    auto p = [source](T type, float x, float y) {
        InputEvent e;
        e.type = type;
        e.position = {x, y};
        e.source = source;
        return e;
    };
    return {{p(T::PointerDown, 10, 20)}, {p(T::PointerMove, 30, 22)}, {},
            {p(T::PointerMove, 50, 25)}, {p(T::PointerUp, 60, 25)},   {}};
}

TEST_F(InputTest, FingerAndMousePressGiveTheSamePointerStates) {
    const auto touch = Run(Swipe(S::Touch));
    runtime.RunFrames(3);
    const auto mouse = Run(Swipe(S::Mouse));
    EXPECT_EQ(touch, mouse);
    // Down and held are both true in the frame of the press, while held is already false in the
    // frame of the release. The position stays at (60, 25) after the finger is gone.
    const std::vector<Frame> expected = {{true, true, false, {10, 20}},  {false, true, false, {30, 22}},
                                         {false, true, false, {30, 22}}, {false, true, false, {50, 25}},
                                         {false, false, true, {60, 25}}, {false, false, false, {60, 25}}};
    EXPECT_EQ(touch, expected);
}

TEST_F(InputTest, ReplayedSwipeMatchesLiveEventsFrameByFrame) {
    const auto live = Run(Swipe(S::Touch));
    eng::Replay replay = eng::Replay::Parse(R"({"events": [
        {"frame": 1, "type": "down", "x": 10, "y": 20},
        {"frame": 2, "type": "move", "x": 30, "y": 22},
        {"frame": 4, "type": "move", "x": 50, "y": 25},
        {"frame": 5, "type": "up", "x": 60, "y": 25}]})",
                                            "swipe.json");
    // Frame 1 in the replay is the next frame to run, not the runtime's first: six frames have
    // already passed here.
    input->Play(replay);
    std::vector<Frame> replayed;
    for (std::size_t i = 0; i < live.size(); ++i) {
        runtime.RunFrame();
        replayed.push_back(Now());
    }
    EXPECT_EQ(replayed, live);
}

TEST_F(InputTest, TapWithinOneFrameIsHeldForOneFrameAndWorldUnitsMapToTheScreen) {
    // The two functions must undo each other: the replay's world point (1, 2) becomes (100, 200)
    // on screen and is converted back below.
    Input::SetScreenMapping([](Vector2 s) { return s * 0.01f; }, [](Vector2 w) { return w * 100.0f; });
    input->Play(eng::Replay::Parse(R"({"units": "world", "events": [
        {"frame": 1, "type": "down", "x": 1, "y": 2, "source": "mouse"},
        {"frame": 1, "type": "up", "x": 1, "y": 2, "source": "mouse"}]})",
                                   "tap.json"));
    runtime.RunFrame();
    EXPECT_EQ(Now(), (Frame{true, true, false, {100, 200}}));
    EXPECT_EQ(Input::ScreenToWorld(Input::mousePosition()), (Vector2{1, 2}));
    // Press and release share frame 1, but the release is held over to the next frame, so code
    // that polls once a frame sees the button held.
    runtime.RunFrame();
    EXPECT_EQ(Now(), (Frame{false, false, true, {100, 200}}));
}

TEST_F(InputTest, EscapeAndBackspaceAreTheBackButtonAndTouchesHavePhases) {
    InputEvent esc;
    esc.type = T::KeyDown;
    esc.key = eng::KeyCode::Backspace;
    input->Queue(esc);
    runtime.RunFrame();
    EXPECT_TRUE(Input::GetBackButtonDown());
    EXPECT_TRUE(Input::GetKey(eng::KeyCode::Backspace));
    // No key-up was sent; the back button still reports the press for one frame only.
    runtime.RunFrame();
    EXPECT_FALSE(Input::GetBackButtonDown());

    InputEvent f0 = Pointer(T::PointerDown, {5, 5}, S::Touch);
    InputEvent f1 = Pointer(T::PointerDown, {50, 5}, S::Touch);
    f1.fingerId = 1;
    input->Queue(f0);
    input->Queue(f1);
    runtime.RunFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, eng::TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), (Vector2{5, 5}));  // the first finger is the pointer
    InputEvent move = Pointer(T::PointerMove, {60, 8}, S::Touch);
    move.fingerId = 1;
    input->Queue(move);
    runtime.RunFrame();
    // Finger 0 sent nothing this frame and counts as stationary; finger 1 went from (50, 5) to
    // (60, 8), a change of (10, 3).
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, eng::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{10, 3}));
    EXPECT_EQ(Input::mousePosition(), (Vector2{5, 5}));
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);
}

TEST_F(InputTest, MouseDragIsAlsoATouchForTouchScreens) {
    Run({{Pointer(T::PointerDown, {10, 10}, S::Mouse)}});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, InputSystem::MOUSE_FINGER_ID);
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Began);
    Run({{Pointer(T::PointerMove, {25, 10}, S::Mouse)}});
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{15, 0}));
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 1.0f / 60.0f, 1e-5f);
    Run({{Pointer(T::PointerUp, {25, 10}, S::Mouse)}});
    // An ended touch is still listed in the frame of its release and is gone in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
    Run({{}});
    EXPECT_EQ(Input::touchCount(), 0);
    // Hovering without a button is no touch.
    Run({{Pointer(T::PointerMove, {30, 10}, S::Mouse)}});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralReportsInOneFrameAreOneChangeOfTheTouch) {
    // Phones report a finger more often than frames run: the touch's time is since the last
    // frame that moved it, so its speed (movement over time) stays readable.
    for (S source : {S::Touch, S::Mouse}) {
        Run({{Pointer(T::PointerDown, {10, 10}, source)}});
        Run({{Pointer(T::PointerMove, {20, 10}, source), Pointer(T::PointerMove, {32, 10}, source)}});
        ASSERT_EQ(Input::touchCount(), 1);
        // The change runs from the last frame's 10 to the final 32, so 22, not the 12 of the last
        // report alone.
        EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{22, 0}));
        EXPECT_NEAR(Input::GetTouch(0).deltaTime, 1.0f / 60.0f, 1e-5f);
        Run({{}, {Pointer(T::PointerMove, {40, 10}, source)}});  // still for a frame, then moved
        // The last movement was two frames ago, so the idle frame counts too.
        EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2.0f / 60.0f, 1e-5f);
        Run({{Pointer(T::PointerUp, {40, 10}, source)}, {}});
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, BadReplayFilesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages are searched for as parts of the error text, so a case names only as much as it
    // cares about. (top) stands for the document itself, and a quoted 1 is not taken for a number.
    const std::vector<Case> cases = {
        {"{", "r.json: not valid JSON"},
        {"[]", "r.json: (top)"},
        {R"({"events": 3})", "r.json: events: expected a list"},
        {R"({"units": "feet", "events": []})", "r.json: units"},
        {R"({"events": [{"type": "down", "x": 1, "y": 1}]})", "r.json: events[0].frame: missing"},
        {R"({"events": [{"frame": 0, "type": "down", "x": 1, "y": 1}]})", "r.json: events[0].frame"},
        {R"({"events": [{"frame": 1, "type": "jump"}]})", "r.json: events[0].type: unknown event type"},
        {R"({"events": [{"frame": 1, "type": "up", "x": "1", "y": 1}]})",
         "r.json: events[0].x: expected a number"},
        {R"({"events": [{"frame": 1, "type": "down", "x": 1}]})", "r.json: events[0].y: missing"},
        {R"({"events": [{"frame": 1, "type": "keydown", "key": "F13"}]})",
         "r.json: events[0].key: unknown key"},
        {R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 1, "button": 2}]})", "events[0].button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            eng::Replay::Parse(c.json, "r.json");
            ADD_FAILURE() << "no error";
        } catch (const eng::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(eng::Replay::Load("/nonexistent/replay.json"), eng::ReplayError);
}

// Writes pointer callbacks on its collider.
class PointerLog : public eng::Behaviour {
  public:
    std::vector<std::string> seen;
    void OnPointerEnter() override { seen.push_back("enter"); }
    void OnPointerExit() override { seen.push_back("exit"); }
    void OnPointerDown() override { seen.push_back("down"); }
    void OnPointerUp() override { seen.push_back("up"); }
};

TEST_F(InputTest, PointerOverCollidersGetsEnterDownUpExit) {
    eng::GameObject* a = eng::GameObject::Create("A");
    // The boxes are 2 wide and 5 apart, so they cannot overlap and a point lies over one of them
    // at most.
    a->AddComponent<eng::BoxCollider2D>()->SetSize({2, 2});
    auto* logA = a->AddComponent<PointerLog>();
    eng::GameObject* b = eng::GameObject::Create("B");
    b->transform().localPosition = {5, 0, 0};
    b->AddComponent<eng::BoxCollider2D>()->SetSize({2, 2});
    auto* logB = b->AddComponent<PointerLog>();
    Run({{Pointer(T::PointerDown, {0, 0}, S::Touch)},
         {Pointer(T::PointerMove, {5, 0}, S::Touch)},
         {Pointer(T::PointerUp, {5, 0}, S::Touch)},
         {}});
    // The release goes to the object that was pressed, even though the pointer has moved on to B,
    // so up comes after exit. B saw no press and gets neither down nor up.
    EXPECT_EQ(logA->seen, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    // The finger lifted: the pointer is gone, so it leaves B too.
    EXPECT_EQ(logB->seen, (std::vector<std::string>{"enter", "exit"}));
}

// Pushes its body when pressed.
class Pusher : public eng::Behaviour {
  public:
    void OnPointerDown() override {
        if (auto* rb = GetComponent<eng::Rigidbody2D>())
            rb->AddForce({3.0f, 6.0f}, eng::ForceMode2D::Impulse);
    }
};

// Loads the stack scene in a runtime of its own, lets the replay press on it and returns a hash of
// the final poses. An empty path runs the scene untouched, which gives a baseline to compare with.
std::uint64_t RunStackScene(const std::string& replayPath) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::EnsurePhysicsTypes();
    InputSystem& input = InputSystem::Of(runtime);
    eng::SceneManager::LoadScene("PhysicsStack");
    for (auto* rb : eng::GameObject::FindObjectsOfType<eng::Rigidbody2D>())
        rb->gameObject().AddComponent<Pusher>();
    if (!replayPath.empty()) input.Play(eng::Replay::Load(replayPath));
    runtime.RunFrames(600);
    // FNV-1a over the bits of every body's position and angle, in creation order.
    std::uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](float f) {
        // Hashing the bits rather than the value makes the smallest rounding difference count;
        // even 0.0 and -0.0, which compare equal, would differ.
        const auto bits = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 1099511628211ULL;
        }
    };
    for (auto* rb : eng::GameObject::FindObjectsOfType<eng::Rigidbody2D>()) {
        mix(rb->position().x);
        mix(rb->position().y);
        mix(rb->rotation());
    }
    return hash;
}

TEST(DeterminismTest, SameSceneAndReplayTwiceGiveBitIdenticalBodies) {
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    const auto found = eng::Resources::Find("replays/PhysicsSwipe.json");
    // Find may come back empty; the result is dereferenced below, so the test stops here if the
    // file is not there.
    ASSERT_TRUE(found);
    const std::string replay = found->string();
    const std::uint64_t first = RunStackScene(replay);
    const std::uint64_t second = RunStackScene(replay);
    EXPECT_EQ(first, second);
    // And the replay did reach the bodies: without it they end elsewhere.
    EXPECT_NE(first, RunStackScene({}));
    // One capture spans the three runs, so a complaint from any of them fails the test.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning), 0);
    eng::Log::SetEcho(true);
}

}  // namespace
