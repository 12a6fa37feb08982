#include <cstdio>
#include <string>

#include <SDL.h>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/IColorTarget.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using eng::PointerPhase;

using InputFieldTest = UiFixture;

TEST_F(InputFieldTest, TextIsFilteredAndCutAsItIsTyped) {
    struct Case {
        eng::ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {eng::ContentType::Standard, 0, "Ada L.", "Ada L."},
        {eng::ContentType::Standard, 3, "Mammoth", "Mam"},
        {eng::ContentType::Standard, 3, "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},  // characters, not bytes
        {eng::ContentType::Standard, 0, "a\nb\tc", "abc"},
        {eng::ContentType::IntegerNumber, 0, "-20-1x4", "-2014"},
        {eng::ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
        {eng::ContentType::Alphanumeric, 0, "r2-d2!", "r2d2"},
    };
    for (const Case& c : cases) {
        eng::GameObject* go = eng::GameObject::Create("Field");
        auto* field = go->AddComponent<eng::InputField>();
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        // Typing it one character at a time gives the same.
        field->SetText("");
        field->ActivateInputField();
        const std::string typed = c.typed;
        for (std::size_t i = 0; i < typed.size();) {
            std::size_t n = 1;
            while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80)
                ++n;
            ui_->TypeText(typed.substr(i, n));
            i += n;
        }
        EXPECT_EQ(field->text(), c.kept) << c.typed << " typed";
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, ATapFocusesTypingShowsAndBackspaceTakesWholeCharacters) {
    eng::Image* box = ImageAt("Field", *canvas_, {0, 0}, {300, 60});
    auto* field = box->gameObject().AddComponent<eng::InputField>();
    auto* shown = Element("Text", *box, {0, 0}, {280, 50})->gameObject().AddComponent<eng::Text>();
    auto* hint = Element("Hint", *box, {0, 0}, {280, 50})->gameObject().AddComponent<eng::Text>();
    hint->text = "Year";
    field->textComponent = shown;
    field->placeholder = hint;
    int ended = 0;
    eng::Button* ok = ButtonAt("OK", *canvas_, {0, -200}, {100, 100}, ended);
    (void)ok;
    runtime_->RunFrames(1);

    eng::InputSystem& input = eng::InputSystem::Of(*runtime_);  // as the app installs it
    ui_->TypeText("x");                                         // not focused: ignored
    EXPECT_EQ(field->text(), "");
    Tap(Screen({0, 0}));
    ASSERT_TRUE(field->isFocused());
    // While the child types, Backspace edits the text and is not the back button.
    eng::InputEvent backspace;
    backspace.type = eng::InputEvent::Type::KeyDown;
    backspace.key = eng::KeyCode::Backspace;
    input.Queue(backspace);
    runtime_->RunFrames(1);
    EXPECT_FALSE(eng::Input::GetBackButtonDown());
    SDL_Event typed{};  // what the platform's text input delivers
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "2\xC3\xB8");
    ui_->HandleSdlEvent(typed);
    EXPECT_EQ(shown->text, "2\xC3\xB8");
    EXPECT_FALSE(hint->enabled());
    field->Backspace();
    EXPECT_EQ(field->text(), "2");
    field->Backspace();
    field->Backspace();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());

    // A tap on another element ends the edit; a read-only field never takes focus.
    Tap(Screen({0, -200}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, 1);
    field->readOnly = true;
    Tap(Screen({0, 0}));
    EXPECT_FALSE(field->isFocused());
}

using TextTest = UiFixture;

TEST_F(TextTest, PreferredWidthGrowsWithTextAndSizeAndWrappingBreaksBetweenWords) {
    eng::Text* text = Element("Label", *canvas_, {0, 0}, {200, 50})->gameObject().AddComponent<eng::Text>();
    text->fontSize = 20;
    text->text = "Ice";
    const float short20 = text->preferredWidth();
    text->text = "Ice and lava";
    const float long20 = text->preferredWidth();
    text->fontSize = 40;
    const float long40 = text->preferredWidth();
    EXPECT_GT(short20, 0.0f);
    EXPECT_GT(long20, 2.0f * short20);
    EXPECT_NEAR(long40, 2.0f * long20, 0.1f * long20);
    EXPECT_GT(text->preferredHeight(), 30.0f);

    text->fontSize = 20;
    text->text = "one two three four five six";
    const std::string wrapped = text->WrappedText(0.5f * text->preferredWidth());
    EXPECT_NE(wrapped.find('\n'), std::string::npos);
    std::string joined = wrapped;
    for (char& c : joined)
        if (c == '\n') c = ' ';
    EXPECT_EQ(joined, text->text);                                            // only spaces became breaks
    EXPECT_EQ(text->WrappedText(10.0f), "one\ntwo\nthree\nfour\nfive\nsix");  // words stay whole
    EXPECT_EQ(text->WrappedText(10000.0f), text->text);
}

// Truncate keeps the whole lines that fit the height: the first ones from the top, the last
// ones when the text sits at the bottom; Overflow keeps them all. Heights are in lines of
// the font as laid out (one font height, then one line skip a line).
TEST_F(TextTest, TruncatingKeepsTheLinesThatFitFromTheAlignedEdge) {
    eng::Text* text = Element("Log", *canvas_, {0, 0}, {400, 400})->gameObject().AddComponent<eng::Text>();
    text->fontSize = 20;
    text->text = "one\ntwo\nthree\nfour\nfive";
    const eng::Font& font = eng::Font::Get(text->font, 20);
    const auto tall = [&](float lines) {
        return static_cast<float>(font.height()) + (lines - 1.0f) * static_cast<float>(font.lineSkip());
    };
    struct Case {
        eng::VerticalWrapMode mode;
        eng::TextAnchor alignment;
        float height;
        const char* shown;
    };
    const Case cases[] = {
        {eng::VerticalWrapMode::Overflow, eng::TextAnchor::UpperLeft, tall(2), "one\ntwo\nthree\nfour\nfive"},
        {eng::VerticalWrapMode::Truncate, eng::TextAnchor::UpperLeft, tall(2), "one\ntwo"},
        {eng::VerticalWrapMode::Truncate, eng::TextAnchor::UpperLeft, tall(2.9f), "one\ntwo"},
        {eng::VerticalWrapMode::Truncate, eng::TextAnchor::MiddleCenter, tall(3), "one\ntwo\nthree"},
        {eng::VerticalWrapMode::Truncate, eng::TextAnchor::LowerLeft, tall(2), "four\nfive"},
        {eng::VerticalWrapMode::Truncate, eng::TextAnchor::LowerRight, tall(1), "five"},
        {eng::VerticalWrapMode::Truncate, eng::TextAnchor::LowerLeft, tall(9), "one\ntwo\nthree\nfour\nfive"},
        {eng::VerticalWrapMode::Truncate, eng::TextAnchor::UpperLeft, tall(1) - 1.0f, ""},
    };
    for (const Case& c : cases) {
        text->verticalOverflow = c.mode;
        text->alignment = c.alignment;
        EXPECT_EQ(text->VisibleText(10000.0f, c.height), c.shown) << "height " << c.height;
    }
    // Wrapping comes first: the lines counted are the wrapped ones.
    text->text = "one two three four five six";
    text->alignment = eng::TextAnchor::LowerLeft;
    EXPECT_EQ(text->VisibleText(10.0f, tall(2)), "five\nsix");
}

// Draws the fixture's canvas on a headless target and reads pixels back.
class UiDrawTest : public UiFixture {
  protected:
    UiDrawTest() {
        renderer_ = &runtime_->AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
        camera_->backgroundColor = {0, 0, 1, 1};
    }
    // (x, y) in screen pixels from the lower-left corner.
    static SDL_Color PixelOf(const SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + (H - 1 - y) * s->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    SDL_Color PixelAt(int x, int y) {
        SDL_Surface* s = renderer_->ReadPixels();
        const SDL_Color c = PixelOf(s, x, y);
        SDL_FreeSurface(s);
        return c;
    }
    eng::RenderSystem* renderer_ = nullptr;
};

bool Is(SDL_Color c, int r, int g, int b) {
    return c.r == r && c.g == g && c.b == b;
}

TEST_F(UiDrawTest, ImagesDrawInHierarchyOrderWithTheirFillAndTint) {
    eng::Image* back = ImageAt("Back", *canvas_, {0, 0}, {400, 200});
    back->color = {1, 0, 0, 1};
    eng::Image* bar = ImageAt("Bar", *canvas_, {0, 0}, {200, 100});
    bar->color = {0, 1, 0, 1};
    bar->type = eng::ImageType::Filled;
    bar->fillAmount = 0.25f;  // x from -100 to -50
    runtime_->RunFrames(1);
    EXPECT_TRUE(Is(PixelAt(640 - 75, 360), 0, 255, 0));
    EXPECT_TRUE(Is(PixelAt(640 + 50, 360), 255, 0, 0));
    EXPECT_TRUE(Is(PixelAt(640 + 300, 360), 0, 0, 255));

    bar->fillMethod = eng::FillMethod::Radial360;
    bar->fillOrigin = 2;  // from the top, clockwise: the upper right quarter
    runtime_->RunFrames(1);
    EXPECT_TRUE(Is(PixelAt(640 + 50, 360 + 25), 0, 255, 0));
    EXPECT_TRUE(Is(PixelAt(640 - 50, 360 + 25), 255, 0, 0));
    EXPECT_TRUE(Is(PixelAt(640 + 50, 360 - 25), 255, 0, 0));

    // Colour tweens see the image's own colour; a press tints over it.
    eng::IColorTarget* target = back;
    target->SetColor({1, 1, 1, 1});
    auto* button = back->gameObject().AddComponent<eng::Button>();
    button->targetGraphic = back;
    ui_->HandlePointer(Screen({150, 0}), PointerPhase::Pressed);
    runtime_->RunFrames(1);
    const SDL_Color pressed = PixelAt(640 + 150, 360);
    EXPECT_LT(pressed.r, 255);
    EXPECT_EQ(pressed.r, pressed.g);
    ui_->HandlePointer(Screen({150, 0}), PointerPhase::Released);
    runtime_->RunFrames(1);
    EXPECT_TRUE(Is(PixelAt(640 + 150, 360), 255, 255, 255));
}

TEST_F(UiDrawTest, TextIsDrawnInsideItsRectangleByAlignment) {
    eng::Text* text = Element("Label", *canvas_, {0, 0}, {600, 200})->gameObject().AddComponent<eng::Text>();
    text->text = "MMMM";
    text->fontSize = 60;
    text->color = {1, 1, 1, 1};
    text->alignment = eng::TextAnchor::UpperLeft;
    // Reads the frame back once per question, not once per pixel.
    const auto inked = [&](int x0, int x1, int y0, int y1) {
        SDL_Surface* frame = renderer_->ReadPixels();
        bool found = false;
        for (int y = y0; y < y1 && !found; y += 2)
            for (int x = x0; x < x1 && !found; x += 2)
                found = PixelOf(frame, x, y).r > 128;
        SDL_FreeSurface(frame);
        return found;
    };
    runtime_->RunFrames(1);
    // Upper-left of a 600 x 200 box centred on the screen: x from 340, top at 460.
    EXPECT_TRUE(inked(340, 440, 400, 460));
    EXPECT_FALSE(inked(700, 940, 260, 460));
    text->alignment = eng::TextAnchor::LowerRight;
    runtime_->RunFrames(1);
    EXPECT_TRUE(inked(840, 940, 260, 320));
    EXPECT_FALSE(inked(340, 600, 260, 460));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(UiDrawTest, AScreenCanvasIsDrawnThroughItsOwnCameraOnly) {
    ImageAt("Panel", *canvas_, {0, 0}, {400, 200});
    // A second camera elsewhere (a letterbox-bar camera, a minimap) does not draw the UI.
    eng::GameObject* other = eng::GameObject::Create("Bars Camera");
    other->transform().localPosition = {2.0f, 0.0f, -10.0f};  // it would see the canvas
    auto* bars = other->AddComponent<eng::Camera>();
    eng::DrawList list;
    eng::RenderSystem::BuildDrawList(*camera_, W, H, list);
    EXPECT_EQ(list.itemCount(), 1u);
    eng::RenderSystem::BuildDrawList(*bars, W, H, list);
    EXPECT_EQ(list.itemCount(), 0u);

    // A canvas made without a RectTransform gets one and covers the screen.
    eng::GameObject* bare = eng::GameObject::Create("Bare");
    auto* canvas = bare->AddComponent<eng::Canvas>();
    ASSERT_NE(bare->GetComponent<eng::RectTransform>(), nullptr);
    EXPECT_FLOAT_EQ(bare->GetComponent<eng::RectTransform>()->size().x, static_cast<float>(W));
    (void)canvas;
}

}  // namespace
}  // namespace uitest
