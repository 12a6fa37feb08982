// Localized texts drawn headless with the shipped tables and fonts: a Japanese title puts
// real glyphs on screen, and an underline is stretched to its text.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/UiFixture.h"
#include "game/services/AutoLocalization.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SetUnderlineScale.h"

namespace game {
namespace {

class LocalizationPixelTest : public uitest::UiFixture {
  protected:
    LocalizationPixelTest() {
        renderer_ = &runtime_->AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
        camera_->backgroundColor = {0, 0, 0, 1};
    }

    LocalizationManager* MakeManager(LocalizationLanguage lang) {
        eng::GameObject* go = eng::GameObject::Create("Managers");
        go->SetActive(false);
        auto* manager = go->AddComponent<LocalizationManager>();
        for (const auto& [code, friendly] : {std::pair{LocalizationLanguage::EN, "Andika-Regular"},
                                             std::pair{LocalizationLanguage::JA, "Mplus1-Regular"}}) {
            LanguageDef def;
            def.lang = code;
            def.xmlLocalization.path = std::string("localization/") + LocalizationLanguages::NameOf(code);
            def.friendlyFont.name = friendly;
            def.formalFont.name = friendly;
            def.jaFontFixAltFormal.name = code == LocalizationLanguage::JA ? "Mplus1-Bold" : friendly;
            manager->languages.push_back(def);
        }
        manager->currentLanguage = lang;
        go->SetActive(true);
        return manager;
    }

    eng::Text* Label(const std::string& name, eng::Vector2 at, const std::string& key, FontAssetType font) {
        eng::GameObject& go = Element(name, *canvas_, at, {1000, 120})->gameObject();
        go.SetActive(false);
        auto* text = go.AddComponent<eng::Text>();
        text->fontSize = 64;
        text->color = {1, 1, 1, 1};
        text->alignment = eng::TextAnchor::MiddleCenter;
        auto* localized = go.AddComponent<AutoLocalization>();
        localized->key = key;
        localized->font = font;
        go.SetActive(true);
        return text;
    }

    // Lit pixels, and the columns holding any, in the screen rows [y0, y1) (from the top).
    struct Ink {
        int pixels = 0;
        int columns = 0;
    };
    Ink InkIn(int y0, int y1) {
        SDL_Surface* frame = renderer_->ReadPixels();
        Ink ink;
        for (int x = 0; x < W; ++x) {
            bool lit = false;
            for (int y = y0; y < y1; ++y) {
                const auto* p = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
                if (p[0] > 128 && p[1] > 128 && p[2] > 128) {
                    ++ink.pixels;
                    lit = true;
                }
            }
            ink.columns += lit ? 1 : 0;
        }
        SDL_FreeSurface(frame);
        return ink;
    }

    eng::RenderSystem* renderer_ = nullptr;
};

TEST_F(LocalizationPixelTest, AJapaneseTitleDrawsItsGlyphs) {
    eng::LogCapture log;
    MakeManager(LocalizationLanguage::JA);
    // Canvas y up: +150 is the upper band of the screen (rows 150..270), -150 the lower one.
    eng::Text* title = Label("Title", {0, 150}, "PACKAGE_6_TITLE", FontAssetType::JAPANESE_FONT_FIX_ALT_FORMAL);
    eng::Text* body = Label("Body", {0, -150}, "CONCEPT_BABY_MAMMOTH_TITLE", FontAssetType::FRIENDLY);
    runtime_->RunFrames(2);
    EXPECT_EQ(title->text, "マンモスの あかちゃん");
    EXPECT_EQ(title->font, "Mplus1-Bold");
    EXPECT_EQ(body->font, "Mplus1-Regular");
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);

    // Ten characters at 64 px: several hundred pixels wide, broken into many strokes. Tofu
    // boxes or an empty draw give a few outlines or nothing.
    const Ink ink = InkIn(150, 270);
    EXPECT_GT(ink.columns, 400);
    EXPECT_GT(ink.pixels, 4000);
    EXPECT_GT(InkIn(450, 570).pixels, 4000);
    // Every character is a glyph of the font drawn, not a stand-in.
    eng::Font& font = eng::Font::Get("Mplus1-Bold", 64);
    for (const char32_t ch : eng::DecodeUtf8(title->text))
        EXPECT_TRUE(font.HasGlyph(ch)) << static_cast<unsigned>(ch);
    // Nothing lit between the two labels.
    EXPECT_EQ(InkIn(300, 420).pixels, 0);
}

TEST_F(LocalizationPixelTest, AnUnderlineIsStretchedToItsLocalizedText) {
    MakeManager(LocalizationLanguage::EN);
    eng::Text* text = Label("Text", {0, 100}, "CONCEPT_BABY_MAMMOTH_DESCRIPTION", FontAssetType::FRIENDLY);
    eng::GameObject& lineGo = Element("Underline", *canvas_, {0, 40}, {1000, 120})->gameObject();
    auto* line = lineGo.AddComponent<eng::Text>();
    line->text = "____";
    line->fontSize = 64;
    lineGo.transform().localScale = {1.0f, 2.0f, 1.0f};
    eng::GameObject& fitter = *eng::GameObject::Create("Fitter");
    fitter.SetActive(false);
    auto* fit = fitter.AddComponent<SetUnderlineScale>();
    fit->textField = eng::Ref<eng::Text>(text);
    fit->underline = eng::Ref<eng::Text>(line);
    fitter.SetActive(true);
    runtime_->RunFrames(1);
    ASSERT_GT(line->preferredWidth(), 0.0f);
    EXPECT_GT(text->preferredWidth(), line->preferredWidth());
    EXPECT_NEAR(lineGo.transform().localScale.x, text->preferredWidth() / line->preferredWidth(), 1e-4f);
    EXPECT_EQ(lineGo.transform().localScale.y, 2.0f);
}

}  // namespace
}  // namespace game
