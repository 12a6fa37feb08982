// The hats menu in its gallery scene (a mammoth on the ground, a button that opens the menu),
// played headless as the game program runs it, on a saved game seeded with the hats won.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/common/HatsMenuHooks.h"
#include "game/menus/HatsMenuBehaviour.h"
#include "game/progress/HatsManager.h"
#include "game/progress/IEngine.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelerStateEvaluating.h"
#include "game/traveler/TravelerStateIdle.h"
#include "levels/menus/MenusFixture.h"
#include "support/FrameInput.h"
#include "support/LevelTest.h"
#include "support/RunInUpdate.h"

namespace {

using game::HatsMenuBehaviour;
using game::HatsScrollElementBehaviour;
using game::HatsScrollListBehaviour;

constexpr int kFramesToOpen = 45;  // 0.6666 s of slide and clip at 60 frames a second, and a few

class HatsMenuGalleryTest : public testsupport::LevelTest {
  protected:
    // Opens the gallery once to boot the services, writes a saved game in which exactly
    // `won` are unlocked and no hat is worn, restarts the services from it and opens the
    // gallery afresh.
    void Boot(const std::vector<std::string>& won) {
        PlayScene("HatsMenuGallery", __FILE__, "");
        runtime.RunFrame();
        game::IEngine* root = game::IEngine::Instance();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(Catalogue(), nullptr);
        game::IGameState& state = root->GameStateManager().GameState();
        for (const game::HatDef& hat : Catalogue()->AllHatDefs())
            state.SetHatUnblocked(hat.ID, std::find(won.begin(), won.end(), hat.ID) != won.end());
        state.SetCurrentHatID(std::nullopt);
        root->GameStateManager().Save();
        Restart();
    }
    // The services start again from the save on disk, as after closing the app.
    void Restart() {
        if (eng::GameObject* managers = eng::GameObject::Find("Managers"))
            eng::Object::DestroyImmediate(managers);
        eng::SceneManager::LoadScene("HatsMenuGallery");
        runtime.RunFrame();
        log.Clear();
    }

    static game::HatsManager* Catalogue() { return game::HatsManager::Instance(); }
    static int IndexOf(const std::string& id) { return Catalogue()->IdxFromID(id); }
    static game::MammothBehaviour* Mammoth() {
        eng::GameObject* go = eng::GameObject::Find("Traveler001");
        return go ? go->GetComponent<game::MammothBehaviour>() : nullptr;
    }
    static bool Idle() {
        return Mammoth() && dynamic_cast<const game::TravelerStateIdle*>(Mammoth()->currentState());
    }
    static bool Evaluating() {
        return Mammoth() && dynamic_cast<const game::TravelerStateEvaluating*>(Mammoth()->currentState());
    }
    static eng::Vector3 CameraAt() { return eng::Camera::main()->transform().position(); }
    static std::optional<std::string> Worn() {
        return game::IEngine::Instance()->GameStateManager().GameState().CurrentHatID();
    }

    // The gallery's button tapped, or the hooks a level script's command calls.
    HatsMenuBehaviour* OpenMenu(bool byButton = true) {
        if (byButton) {
            TapAt(ScreenCentreOf(*eng::GameObject::Find("OpenHatsMenu")));
        } else {
            InFrame(
                [] { EXPECT_TRUE(game::HatsMenuHooks::Show(eng::TemplateAsset{"menus/hats/HatsMenu"})); });
        }
        runtime.RunFrames(kFramesToOpen);
        return HatsMenuBehaviour::FindOpenMenu();
    }
    static HatsScrollListBehaviour* List(HatsMenuBehaviour* menu) { return menu->scrollList.get(); }
    static HatsScrollElementBehaviour* Card(HatsMenuBehaviour* menu, int i) {
        return List(menu)->scrollListElements[static_cast<std::size_t>(i)].get();
    }

    static eng::Vector2 ScreenCentreOf(eng::GameObject& go) {
        eng::Vector3 corners[4];
        go.GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
        const eng::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(mid);
        return {s.x, s.y};
    }
    void Queue(eng::InputEvent::Type type, eng::Vector2 at) {
        eng::InputEvent e;
        e.type = type;
        e.source = eng::InputEvent::Source::Mouse;
        e.position = at;
        eng::InputSystem::Of(runtime).Queue(e);
    }
    // A mouse press and release two frames apart, as a quick tap.
    void TapAt(eng::Vector2 at) {
        Queue(eng::InputEvent::Type::PointerMove, at);
        Queue(eng::InputEvent::Type::PointerDown, at);
        runtime.RunFrames(2);
        Queue(eng::InputEvent::Type::PointerUp, at);
        runtime.RunFrame();
    }
    void PressKey(eng::KeyCode key) { testsupport::PressKey(runtime, key); }

    // Runs `action` from inside the next frame, as a button does.
    void InFrame(std::function<void()> action) { testsupport::RunInNextFrame(runtime, std::move(action)); }

    int Problems() const {
        return log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception);
    }

    eng::LogCapture log;
};

// Opening: the camera slides down by 2 units, the mammoth stands idle, the list opens on the
// hat won last (centred on view where the row allows), and every card shows its hat or the
// locked picture, shrunk to fit 130 x 130. Closing with the back button: the camera slides
// back, the mammoth stays idle while the clip plays backwards and evaluates once it has ended.
TEST_F(HatsMenuGalleryTest, OpensOnTheHatWonLastAndClosesBackToAnEvaluatingMammoth) {
    Boot({"TopHat", "BeaverHat"});
    ASSERT_TRUE(Catalogue()->UnlockHat("BeaverHat"));
    runtime.RunFrames(10);
    ASSERT_TRUE(Evaluating()) << "a mammoth with no path ahead looks for one";
    const eng::Vector3 home = CameraAt();

    HatsMenuBehaviour* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(CameraAt().x, home.x, 1e-3f);
    EXPECT_NEAR(CameraAt().y, home.y - 2.0f, 1e-3f);
    EXPECT_TRUE(Idle());
    // BeaverHat is hat 8: in the middle of the seven on view, so the row starts at hat 5.
    EXPECT_EQ(List(menu)->GetIdObjectSelected(), IndexOf("BeaverHat") - 3);

    const std::vector<game::HatDef>& hats = Catalogue()->AllHatDefs();
    ASSERT_EQ(List(menu)->scrollListElements.size(), hats.size());
    for (std::size_t i = 0; i < hats.size(); ++i) {
        SCOPED_TRACE(hats[i].ID);
        HatsScrollElementBehaviour* card = Card(menu, static_cast<int>(i));
        const bool won = hats[i].ID == "NoHat" || hats[i].ID == "TopHat" || hats[i].ID == "BeaverHat";
        EXPECT_EQ(card->ID, hats[i].ID);
        EXPECT_EQ(card->isLocked, !won);
        EXPECT_EQ(card->buttonComponent->enabled(), won);
        const std::shared_ptr<eng::Sprite> shown = card->imageHat->sprite;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, won ? Catalogue()->GetSpriteHat(hats[i].ID) : card->spriteHatLocked);
        const eng::Vector2 size = card->imageHat->gameObject().GetComponent<eng::RectTransform>()->sizeDelta;
        EXPECT_LE(size.x, 130.0f + 1e-3f);
        EXPECT_LE(size.y, 130.0f + 1e-3f);
        EXPECT_NEAR(size.x / size.y, shown->pixelSize().x / shown->pixelSize().y, 1e-3f);
    }

    PressKey(eng::KeyCode::Escape);
    EXPECT_TRUE(menu->hatMenuIsClosing);
    runtime.RunFrames(30);  // half a second: the clip still plays backwards
    EXPECT_TRUE(Idle());
    runtime.RunFrames(20);
    EXPECT_TRUE(Evaluating());
    EXPECT_TRUE(menu->closed());
    EXPECT_NEAR(CameraAt().y, home.y, 1e-3f);
    EXPECT_EQ(HatsMenuBehaviour::FindOpenMenu(), nullptr);
    EXPECT_EQ(Problems(), 0);
}

// A tap outside the panel closes the menu; a second one while it closes changes nothing: the
// camera ends exactly home (not 2 units above it) and the mammoth is told to evaluate once.
// The menu can then be opened again.
TEST_F(HatsMenuGalleryTest, ASecondCloseWhileClosingDoesNotRestartIt) {
    Boot({});
    const eng::Vector3 home = CameraAt();
    HatsMenuBehaviour* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(List(menu)->GetIdObjectSelected(), 0) << "no hat won in this run: the row opens on NoHat";

    TapAt({640.0f, 400.0f});  // the sky above the panel
    ASSERT_TRUE(menu->hatMenuIsClosing);
    runtime.RunFrames(10);
    TapAt({640.0f, 500.0f});
    EXPECT_FALSE(game::HatsMenuHooks::Close()) << "no menu is open: this one is closing";
    menu->CloseHatsMenu();
    runtime.RunFrames(60);
    EXPECT_TRUE(menu->closed());
    EXPECT_NEAR(CameraAt().y, home.y, 1e-3f);
    EXPECT_TRUE(Evaluating());

    HatsMenuBehaviour* again = OpenMenu(false);
    ASSERT_NE(again, nullptr);
    InFrame([] { EXPECT_TRUE(game::HatsMenuHooks::Show(eng::TemplateAsset{"menus/hats/HatsMenu"})); });
    EXPECT_EQ(HatsMenuBehaviour::FindOpenMenu(), again) << "an open menu is not opened twice";
    EXPECT_NE(again, menu);
    EXPECT_NEAR(CameraAt().y, home.y - 2.0f, 1e-3f);
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<HatsMenuBehaviour>(true).size(), 1u)
        << "the closed menu made way for the new one";
    EXPECT_EQ(Problems(), 0);
}

// A finger that lands on the panel and slides off it above is still swiping the row: the menu
// stays open. A press that begins outside closes it.
TEST_F(HatsMenuGalleryTest, APressThatBeganOnThePanelDoesNotCloseItWhenItSlidesOff) {
    Boot({});
    HatsMenuBehaviour* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const eng::Vector2 start = ScreenCentreOf(Card(menu, 2)->gameObject());
    Queue(eng::InputEvent::Type::PointerMove, start);
    Queue(eng::InputEvent::Type::PointerDown, start);
    runtime.RunFrame();
    for (int i = 1; i <= 10; ++i) {
        Queue(eng::InputEvent::Type::PointerMove, {start.x - 20.0f * i, start.y + 30.0f * i});
        runtime.RunFrame();
    }
    Queue(eng::InputEvent::Type::PointerUp, {start.x - 200.0f, start.y + 300.0f});
    runtime.RunFrames(30);
    EXPECT_FALSE(menu->hatMenuIsClosing);

    TapAt({start.x, start.y + 300.0f});
    EXPECT_TRUE(menu->hatMenuIsClosing);
    EXPECT_EQ(Problems(), 0);
}

// Taps on the cards: a locked hat does nothing; an unlocked hat outside the view glides into
// view without being put on; tapped again it is worn, drawn on the mammoth and saved, so it
// is still worn after the services restart from disk.
TEST_F(HatsMenuGalleryTest, ALockedHatTakesNoTapAndAHatOffViewGlidesInBeforeItIsWorn) {
    Boot({"TopHat"});
    HatsMenuBehaviour* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(List(menu)->GetIdObjectSelected(), 0);

    TapAt(ScreenCentreOf(Card(menu, IndexOf("WinterHat"))->gameObject()));
    runtime.RunFrames(20);
    EXPECT_EQ(List(menu)->GetIdObjectSelected(), 0);
    EXPECT_EQ(List(menu)->state, game::SwipeBehaviour::SwipeState::Idle);
    EXPECT_FALSE(Worn().has_value());

    // TopHat is hat 7, beyond the seven on view: the row glides so that it is the rightmost.
    HatsScrollElementBehaviour* top = Card(menu, IndexOf("TopHat"));
    ASSERT_FALSE(top->isLocked);
    InFrame([top] { top->buttonComponent->Click(); });
    EXPECT_EQ(List(menu)->GetIdObjectSelected(), IndexOf("TopHat") - 6);
    EXPECT_FALSE(top->buttonComponent->enabled()) << "the glide holds every card's button";
    runtime.RunFrames(30);
    EXPECT_FALSE(Worn().has_value());
    EXPECT_TRUE(top->buttonComponent->enabled());

    TapAt(ScreenCentreOf(top->gameObject()));
    EXPECT_EQ(Worn().value_or(""), "TopHat");
    eng::GameObject* slot = testsupport::Child(Mammoth()->gameObject(), "Graphics/Head/HatAnchor/Hat");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetComponent<eng::SpriteRenderer>()->sprite, Catalogue()->GetSpriteHat("TopHat"));
    EXPECT_EQ(Problems(), 0);

    Restart();
    EXPECT_EQ(Worn().value_or(""), "TopHat");
}

// The arrow keys move the row one hat at a time; the right arrow on the last place does
// nothing, nor the left arrow on the first.
TEST_F(HatsMenuGalleryTest, TheArrowsStepThroughTheHatsAndStopAtTheEnds) {
    Boot({"CowboyHat"});
    ASSERT_TRUE(Catalogue()->UnlockHat("CowboyHat"));
    HatsMenuBehaviour* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    HatsScrollListBehaviour* list = List(menu);
    const int last = list->MaxSelectableIndex();
    ASSERT_EQ(list->GetIdObjectSelected(), last) << "CowboyHat, the last hat, on view";

    PressKey(eng::KeyCode::RightArrow);
    EXPECT_EQ(list->GetIdObjectSelected(), last);
    EXPECT_EQ(list->state, game::SwipeBehaviour::SwipeState::Idle);
    PressKey(eng::KeyCode::LeftArrow);
    runtime.RunFrames(30);
    EXPECT_EQ(list->GetIdObjectSelected(), last - 1);
    for (int i = 0; i < last + 2; ++i) {
        PressKey(eng::KeyCode::LeftArrow);
        runtime.RunFrames(20);
    }
    EXPECT_EQ(list->GetIdObjectSelected(), 0);
    EXPECT_EQ(Problems(), 0);
}

// The locked picture as drawn: the grey hat and the yellow padlock fill the locked card's
// picture box, and none of an unlocked hat's colours show there.
TEST_F(HatsMenuGalleryTest, TheLockedHatIsDrawnGreyWithItsPadlock) {
    Boot({});
    eng::RenderSystem* render = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
    HatsMenuBehaviour* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    HatsScrollElementBehaviour* locked = Card(menu, IndexOf("WinterHat"));
    ASSERT_TRUE(locked->isLocked);
    runtime.RunFrame();
    SDL_Surface* frame = render->ReadPixels();
    ASSERT_NE(frame, nullptr);
    eng::Vector3 corners[4];
    locked->imageHat->gameObject().GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
    const eng::Vector3 lo = eng::Camera::main()->WorldToScreenPoint(corners[0]);
    const eng::Vector3 hi = eng::Camera::main()->WorldToScreenPoint(corners[2]);
    ASSERT_GT(hi.x - lo.x, 40.0f);
    int grey = 0, padlock = 0, outline = 0, all = 0;
    const auto near = [](const Uint8* p, int r, int g, int b) {
        return std::abs(p[0] - r) < 20 && std::abs(p[1] - g) < 20 && std::abs(p[2] - b) < 20;
    };
    for (int y = static_cast<int>(lo.y) + 2; y < static_cast<int>(hi.y) - 2; ++y) {
        for (int x = static_cast<int>(lo.x) + 2; x < static_cast<int>(hi.x) - 2; ++x) {
            const auto* p = static_cast<const Uint8*>(frame->pixels) + (719 - y) * frame->pitch + x * 4;
            grey += near(p, 0xA9, 0xB5, 0xC0) || near(p, 0x8C, 0x99, 0xA5) ? 1 : 0;
            padlock += near(p, 0xFF, 0xC1, 0x5E) ? 1 : 0;
            outline += near(p, 0x1E, 0x2A, 0x38) ? 1 : 0;
            ++all;
        }
    }
    SDL_FreeSurface(frame);
    EXPECT_GT(grey, all / 5) << "the grey hat";
    EXPECT_GT(padlock, all / 20) << "the padlock";
    EXPECT_GT(outline, all / 20) << "the dark outline";
    EXPECT_EQ(Problems(), 0);
}

// A catalogue hat with nothing to draw on the head: the menu still opens, logs the hat by
// name and shows it locked, so it cannot be put on.
class HatsMenuBrokenCatalogueTest : public HatsMenuGalleryTest {
  protected:
    HatsMenuBrokenCatalogueTest() : assets(BareTopHat()) {}
    static std::map<std::string, std::string> BareTopHat() {
        const auto shipped = eng::Resources::AssetRoot() / "Xml/hats.xml";
        std::string text = menustest::ReadFile(shipped);
        const std::string::size_type at = text.find("<Hat ID=\"TopHat\">");
        const std::string::size_type end = text.find("</Hat>", at);
        if (at != std::string::npos && end != std::string::npos)
            text.replace(at, end + 6 - at, "<Hat ID=\"TopHat\"></Hat>");
        return {{"Xml/hats.xml", text}};
    }
    menustest::OverlaidAssets assets;
};

TEST_F(HatsMenuBrokenCatalogueTest, AWonHatWithoutAPictureIsLoggedAndShownLocked) {
    Boot({"TopHat"});
    ASSERT_FALSE(Catalogue()->GetHatDef("TopHat").travelerHeadImage.has_value());
    HatsMenuBehaviour* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    HatsScrollElementBehaviour* top = Card(menu, IndexOf("TopHat"));
    EXPECT_TRUE(top->isLocked);
    EXPECT_FALSE(top->buttonComponent->enabled());
    EXPECT_EQ(top->imageHat->sprite, top->spriteHatLocked);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "'TopHat' has no picture"), 1);
    EXPECT_EQ(Problems(), 1);
}

}  // namespace
