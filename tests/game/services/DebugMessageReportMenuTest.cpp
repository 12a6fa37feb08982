/*
 * Steps a panel through three states, tucked away, normal and widened, and checks what each press
 * does to its layout. Every table row starts its own runtime and menu, hands over the rectangles,
 * runs one frame and only then applies the presses. State, panel offset and rectangle widths are
 * compared after the last press, so an offset or width that piled up over repeated presses would
 * be caught. A second test leaves the rectangles unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/common/InjectedException.h"
#include "game/services/DebugMessageReportMenuController.h"

namespace game {
namespace {

using State = DebugMessageReportMenuController::ShowState;

eng::RectTransform* Rect(const char* name, float width) {
    auto* rect = eng::GameObject::Create(name)->AddComponent<eng::RectTransform>();
    rect->sizeDelta = {width, 40.0f};
    return rect;
}

TEST(DebugMessageReportMenuTest, MoreAndLessMoveThroughTheThreeStates) {
    struct Case {
        std::vector<const char*> presses;
        State state;
        float x;           // the panel's anchored x, from 0
        float widthRatio;  // of each rectangle that widens
    };
    // The panel is 200 wide: wide, it moves left by 400; tucked away, right by 90.
    const std::vector<Case> cases = {
        {{}, State::ShowNormal, 0.0f, 1.0f},
        {{"More"}, State::ShowMore, -400.0f, 3.0f},
        {{"Less"}, State::ShowLess, 90.0f, 1.0f},
        {{"More", "More"}, State::ShowMore, -400.0f, 3.0f},
        {{"More", "Less"}, State::ShowNormal, 0.0f, 1.0f},
        {{"Less", "Less"}, State::ShowLess, 90.0f, 1.0f},
        {{"Less", "More"}, State::ShowNormal, 0.0f, 1.0f},
        {{"Less", "More", "More", "Less", "Less"}, State::ShowLess, 90.0f, 1.0f},
    };
    // The last row goes Less, More, More, Less, Less: tucked away, normal, wide, normal, tucked
    // away. It ends at x 90 with both widths back at 100 and 50, which shows that leaving the wide
    // state undoes the tripling.
    for (const Case& c : cases) {
        std::string name;
        for (const char* press : c.presses)
            name += std::string(press) + " ";
        SCOPED_TRACE(name);
        eng::Runtime runtime;
        runtime.UseVirtualClock();
        auto* menu = eng::GameObject::Create("DebugMessagesReportMenu")
                         ->AddComponent<DebugMessageReportMenuController>();
        menu->panelRectTransform = Rect("Panel", 200.0f);
        menu->resizeWhenMore = {Rect("Field", 100.0f), Rect("Frame", 50.0f)};
        // The rectangles have to be assigned before this frame, because the two translations
        // checked next depend on the panel's width of 200.
        runtime.RunFrame();
        EXPECT_FLOAT_EQ(menu->showMoreTranslationX, -400.0f);
        EXPECT_FLOAT_EQ(menu->showLessTranslationX, 90.0f);
        for (const char* press : c.presses) {
            if (std::string(press) == "More") {
                menu->ShowMore();
            } else {
                menu->ShowLess();
            }
        }
        EXPECT_EQ(menu->state, c.state);
        EXPECT_FLOAT_EQ(menu->panelRectTransform->anchoredPosition.x, c.x);
        EXPECT_FLOAT_EQ(menu->resizeWhenMore[0]->sizeDelta.x, 100.0f * c.widthRatio);
        EXPECT_FLOAT_EQ(menu->resizeWhenMore[1]->sizeDelta.x, 50.0f * c.widthRatio);
    }
}

TEST(DebugMessageReportMenuTest, APanelWithoutItsRectanglesStillChangesStateAndInjects) {
    eng::Runtime runtime;
    auto* menu =
        eng::GameObject::Create("DebugMessagesReportMenu")->AddComponent<DebugMessageReportMenuController>();
    // The list holds one empty reference and the panel is never assigned, so ShowMore has to pass
    // over both and still change the state.
    menu->resizeWhenMore = {eng::Ref<eng::RectTransform>()};
    runtime.RunFrame();
    menu->ShowMore();
    EXPECT_EQ(menu->state, State::ShowMore);
    EXPECT_THROW(menu->InjectException(), InjectedException);
}

}  // namespace
}  // namespace game
