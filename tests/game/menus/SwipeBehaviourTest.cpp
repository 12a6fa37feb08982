/*
 * Checks a swipeable row of menu cards by driving it with synthetic finger events on a virtual
 * clock, so distances and frame counts can be asserted exactly. SwipeFixture builds the screen,
 * camera, canvas and row, then turns a finger action into one queued event followed by one frame.
 * The tests read back the list's state and selection, the cards' positions and the begin and end
 * notices counted by CountingElement. Screen size and time scale outlive a fixture, so code that
 * changes them has to put them back. The touch and mouse readers are also tested directly, without
 * going through the list.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/menus/MouseSwipeInput.h"
#include "game/menus/SwipeBehaviour.h"
#include "game/menus/TouchSwipeInput.h"

namespace game {

// An element that counts the list's notices.
class CountingElement : public SwipeElementBehaviour {
  public:
    int begins = 0;
    int ends = 0;
    void OnBeginSwipe() override { ++begins; }
    void OnEndSwipe() override { ++ends; }
};
ICEFALL_REFLECT(CountingElement, SwipeElementBehaviour) {}

namespace {

using State = SwipeBehaviour::SwipeState;
using eng::Vector2;

constexpr float SPACING = 300.0f;  // canvas units between neighbours

// A screen of the given size on the virtual clock (60 frames a second), a canvas that scales
// with the screen's height from 1280 x 720, and a row of `count` elements 300 canvas units
// apart under it, the swipe list on the row.
class SwipeFixture {
  public:
    // `selected` is the element asked for, not necessarily the index read back: the list reports
    // the leftmost element on view, so 5 with three on view reads back as 4.
    SwipeFixture(int count, int nbOnView = 1, int selected = 0, int width = 1280, int height = 720)
        : width_(width), height_(height) {
        eng::EnsureUITypes();
        // The size is set before the runtime and canvas exist, so the first frame already lays out
        // for this screen.
        eng::Screen::SetSize(width, height);
        runtime_ = std::make_unique<eng::Runtime>();
        // Tests that count frames rely on this clock: a quarter-second glide must take 15 steps
        // however fast the machine runs.
        runtime_->UseVirtualClock();
        input_ = &eng::InputSystem::Of(*runtime_);
        ui_ = &eng::UISystem::Of(*runtime_);
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera_ = cam->AddComponent<eng::Camera>();

        eng::GameObject* canvasGo = eng::GameObject::Create("Canvas");
        canvasGo->AddComponent<eng::RectTransform>();
        auto* canvas = canvasGo->AddComponent<eng::Canvas>();
        canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
        canvas->planeDistance = 10.0f;
        auto* scaler = canvasGo->AddComponent<eng::CanvasScaler>();
        scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280.0f, 720.0f};
        // Matching height alone makes the scale height / 720. At 1280 x 720 one pixel is one
        // canvas unit; at 2340 x 1080 the scale is 1.5, so neighbours 300 units apart are 450
        // pixels apart.
        scaler->matchWidthOrHeight = 1.0f;

        eng::GameObject* row = eng::GameObject::Create("Row");
        row->transform().SetParent(&canvasGo->transform(), false);
        row->AddComponent<eng::RectTransform>()->sizeDelta = {0.0f, 0.0f};
        list = row->AddComponent<SwipeBehaviour>();
        // The settings and the cards must be in place before the first frame below, because Start
        // lays the row out from them.
        list->nbObjectsToDisplay = nbOnView;
        list->idxObjectSelected = selected;
        list->scaleObjectSelected = {1.2f, 1.2f, 1.0f};
        for (int i = 0; i < count; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Card" + std::to_string(i));
            go->transform().SetParent(&row->transform(), false);
            auto* rt = go->AddComponent<eng::RectTransform>();
            rt->anchoredPosition = {SPACING * static_cast<float>(i), 0.0f};
            rt->sizeDelta = {240.0f, 240.0f};
            go->AddComponent<eng::Image>();
            auto* e = go->AddComponent<CountingElement>();
            elements.push_back(e);
            list->objectsToSwipe.emplace_back(e);
        }
        runtime_->RunFrame();  // Start lays the row out
    }
    ~SwipeFixture() {
        // The runtime goes first, while its screen size still holds; then the default size is put
        // back for the tests that follow.
        runtime_.reset();
        eng::Screen::SetSize(1280, 720);
    }

    // Canvas units relative to the row, where 0 is the centre of the screen. Compare it with pixel
    // moves only at a height of 720, or use ScreenX.
    float X(int i) const { return elements[static_cast<std::size_t>(i)]->transform().localPosition.x; }
    // Screen x of element i's centre, through the camera.
    float ScreenX(int i) const {
        return camera_->WorldToScreenPoint(elements[static_cast<std::size_t>(i)]->transform().position()).x;
    }
    Vector2 Centre() const { return {width_ / 2.0f, height_ / 2.0f}; }

    // Queues the event and runs one frame, so a move counts as one touch report per frame. The
    // position is kept because MoveBy is relative to it and Up lifts at the same spot, adding no
    // movement of its own.
    void Finger(eng::InputEvent::Type type, Vector2 at) {
        eng::InputEvent e;
        e.type = type;
        e.source = eng::InputEvent::Source::Touch;
        e.position = at;
        input_->Queue(e);
        finger_ = at;
        runtime_->RunFrame();
    }
    void Down(Vector2 at) { Finger(eng::InputEvent::Type::PointerDown, at); }
    void MoveBy(float dx) { Finger(eng::InputEvent::Type::PointerMove, {finger_.x + dx, finger_.y}); }
    void Up() { Finger(eng::InputEvent::Type::PointerUp, finger_); }
    // One frame per move, then the finger lifts and the glide runs out.
    void Flick(const std::vector<float>& moves) {
        Down(Centre());
        for (float dx : moves)
            MoveBy(dx);
        Up();
        Settle();
    }
    // The limit is four seconds of virtual time. It keeps a list that fails to reach Idle from
    // hanging the test; callers that care check the state afterwards.
    void Settle(int maxFrames = 240) {
        for (int i = 0; i < maxFrames && list->state != State::Idle; ++i)
            runtime_->RunFrame();
    }
    void Frames(int n) { runtime_->RunFrames(n); }

    SwipeBehaviour* list = nullptr;
    std::vector<CountingElement*> elements;
    eng::UISystem* ui_ = nullptr;

  private:
    int width_;
    int height_;
    std::unique_ptr<eng::Runtime> runtime_;
    eng::InputSystem* input_ = nullptr;
    eng::Camera* camera_ = nullptr;
    Vector2 finger_;
};

// Every element at its rest place for the selection.
void ExpectAtRest(const SwipeFixture& f, const std::string& name) {
    // The selection comes from the list itself, so this proves only that the layout agrees with
    // it. Whether it is the right selection has to be checked separately.
    const int sel = f.list->GetIdObjectSelected();
    for (std::size_t i = 0; i < f.elements.size(); ++i) {
        // With element 2 selected, element 0 belongs at -600, element 2 at 0 and element 4 at 600.
        EXPECT_NEAR(f.X(static_cast<int>(i)), SPACING * (static_cast<float>(i) - sel), 0.01f)
            << name << " element " << i;
    }
}

struct DragCase {
    const char* name;
    int count;
    int nbOnView;
    int selected;
    std::vector<float> moves;  // screen pixels, one frame each
    int expectSelected;
    bool expectSwipe;  // whether the elements heard of a swipe
};

// Negative moves pull the row left, towards higher indices. One pixel is one canvas unit here, so
// -57 is 19 % of the 300 spacing and -63 is 21 %, either side of the 20 % that changes the
// selection. Two moves of -80 leave element 2 at -160 and element 3 at 140, so 3 is nearest. In
// the first case six moves of 9 add up to 54 pixels without starting a drag: small steps do not
// accumulate towards the threshold.
TEST(SwipeBehaviourTest, FlicksSettleOnTheRightElement) {
    const std::vector<DragCase> cases = {
        {"moves of 9 px a frame never start a drag", 5, 1, 2, {9, 9, 9, 9, 9, 9, -9, -9}, 2, false},
        {"19 % of the spacing goes back", 5, 1, 2, {-57}, 2, true},
        {"21 % moves on to the right neighbour", 5, 1, 2, {-63}, 3, true},
        {"21 % the other way moves on to the left one", 5, 1, 2, {63}, 1, true},
        {"past half a spacing the nearest wins", 5, 1, 2, {-80, -80}, 3, true},
        {"the first element dragged right comes back", 5, 1, 0, {75, 75, -60, -60}, 0, true},
        {"the last element dragged left comes back", 5, 1, 4, {-75, -75, 60}, 4, true},
        // Element 5 asked for is mid-view: 4 is the selected, leftmost one.
        {"three on view: a flick moves the view on by one", 10, 3, 5, {-70}, 5, true},
        {"a list shorter than the view never leaves index 0", 2, 3, 1, {-70, -70}, 0, true},
        {"a list as long as the view stays at 0", 3, 3, 0, {-75, 75, -75}, 0, true},
    };
    for (const DragCase& c : cases) {
        SwipeFixture f(c.count, c.nbOnView, c.selected);
        f.Flick(c.moves);
        EXPECT_EQ(f.list->state, State::Idle) << c.name;
        EXPECT_EQ(f.list->GetIdObjectSelected(), c.expectSelected) << c.name;
        // Element 0 stands in for the row: it is told of a swipe even when another element is
        // selected.
        EXPECT_EQ(f.elements[0]->begins > 0, c.expectSwipe) << c.name;
        // A begin without its end would leave an element believing the swipe is still going on.
        // Both counts are 0 when no drag started.
        EXPECT_EQ(f.elements[0]->begins, f.elements[0]->ends) << c.name;
        // Back at rest, the list must have dropped its starting index, for which -1 means none.
        EXPECT_EQ(f.list->idxSwipeFrom, -1) << c.name;
        ExpectAtRest(f, c.name);
    }
}

// Two moves of 75 bring the row to 150, half of the 300 spacing, where it stops following the
// finger in either direction. Lifting the finger is what lets it glide back to 0.
TEST(SwipeBehaviourTest, AtAnEndTheRowStaysPutUntilTheFingerLifts) {
    SwipeFixture f(5);
    f.Down(f.Centre());
    f.MoveBy(75);
    f.MoveBy(75);  // the first element now sits half a spacing right of the centre
    const float frozen = f.X(0);
    EXPECT_NEAR(frozen, 150.0f, 0.5f);
    f.MoveBy(-60);  // back the other way: still dropped
    f.MoveBy(40);
    EXPECT_FLOAT_EQ(f.X(0), frozen);
    f.Up();
    f.Settle();
    EXPECT_EQ(f.list->GetIdObjectSelected(), 0);
    EXPECT_NEAR(f.X(0), 0.0f, 0.01f);
}

TEST(SwipeBehaviourTest, OneFrameOfTouchMovesTheRowAtMost80Pixels) {
    SwipeFixture f(5, 1, 2);
    f.Down(f.Centre());
    f.MoveBy(-200);
    EXPECT_EQ(f.list->state, State::Moving);
    EXPECT_NEAR(f.X(2), -80.0f, 0.5f);
}

// The expected value is dx * frameSeconds / touchSeconds, limited to 80 either way. For 60 pixels
// in 1/120 s the rescaled move is 120, which is cut to 80; clamping first would let 120 through.
TEST(SwipeBehaviourTest, TouchMovementIsRescaledToTheFrameThenClamped) {
    struct Case {
        float dx, touchSeconds, frameSeconds, expect;
    };
    const Case cases[] = {
        {30, 1 / 60.f, 1 / 60.f, 30},   // one report a frame: as moved
        {30, 1 / 30.f, 1 / 60.f, 15},   // a report every other frame: half of it this frame
        {100, 1 / 60.f, 1 / 60.f, 80},  // clamped
        {-100, 1 / 60.f, 1 / 60.f, -80},
        {60, 1 / 120.f, 1 / 60.f, 80},  // clamped after rescaling, not before
        {30, 0.0f, 1 / 60.f, 0},        // no time since the last change: no speed to read
        {30, std::nanf(""), 1 / 60.f, 0},
    };
    for (const Case& c : cases) {
        eng::Touch t;
        // The vertical part is non-zero to show that it does not leak into the horizontal result.
        t.deltaPosition = {c.dx, 5.0f};
        t.deltaTime = c.touchSeconds;
        t.phase = eng::TouchPhase::Moved;
        EXPECT_NEAR(TouchSwipeInput::DeltaFor(t, c.frameSeconds), c.expect, 1e-3)
            << c.dx << " over " << c.touchSeconds;
    }
}

// A glide takes 0.25 s / speed, whether it crosses one element or two. Speed 1 needs 15 frames and
// one more for Finalize, hence 16; speed 10 needs 1.5 frames, rounded up to 2, hence 3. The list
// shorter than its view is already at its target, so it settles in 2.
TEST(SwipeBehaviourTest, ScrollToGlidesAtItsSpeedAndClampsTheIndex) {
    struct Case {
        const char* name;
        int count, nbOnView, id;
        float speed;
        int expectSelected;
        int framesToSettle;  // at 60 frames a second, including the frame Finalize runs
    };
    const Case cases[] = {
        {"speed 1 takes a quarter second", 5, 1, 3, 1.0f, 3, 16},
        {"speed 0.25 takes one second", 5, 1, 3, 0.25f, 3, 61},
        {"speed 10 takes a fortieth of a second", 5, 1, 3, 10.0f, 3, 3},
        {"past the end settles on the last", 5, 1, 9, 1.0f, 4, 16},
        {"past the end with three on view", 5, 3, 9, 1.0f, 2, 16},
        {"minus one settles on the first", 5, 1, -1, 1.0f, 0, 16},
        {"a list shorter than the view", 2, 3, 1, 1.0f, 0, 2},
    };
    for (const Case& c : cases) {
        SwipeFixture f(c.count, c.nbOnView, c.count > 2 ? 2 : 0);
        f.list->ScrollTo(c.id, c.speed, false);
        // The selection changes and the begin notice goes out inside ScrollTo, before any frame of
        // the glide has run.
        EXPECT_EQ(f.list->GetIdObjectSelected(), c.expectSelected) << c.name;
        EXPECT_EQ(f.elements[0]->begins, 1) << c.name;
        // Stopping one frame short and then running one more pins the exact settling frame, so a
        // glide that is too fast fails as well as one that is too slow.
        f.Frames(c.framesToSettle - 1);
        EXPECT_NE(f.list->state, State::Idle) << c.name << ": settled early";
        f.Frames(1);
        EXPECT_EQ(f.list->state, State::Idle) << c.name;
        EXPECT_EQ(f.elements[0]->ends, 1) << c.name;
        ExpectAtRest(f, c.name);
        // The speed belongs to this one glide; left in place, it would carry over into the next
        // swipe.
        EXPECT_FLOAT_EQ(f.list->swipeSpeedAdjustment, 1.0f) << c.name;
    }
}

// The expected index is idx minus half the view (rounded down), held between 0 and count -
// nbOnView. Ten elements with three on view give 5 - 1 = 4, while 9 - 1 = 8 is held to 7. When the
// view is larger than the list the result is 0.
TEST(SwipeBehaviourTest, SelectingLaysTheRowOutWithTheElementMidView) {
    struct Case {
        int count, nbOnView, idx, expect;
    };
    const Case cases[] = {
        {10, 3, 5, 4},  {10, 3, 0, 0}, {10, 3, 9, 7}, {10, 1, 12, 9},
        {10, 1, -3, 0}, {2, 3, 1, 0},  {1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SwipeFixture f(c.count, c.nbOnView);
        f.list->SetIdxObjectSelected(c.idx);
        EXPECT_EQ(f.list->GetIdObjectSelected(), c.expect) << c.count << "/" << c.nbOnView << " at " << c.idx;
        if (c.count > 1) ExpectAtRest(f, "laid out");
    }
}

// The requested index 1 is out of range for one element and becomes 0. The list disables itself
// but still gives the element its selected scale, and neither a flick nor ScrollTo may move it.
TEST(SwipeBehaviourTest, ALoneElementRestsAtTheCentreAndNeverSwipes) {
    SwipeFixture f(1, 1, 1);
    EXPECT_EQ(f.list->GetIdObjectSelected(), 0);
    EXPECT_FALSE(f.list->enabled());
    EXPECT_NEAR(f.X(0), 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(f.elements[0]->transform().localScale.x, 1.2f);
    f.Flick({-70, -70});
    f.list->ScrollTo(-1, 1.0f, false);
    f.Frames(20);
    EXPECT_EQ(f.list->GetIdObjectSelected(), 0);
    EXPECT_NEAR(f.X(0), 0.0f, 1e-4);

    // An empty list must survive layout and scrolling too, reporting index 0 although 4 was asked
    // for.
    SwipeFixture empty(0, 3, 4);
    empty.list->ScrollTo(2, 1.0f, false);
    empty.Frames(5);
    EXPECT_EQ(empty.list->GetIdObjectSelected(), 0);
}

TEST(SwipeBehaviourTest, ClickingAnElementBringsItIntoView) {
    SwipeFixture f(10, 3, 4);  // elements 3, 4, 5 on view
    ASSERT_EQ(f.list->GetIdObjectSelected(), 3);
    f.elements[4]->OnClick();  // on view: nothing
    EXPECT_EQ(f.list->state, State::Idle);
    // The view then holds 5, 6 and 7, so the selection, its leftmost element, is 7 - 2 = 5.
    f.elements[7]->OnClick();  // right of the view: it becomes the rightmost
    EXPECT_EQ(f.list->GetIdObjectSelected(), 5);
    f.Settle();
    f.elements[1]->OnClick();  // left of it: the leftmost
    EXPECT_EQ(f.list->GetIdObjectSelected(), 1);
    f.Settle();
    ExpectAtRest(f, "after clicks");
}

TEST(SwipeBehaviourTest, ADragThatBeginsOnAButtonNeverClicksIt) {
    SwipeFixture f(5, 1, 2);
    int clicks = 0;
    // Element 2 is the selected one and rests at the centre, right where the finger goes down.
    auto* button = f.elements[2]->gameObject().AddComponent<eng::Button>();
    button->AddListener([&clicks] { ++clicks; });

    // Down on the button, a drag, back onto it and up: a swipe, not a tap.
    f.Down(f.Centre());
    EXPECT_TRUE(button->pressed());
    f.MoveBy(-30);
    // Starting the drag takes the press away from the button, so lifting over it later cannot
    // count as a click.
    EXPECT_FALSE(button->pressed());
    f.MoveBy(5);
    f.Up();
    f.Settle();
    EXPECT_EQ(clicks, 0);
    // The net move is -25, about 8 % of the spacing, so the row returns to element 2.
    EXPECT_EQ(f.list->GetIdObjectSelected(), 2);

    // Small movements within a tap leave it a tap.
    f.Down(f.Centre());
    f.MoveBy(4);
    f.Up();
    f.Frames(2);
    EXPECT_EQ(clicks, 1);
}

// Finger pixels must be converted by the canvas scale. At 1080 high the total of -107 pixels is
// about -71 canvas units; applying it unconverted would carry the row about 160 pixels. Each move
// stays below the 80-pixel limit so that clamping does not interfere.
TEST(SwipeBehaviourTest, TheRowStaysUnderTheFingerAtEveryScreenSize) {
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{2340, 1080}, Size{1024, 768}}) {
        SwipeFixture f(5, 1, 2, s.w, s.h);
        const float start = f.ScreenX(2);
        EXPECT_NEAR(start, s.w / 2.0f, 1.0f) << s.w;
        f.Down(f.Centre());
        float moved = 0.0f;
        for (float dx : {-40.0f, -25.0f, -60.0f, 30.0f, -12.0f}) {
            f.MoveBy(dx);
            moved += dx;
            EXPECT_NEAR(f.ScreenX(2) - start, moved, 1.0f) << s.w << "x" << s.h << " after " << moved;
        }
    }
}

// The same 16 frames as an unpaused glide at speed 1 must be enough, so the glide has to run on
// time that ignores the time scale.
TEST(SwipeBehaviourTest, MenusGlideWhileTheGameIsPaused) {
    SwipeFixture f(5);
    eng::Time::SetTimeScale(0.0f);
    f.list->ScrollTo(3, 1.0f, false);
    f.Frames(16);
    EXPECT_EQ(f.list->state, State::Idle);
    ExpectAtRest(f, "paused");
    // The time scale is shared state; left at 0, it would carry over into later tests.
    eng::Time::SetTimeScale(1.0f);
}

// The reader is stepped by hand in the order it needs: OnUpdateStart, the readings, then
// OnUpdateEnd, which closes the update that the next delta is measured from. The move of -150 is
// well past the 80 that limits touch, and must come through whole.
TEST(SwipeBehaviourTest, MouseInputReadsThePointerUnclamped) {
    SwipeFixture f(5);
    MouseSwipeInput mouse;
    f.Down(f.Centre());
    mouse.OnUpdateStart();  // the first reading is the starting point
    EXPECT_FLOAT_EQ(mouse.DeltaPositionSinceLastUpdate(), 0.0f);
    mouse.OnUpdateEnd();
    f.MoveBy(-150);
    mouse.OnUpdateStart();
    EXPECT_TRUE(mouse.IsInputActivated());
    EXPECT_FLOAT_EQ(mouse.DeltaPositionSinceLastUpdate(), -150.0f);
    mouse.OnUpdateEnd();
    f.Up();
    f.Frames(1);
    mouse.OnUpdateStart();
    EXPECT_FALSE(mouse.IsInputActivated());
    // The pointer did not move between the last update and the lift, so releasing must not produce
    // a jump.
    EXPECT_FLOAT_EQ(mouse.DeltaPositionSinceLastUpdate(), 0.0f);
}

}  // namespace
}  // namespace game
