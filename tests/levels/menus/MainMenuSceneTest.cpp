// The main menu played headless on the test catalogue (worlds Tundra, Forest and Valley):
// where it opens, the glide after a package ends, taps on the worlds, the back button and
// the parents' area.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenusFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/render/RenderSystem.h"
#include "game/menus/MainMenu.h"
#include "support/FrameInput.h"
#include "support/RunInUpdate.h"

namespace {

using game::MainMenu;
using game::MainMenuNavigation;
using game::WorldSelectionScrollElementBehaviour;
using game::WorldSelectionScrollListBehaviour;
using State = game::SwipeBehaviour::SwipeState;

// Stands in for the parents' area: open until the test closes it.
class FakeParentMenu : public eng::Behaviour, public game::IParentMenuManager {
  public:
    // Only counts the call and keeps the callback, so the area stays open until the test runs
    // close itself, and a second press that got through would show as opened being 2.
    void OpenParentMenu(std::function<void()> onClose) override {
        ++opened;
        close = std::move(onClose);
    }
    int opened = 0;
    std::function<void()> close;
};

// The helpers look the scene up afresh on each call, because Open loads the scene twice and some
// tests load another one, and objects of a replaced scene must not be kept.
class MainMenuSceneTest : public menustest::MenusTest {
  protected:
    using MenusTest::MenusTest;
    // The quit request belongs to the application and not to a fixture, so without this reset the
    // request made by the back button test would still stand in a later test of the same process.
    ~MainMenuSceneTest() override { eng::Application::ResetQuit(); }

    static MainMenu* Menu() { return eng::GameObject::FindObjectOfType<MainMenu>(); }
    // Null when no menu is in the scene, so tests assert the result before using it.
    static WorldSelectionScrollListBehaviour* List() {
        MainMenu* menu = Menu();
        return menu ? menu->worldSelectionScrollList.get() : nullptr;
    }
    // Cards are named from 1 but indexed from 0: Card(1) looks for "World2", the Forest card.
    static WorldSelectionScrollElementBehaviour* Card(int i) {
        eng::GameObject* go = eng::GameObject::Find("World" + std::to_string(i + 1));
        return go ? go->GetComponent<WorldSelectionScrollElementBehaviour>() : nullptr;
    }
    // Asks whether the glow is active together with all its parents, so a glow under a hidden card
    // does not count. A missing card or glow also gives false.
    static bool Glows(int i) {
        eng::GameObject* glow = Card(i) ? testsupport::Child(Card(i)->gameObject(), "Glow") : nullptr;
        return glow && glow->activeInHierarchy();
    }
    void PressBack() { testsupport::PressKey(runtime, eng::KeyCode::Escape); }
    // Runs `action` from inside the next frame, as a button does.
    void InFrame(std::function<void()> action) { testsupport::RunInNextFrame(runtime, std::move(action)); }
};

TEST_F(MainMenuSceneTest, OpensOnTheCurrentWorldWhichAloneGlowsAndHidesTheSpareCards) {
    Open("MainMenu", {"SliceSandbox", "BlockGallery"}, "BlockGallery");
    WorldSelectionScrollListBehaviour* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectsToSwipe.size(), 3u);
    EXPECT_EQ(list->GetIdObjectSelected(), 1);
    // The three worlds take World1 to World3, so indices 3 to 7 check that World4 to World8 cannot
    // be found.
    for (int i = 3; i < 8; ++i)
        EXPECT_FALSE(eng::GameObject::Find("World" + std::to_string(i + 1))) << i;
    EXPECT_FALSE(Glows(0));
    EXPECT_TRUE(Glows(1));
    EXPECT_FALSE(Glows(2));
    EXPECT_EQ(Card(1)->titleLabel->text, "Count the Parts");
    // Open clears the log just before it loads the scene again, so these counts leave out what the
    // first boot logged.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(MainMenuSceneTest, TheSelectedWorldGlowsOnScreen) {
    Open("MainMenu", {"SliceSandbox"}, "SliceSandbox");
    eng::RenderSystem* render = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
    runtime.RunFrame();
    SDL_Surface* lit = render->ReadPixels();
    // The second picture differs from the first by this glow alone, so the warm pixels that vanish
    // must have come from it.
    testsupport::Child(Card(0)->gameObject(), "Glow")->SetActive(false);
    runtime.RunFrame();
    SDL_Surface* plain = render->ReadPixels();
    // Warm pixels (red high, blue low) in a band around the selected card, there only with the glow.
    int warm = 0, warmPlain = 0;
    const auto isWarm = [](SDL_Surface* s, int x, int y) {
        // Rows are pitch bytes apart, which can be more than width times four, and a pixel takes
        // four bytes with red at 0 and blue at 2. Pixel (400, 100) thus starts at byte 100 * pitch
        // + 1600.
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return p[0] > 200 && p[2] < 190;
    };
    // The band is 480 by 540 pixels, 259200 in all, centred on x = 640. The 5000 warm pixels
    // wanted below are about 2 % of it.
    for (int y = 100; y < 640; ++y) {
        for (int x = 400; x < 880; ++x) {
            warm += isWarm(lit, x, y) ? 1 : 0;
            warmPlain += isWarm(plain, x, y) ? 1 : 0;
        }
    }
    // The test owns both surfaces and frees them once the counting has read their pixels.
    SDL_FreeSurface(lit);
    SDL_FreeSurface(plain);
    EXPECT_GT(warm, 5000);
    EXPECT_EQ(warmPlain, 0);
}

TEST_F(MainMenuSceneTest, AfterAPackageEndsItOpensOnTheOldWorldThenGlidesForASecondToTheNew) {
    // The navigation made the new world's first level current before coming here.
    Open("MainMenu", {"SliceSandbox", "PhysicsStack", "TundraThree", "TundraFour", "BlockGallery"},
         "BlockGallery", [] {
             // Set in the callback because Open clears the navigation after its first boot; values
             // set before calling Open would be lost.
             MainMenuNavigation::packageIDToNavigateFrom = "Tundra";
             MainMenuNavigation::packageIDToNavigateTo = "Forest";
         });
    WorldSelectionScrollListBehaviour* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(MainMenuNavigation::packageIDToNavigateFrom) << "used once";
    EXPECT_FALSE(MainMenuNavigation::packageIDToNavigateTo);
    // The menu starts on Tundra, index 0, although the current level is already in Forest, so that
    // there is a glide to show.
    EXPECT_EQ(list->GetIdObjectSelected(), 0);
    EXPECT_FALSE(Glows(0)) << "the old world no longer holds the current level";
    // Open has already run one frame of this menu, so these 14 make 15 frames, or 0.25 s at 60
    // frames a second.
    runtime.RunFrames(14);  // 0.25 s on the menu: still waiting
    EXPECT_EQ(list->state, State::Idle);
    runtime.RunFrames(2);
    EXPECT_EQ(list->state, State::Decelerating);
    // The selection moves to the new world when the glide starts, not when it arrives, so the glow
    // has to check the state as well.
    EXPECT_EQ(list->GetIdObjectSelected(), 1);
    EXPECT_FALSE(Glows(1)) << "no glow while gliding";
    // The glide began in one of the last two frames, so this stops at most 57 frames into it,
    // short of the 60 that make a second. The 8 frames after that carry it past the end.
    runtime.RunFrames(55);
    EXPECT_EQ(list->state, State::Decelerating) << "a glide of one second";
    runtime.RunFrames(8);
    EXPECT_EQ(list->state, State::Idle);
    EXPECT_TRUE(Glows(1));
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

TEST_F(MainMenuSceneTest, BackFromTheLevelSelectionOpensOnTheBrowsedWorldWithoutAGlide) {
    Open("MainMenu", {"SliceSandbox"}, "SliceSandbox",
         [] { MainMenuNavigation::packageIDToNavigateFrom = "Valley"; });
    WorldSelectionScrollListBehaviour* list = List();
    ASSERT_NE(list, nullptr);
    // With only the world to come from set, the menu opens on it, Valley at index 2, and has
    // nowhere to glide to.
    EXPECT_EQ(list->GetIdObjectSelected(), 2);
    // 90 frames are 1.5 s, longer than the wait of about 0.25 s and the one second glide together,
    // so a glide started by mistake would have changed the selection by now.
    runtime.RunFrames(90);
    EXPECT_EQ(list->GetIdObjectSelected(), 2);
    EXPECT_EQ(list->state, State::Idle);
    // A glow needs a card that is both selected and holds the current level: Valley is only
    // selected, Tundra only holds the level.
    EXPECT_FALSE(Glows(2));
    EXPECT_FALSE(Glows(0));
}

// The recorded taps: the Forest card beside the selected one glides into the middle and does
// not open; the same card, now selected, opens its level selection.
TEST_F(MainMenuSceneTest, ATapGlidesToAnotherWorldAndATapOnTheSelectedOneOpensIt) {
    Open("MainMenu", {"SliceSandbox"}, "SliceSandbox", nullptr, "tap_worlds.json");
    WorldSelectionScrollListBehaviour* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(Menu()->buttonTapSoundFX.currentAudioClip);
    // Long enough for the first tap and its whole glide, but ending before the second tap opens
    // the level selection.
    runtime.RunFrames(30);
    EXPECT_TRUE(Menu()->buttonTapSoundFX.currentAudioClip) << "the tap was heard";
    EXPECT_EQ(list->GetIdObjectSelected(), 1);
    EXPECT_EQ(list->state, State::Idle);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "MainMenu");
    runtime.RunFrames(25);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "LevelSelectMenu");
    auto* levels = eng::GameObject::FindObjectOfType<game::LevelSelectMenu>();
    ASSERT_NE(levels, nullptr);
    // The tapped card decides the package: the current level is still in Tundra.
    EXPECT_EQ(levels->currentPackageID, "Forest");
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(MainMenuSceneTest, ADoubleTapOnTheSelectedWorldLoadsTheLevelSelectionOnce) {
    Open("MainMenu", {"SliceSandbox"}, "SliceSandbox");
    // Both clicks come in one frame, before the load asked for by the first has replaced the menu,
    // so the second still reaches a live card and the menu itself has to drop it.
    InFrame([] {
        Card(0)->OnClick();
        Card(0)->OnClick();
    });
    runtime.RunFrame();
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "LevelSelectMenu");
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, "Loaded scene LevelSelectMenu"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, "ignored: the level selection is already loading"), 1);
}

TEST_F(MainMenuSceneTest, BackQuitsExceptWhileTheParentsAreaIsOpen) {
    Open("MainMenu", {"SliceSandbox"}, "SliceSandbox");
    MainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    // No parents' area in the scene: the button does nothing.
    menu->OnClickParentsButton();
    // The flag must stay down here: with no area to call back, nothing would lower it again and
    // the back button would stay blocked.
    EXPECT_FALSE(menu->parentMenuOpened);
    EXPECT_TRUE(List()->enabled());

    // Added after the menu has opened, so the next press must find an area that was not there at
    // the start.
    auto* parents = eng::GameObject::Create("ParentMenu")->AddComponent<FakeParentMenu>();
    menu->OnClickParentsButton();
    menu->OnClickParentsButton();
    EXPECT_EQ(parents->opened, 1) << "already open";
    EXPECT_TRUE(menu->parentMenuOpened);
    EXPECT_FALSE(List()->enabled()) << "the worlds cannot be swiped behind it";
    PressBack();
    EXPECT_FALSE(eng::Application::isQuitRequested());

    // Runs the callback the menu handed over, as the area does on closing; it lowers the flag and
    // enables the list again, after which the same key quits.
    parents->close();
    EXPECT_FALSE(menu->parentMenuOpened);
    EXPECT_TRUE(List()->enabled());
    PressBack();
    EXPECT_TRUE(eng::Application::isQuitRequested());
}

TEST_F(MainMenuSceneTest, TheEditionDecidesWhichOfTheParentsTeachersAndSequelButtonsShow) {
    // This build's edition has external links and is not the school one.
    Open("MainMenu", {"SliceSandbox"}, "SliceSandbox");
    EXPECT_TRUE(eng::GameObject::Find("ParentsButton"));
    EXPECT_FALSE(eng::GameObject::Find("TeachersButton"));
    EXPECT_FALSE(eng::GameObject::Find("GetSequelButton")) << "no store page to open on this device";
    // The device must be set before the scene loads, because the menu chooses its buttons as it
    // opens. It is put back before the check, and the button already shown stays.
    eng::DevicePlatforms::SetOverride(eng::DevicePlatform::IPhone);
    eng::SceneManager::LoadScene("MainMenu");
    runtime.RunFrame();
    eng::DevicePlatforms::SetOverride(std::nullopt);
    EXPECT_TRUE(eng::GameObject::Find("GetSequelButton"));
}

// A catalogue of nine worlds for a scene of eight cards.
std::map<std::string, std::string> NineWorlds() {
    // Each package gets one concept, one world and one level of its own, from W1 with L1 to W9
    // with L9. Only packages.xml is replaced, so the other assets stay the build's own.
    std::string xml = "<Packages>";
    for (int i = 1; i <= 9; ++i) {
        const std::string n = std::to_string(i);
        xml += "<Package ID=\"W" + n +
               "\" title=\"PACKAGE_1_TITLE\"><Concept ID=\"SplitGroups\"><World ID=\"w" + n +
               "\"><Level ID=\"L" + n + "\" /></World></Concept></Package>";
    }
    return {{"Xml/packages.xml", xml + "</Packages>"}};
}

class MainMenuNineWorldsTest : public MainMenuSceneTest {
  protected:
    // Hands the catalogue up through the inherited constructor, so it is in place of the test
    // catalogue before any scene opens.
    MainMenuNineWorldsTest() : MainMenuSceneTest(NineWorlds()) {}
};

TEST_F(MainMenuNineWorldsTest, MoreWorldsThanCardsIsLoggedWithBothCounts) {
    Open("MainMenu", {"L1"}, "L1");
    ASSERT_NE(List(), nullptr);
    // Eight cards are filled and the ninth world goes without one; the menu reports this once and
    // still works.
    EXPECT_EQ(List()->objectsToSwipe.size(), 8u);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error,
                        "MainMenu: the catalogue has 9 packages but the scene has only 8 world cards"),
              1);
}

}  // namespace
