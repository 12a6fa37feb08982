// Both menus at the three screens we design for (16:9, 4:3 and a 19.5:9 phone): every
// button on screen is at least a tenth of the screen's short side and overlaps no other,
// and every text is at least 28 px at 720 p, fits its box and lies on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MenusFixture.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/menus/SwipeBehaviour.h"

namespace {

// A rectangle in screen pixels with x0 <= x1 and y0 <= y1. The comparisons are strict, so boxes
// that only share an edge, one ending at x = 100 and the next starting there, do not overlap.
struct Box {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Layout {
    // This and the language point to string literals, so copies of a Layout stay valid for the
    // whole run.
    const char* scene;
    int width, height;
    const char* language;
};

std::string Name(const Layout& l) {
    std::ostringstream s;
    s << l.scene << " at " << l.width << "x" << l.height << " in " << l.language;
    return s.str();
}

// Two scenes, three screens and four languages make 24 layouts, each run as a test of its own.
std::vector<Layout> Layouts() {
    std::vector<Layout> all;
    for (const char* scene : {"MainMenu", "LevelSelectMenu"})
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2340, 1080}})
            for (const char* language : {"en", "fr", "es", "ja"})
                all.push_back({scene, w, h, language});
    return all;
}

// The language is set in the constructor, before the test body opens a scene, so the texts are in
// that language from the first load.
class MenuLayoutTest : public menustest::MenusTest, public ::testing::WithParamInterface<Layout> {
  protected:
    // The shipped catalogue: its second world has the largest page (23 levels, five rows).
    MenuLayoutTest() : MenusTest({}) { eng::SystemLanguages::SetOverride(GetParam().language); }
    ~MenuLayoutTest() override { eng::SystemLanguages::SetOverride(""); }

    // Projects the four corners and takes the smallest box around them, so a turned rectangle is
    // covered too. The box starts inside out at 1e9 and -1e9 so that the first corner sets all
    // four sides.
    static Box OnScreen(const eng::RectTransform& rect, const eng::Camera& camera) {
        eng::Vector3 corners[4];
        rect.GetWorldCorners(corners);
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const eng::Vector3& c : corners) {
            const eng::Vector3 s = camera.WorldToScreenPoint(c);
            box = {std::min(box.x0, s.x), std::min(box.y0, s.y), std::max(box.x1, s.x),
                   std::max(box.y1, s.y)};
        }
        return box;
    }
    // The product of the local scales between `go` and its canvas.
    static float ScaleUnderCanvas(const eng::GameObject& go) {
        // The canvas's own scale is left out because the scaler changes it with the screen. A text
        // of size 56 under a parent scaled by 0.5 counts as 28.
        float scale = 1.0f;
        for (const eng::Transform* t = &go.transform(); t && !t->gameObject().GetComponent<eng::Canvas>();
             t = t->parent())
            scale *= t->localScale.y;
        return scale;
    }
    // Whether `go` belongs to a swipe-list element other than the selected one (those may
    // peek in at the screen's edges).
    static bool OnAnUnselectedElement(const eng::GameObject& go) {
        // The nearest parent element that has a list decides. Text outside any such element gives
        // false and so must lie on screen.
        for (const eng::Transform* t = &go.transform(); t; t = t->parent()) {
            auto* element = t->gameObject().GetComponent<game::SwipeElementBehaviour>();
            if (element && element->list()) return element->list()->GetIdObjectSelected() != element->index();
        }
        return false;
    }
};

TEST_P(MenuLayoutTest, ButtonsAreBigAndApartAndTextsReadWhole) {
    const Layout layout = GetParam();
    // Set before Open so that the scene is laid out for this screen from the start.
    eng::Screen::SetSize(layout.width, layout.height);
    Open(layout.scene, {"FunMammothIntro"}, "FunMammothIntro",
         [] { game::LevelSelectMenu::packageID = "Package2"; });
    runtime.RunFrames(30);
    const eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float shortSide = static_cast<float>(std::min(layout.width, layout.height));
    const Box screen{0, 0, static_cast<float>(layout.width), static_cast<float>(layout.height)};

    // Holds the buttons already checked, so each new one is compared with those before it and
    // every pair is tested once.
    std::vector<std::pair<std::string, Box>> hits;
    for (eng::Button* button : eng::GameObject::FindObjectsOfType<eng::Button>()) {
        const auto* rect = button->gameObject().GetComponent<eng::RectTransform>();
        ASSERT_NE(rect, nullptr) << button->gameObject().name;
        const Box box = OnScreen(*rect, *camera);
        // Buttons wholly off the screen are skipped; one partly on it is still measured by its
        // full box.
        if (!box.Overlaps(screen)) continue;
        // The half pixel allows for rounding: at 1280x720 the short side is 720, so the smaller
        // side of a button must be at least 71.5 pixels.
        EXPECT_GE(std::min(box.w(), box.h()), 0.1f * shortSide - 0.5f) << button->gameObject().name;
        for (const auto& [other, otherBox] : hits)
            EXPECT_FALSE(box.Overlaps(otherBox)) << button->gameObject().name << " and " << other;
        hits.emplace_back(button->gameObject().name, box);
    }
    // Keeps the test from passing on a scene where few or no buttons were found.
    EXPECT_GE(hits.size(), 3u);

    // A spare text used as a ruler for single lines. The search below finds it too, so the loop
    // has to skip it.
    eng::GameObject* scratch = eng::GameObject::Create("Measure");
    auto* measure = scratch->AddComponent<eng::Text>();
    int texts = 0;
    for (eng::Text* text : eng::GameObject::FindObjectsOfType<eng::Text>()) {
        if (text == measure || text->text.empty()) continue;
        const eng::Canvas* canvas = eng::GameObject::FindObjectOfType<eng::Canvas>();
        const auto* rect = text->gameObject().GetComponent<eng::RectTransform>();
        if (!rect || !canvas) continue;
        const std::string what = text->gameObject().name + " '" + text->text + "'";
        // Canvas units at 720 p are pixels; the scaler keeps proportions on other screens.
        EXPECT_GE(static_cast<float>(text->fontSize) * ScaleUnderCanvas(text->gameObject()), 28.0f - 0.01f)
            << what;
        const eng::Vector2 size = rect->size();
        const std::string wrapped = text->WrappedText(size.x);
        // WrappedText breaks the text to the box's width and VisibleText also applies its height,
        // so the two differ when lines are dropped at the bottom.
        EXPECT_EQ(text->VisibleText(size.x, size.y), wrapped) << what << ": cut at the bottom";
        std::istringstream lines(wrapped);
        for (std::string line; std::getline(lines, line);) {
            // Each wrapped line is measured alone in the text's own font and size, which catches a
            // line that wrapping could not make narrow enough, such as one long word.
            measure->font = text->font;
            measure->fontSize = text->fontSize;
            measure->text = line;
            EXPECT_LE(measure->preferredWidth(), size.x + 0.5f) << what << ": wider than its box";
        }
        if (!OnAnUnselectedElement(text->gameObject())) {
            const Box box = OnScreen(*rect, *camera);
            EXPECT_TRUE(box.x0 >= -0.5f && box.y0 >= -0.5f && box.x1 <= screen.x1 + 0.5f &&
                        box.y1 <= screen.y1 + 0.5f)
                << what << " leaves the screen";
        }
        // Counts only texts that went through the checks, so the minimum below cannot be met by
        // skipped ones.
        ++texts;
    }
    EXPECT_GE(texts, 3);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest, ::testing::ValuesIn(Layouts()),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "MainMenu at 1280x720 in en" becomes "MainMenu_at_1280x720_in_en".
                             // They must also differ, which scene, size and language together
                             // ensure.
                             std::string name = Name(info.param);
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
