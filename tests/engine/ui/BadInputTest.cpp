// The UI under input it cannot show: an element dragged by the pointer to x = 2e19 is not
// drawn (one warning, naming it) while the rest of the canvas is, and many graphics on one
// object are all drawn and hit.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"

namespace uitest {
namespace {

using BadInputTest = UiFixture;

TEST_F(BadInputTest, AnElementDraggedFarOffScreenIsCulledOnceAndTheRestStillWorks) {
    int clicks = 0;
    ButtonAt("Play", *canvas_, {-200, 0}, {100, 100}, clicks);
    eng::Image* dragged = ImageAt("Dragged", *canvas_, {0, 0}, {100, 100});
    eng::LogCapture log;
    // A replayed pointer far outside the screen, followed the way a drag handle follows it.
    const eng::Vector2 pointer{2e19f, 360.0f};
    ui_->HandlePointer(pointer, eng::PointerPhase::Pressed);
    ui_->HandlePointer(pointer, eng::PointerPhase::Released);
    dragged->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition = {pointer.x - W / 2.0f, 0};
    eng::DrawList list;
    for (int frame = 0; frame < 3; ++frame)
        eng::RenderSystem::BuildDrawList(*camera_, W, H, list);
    EXPECT_EQ(list.itemCount(), 1u) << "the button's image only";
    int warnings = 0;
    for (const eng::LogLine& line : log.lines())
        warnings += line.message.find("'Dragged' (Image)") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(clicks, 0);
    Tap(Screen({-200, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(BadInputTest, AThousandImagesOnOneObjectAreAllDrawnAndTheTopmostTakesThePointer) {
    eng::RectTransform* stack = Element("Stack", *canvas_, {0, 0}, {200, 200});
    eng::GameObject& go = stack->gameObject();
    eng::GameObject* loose = eng::GameObject::Create("Loose");
    loose->transform().SetParent(&canvas_->transform(), false);
    for (int i = 0; i < 1000; ++i) {
        go.AddComponent<eng::Image>()->raycastTarget = i == 999;
        loose->AddComponent<eng::Image>();  // no RectTransform: neither drawn nor hit
    }
    eng::DrawList list;
    eng::RenderSystem::BuildDrawList(*camera_, W, H, list);
    EXPECT_EQ(list.itemCount(), 1000u);
    const auto hits = eng::UISystem::RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front(), go.GetComponents<eng::Image>().back());
}

}  // namespace
}  // namespace uitest
