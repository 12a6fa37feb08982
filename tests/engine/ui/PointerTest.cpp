#include <stdexcept>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using eng::PointerPhase;
using eng::Vector2;

using PointerTest = UiFixture;

TEST_F(PointerTest, TheTopmostElementTakesTheClickAndWhatLiesBehindGetsNothing) {
    int front = 0, behind = 0;
    // Two buttons overlapping over x in [-50, 50]; the later sibling draws on top.
    ButtonAt("Behind", *canvas_, {-100, 0}, {300, 100}, behind);
    ButtonAt("Front", *canvas_, {100, 0}, {300, 100}, front);

    Tap(Screen({0, 0}));  // the overlap
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 0);
    Tap(Screen({-200, 0}));  // only the one behind is there
    EXPECT_EQ(behind, 1);
    Tap(Screen({0, 200}));  // nothing there
    EXPECT_EQ(front + behind, 2);
    EXPECT_FALSE(ui_->pointerOverUI());
}

TEST_F(PointerTest, PanelsAndDisabledButtonsBlockWhileUntargetedGraphicsAndLabelsDoNot) {
    int clicks = 0;
    eng::Button* button = ButtonAt("Button", *canvas_, {0, 0}, {200, 100}, clicks);
    // A label inside the button passes the press to it.
    auto* label = Element("Label", *button, {0, 0}, {100, 40})->gameObject().AddComponent<eng::Text>();
    label->text = "Go";
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A see-through decoration that is no raycast target lets the press through.
    eng::Image* glow = ImageAt("Glow", *canvas_, {0, 0}, {400, 400});
    glow->raycastTarget = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);

    // A panel over it blocks it, even with nothing to press on the panel.
    eng::Image* panel = ImageAt("Panel", *canvas_, {0, 0}, {400, 400});
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(ui_->pointerOverUI());

    // A button that is not interactable blocks too, and does not click.
    panel->gameObject().SetActive(false);
    int other = 0;
    eng::Button* off = ButtonAt("Off", *canvas_, {0, 0}, {400, 400}, other);
    off->interactable = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 0);

    // Gone: the button underneath clicks again.
    off->gameObject().SetActive(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, ACancelledPressNeverClicksAndTheNextPressStillDoes) {
    int clicks = 0;
    eng::Button* button = ButtonAt("Card", *canvas_, {0, 0}, {200, 100}, clicks);
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Pressed);
    ASSERT_TRUE(button->pressed());
    ui_->CancelPress();  // the finger went on to drag a list
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(ui_->pressed(), nullptr);
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Released);
    EXPECT_EQ(clicks, 0);
    ui_->CancelPress();  // nothing pressed: nothing happens
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AClickNeedsDownAndUpOnTheSameButton) {
    int a = 0, b = 0;
    eng::Button* left = ButtonAt("A", *canvas_, {-200, 0}, {200, 100}, a);
    ButtonAt("B", *canvas_, {200, 0}, {200, 100}, b);

    ui_->HandlePointer(Screen({-200, 0}), PointerPhase::Pressed);
    EXPECT_TRUE(left->pressed());
    ui_->HandlePointer(Screen({200, 0}), PointerPhase::Held);
    ui_->HandlePointer(Screen({200, 0}), PointerPhase::Released);
    EXPECT_FALSE(left->pressed());
    EXPECT_EQ(a + b, 0);

    // Dragging off and back on before lifting still clicks.
    ui_->HandlePointer(Screen({-200, 0}), PointerPhase::Pressed);
    ui_->HandlePointer(Screen({0, 300}), PointerPhase::Held);
    ui_->HandlePointer(Screen({-150, 10}), PointerPhase::Released);
    EXPECT_EQ(a, 1);
}

TEST_F(PointerTest, LockedInputBlocksClicks) {
    int clicks = 0;
    eng::Button* button = ButtonAt("Button", *canvas_, {0, 0}, {200, 100}, clicks);

    ui_->SetInputLocked(true);
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Pressed);
    EXPECT_FALSE(button->pressed());  // not even darkened
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Released);
    EXPECT_EQ(clicks, 0);

    // A lock that comes while the finger is down ends the press without a click, also
    // when the lock is lifted before the finger.
    ui_->SetInputLocked(false);
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Pressed);
    ui_->SetInputLocked(true);
    EXPECT_FALSE(button->pressed());
    ui_->SetInputLocked(false);
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Released);
    EXPECT_EQ(clicks, 0);

    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AHigherCanvasCoversALowerOneWhateverTheirOrderOfCreation) {
    int low = 0, high = 0;
    eng::Canvas* top = MakeCanvas("Top", 5);
    ButtonAt("High", *top, {0, 0}, {200, 100}, high);
    ButtonAt("Low", *canvas_, {0, 0}, {200, 100}, low);
    Tap(Screen({0, 0}));
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    top->SetEnabled(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(low, 1);
}

TEST_F(PointerTest, ScaledAndRotatedElementsAreHitWhereTheyAreDrawn) {
    int clicks = 0;
    eng::Button* button = ButtonAt("Bar", *canvas_, {0, 0}, {400, 40}, clicks);
    button->transform().localRotation = 90.0f;  // now 40 wide and 400 tall
    Tap(Screen({150, 0}));
    EXPECT_EQ(clicks, 0);
    Tap(Screen({0, 150}));
    EXPECT_EQ(clicks, 1);
    button->transform().localScale = {0.5f, 0.5f, 1.0f};  // 20 x 200
    Tap(Screen({0, 150}));
    EXPECT_EQ(clicks, 1);
    Tap(Screen({0, 90}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, APressDarkensTheButtonAndLeavesItsOwnColourAlone) {
    int clicks = 0;
    eng::Button* button = ButtonAt("Button", *canvas_, {0, 0}, {200, 100}, clicks);
    auto* image = button->gameObject().GetComponent<eng::Image>();
    image->color = {1.0f, 0.5f, 0.0f, 1.0f};
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Pressed);
    EXPECT_LT(image->drawColor().r, 1.0f);
    EXPECT_LT(image->drawColor().g, 0.5f);
    EXPECT_EQ(image->GetColor(), (eng::Color{1.0f, 0.5f, 0.0f, 1.0f}));
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Released);
    EXPECT_EQ(image->drawColor(), image->color);
    button->interactable = false;
    runtime_->RunFrames(1);
    EXPECT_LT(image->drawColor().a, 1.0f);
}

TEST_F(PointerTest, HandlersAfterAFailingOneStillRun) {
    int clicks = 0;
    eng::Button* button = ButtonAt("Button", *canvas_, {0, 0}, {200, 100}, clicks);
    button->RemoveAllListeners();
    std::vector<int> order;
    button->AddListener([&] { order.push_back(1); });
    const int failing = button->AddListener([] { throw std::runtime_error("boom"); });
    button->AddListener([&] { order.push_back(3); });
    eng::LogCapture log;
    Tap(Screen({0, 0}));
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("boom"));
    button->RemoveListener(failing);
    Tap(Screen({0, 0}));
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(PointerTest, TheInputLayerDrivesClicksFrameByFrame) {
    int clicks = 0;
    eng::Button* button = ButtonAt("Button", *canvas_, {0, 0}, {200, 100}, clicks);
    eng::InputSystem& input = eng::InputSystem::Of(*runtime_);
    eng::InputEvent down;
    down.type = eng::InputEvent::Type::PointerDown;
    down.position = Screen({10, 10});
    eng::InputEvent up = down;
    up.type = eng::InputEvent::Type::PointerUp;

    input.Queue(down);
    runtime_->RunFrames(1);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0);
    input.Queue(up);
    runtime_->RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // A touch tap whose down and up land in one frame is still one click.
    input.Queue(down);
    input.Queue(up);
    runtime_->RunFrames(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, APressThatBeganOverTheUIStaysMarkedUntilThePointerRests) {
    int clicks = 0;
    ButtonAt("Button", *canvas_, {0, 0}, {200, 100}, clicks);
    struct Step {
        Vector2 at;
        PointerPhase phase;
        bool began;
    };
    // Down on the button, dragged off it into the game and lifted there: marked all along,
    // the release frame included; the next hover clears it. A press begun on the game stays
    // unmarked even when it is dragged over the button.
    const Step steps[] = {
        {{0, 0}, PointerPhase::Pressed, true},      {{400, 300}, PointerPhase::Held, true},
        {{400, 300}, PointerPhase::Released, true}, {{400, 300}, PointerPhase::Hover, false},
        {{400, 300}, PointerPhase::Pressed, false}, {{0, 0}, PointerPhase::Held, false},
        {{0, 0}, PointerPhase::Released, false},
    };
    for (const Step& step : steps) {
        ui_->HandlePointer(Screen(step.at), step.phase);
        EXPECT_EQ(ui_->pressBeganOverUI(), step.began) << static_cast<int>(step.phase);
    }
    EXPECT_EQ(clicks, 0);
    // A locked UI presses nothing but still stands between the finger and the game.
    ui_->SetInputLocked(true);
    ui_->HandlePointer(Screen({0, 0}), PointerPhase::Pressed);
    EXPECT_TRUE(ui_->pressBeganOverUI());
}

}  // namespace
}  // namespace uitest
