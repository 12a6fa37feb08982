// The level selection played headless: its pages and numbering, the seeded save on screen,
// taps on levels (the loading screen), the home and back buttons, and bad lookups.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "MenusFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/RenderSystem.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/menus/MainMenu.h"
#include "game/shell/LoadingScreenManager.h"
#include "support/FrameInput.h"
#include "support/RunInUpdate.h"

namespace {

using game::LevelButtonBehaviour;
using game::LevelSelectionScrollElementBehaviour;
using game::LevelSelectionScrollListBehaviour;
using game::LevelSelectMenu;
using S = LevelButtonBehaviour::LevelButtonState;

// Counts the loading screen's showings and hidings.
class ShowCounter : public eng::Behaviour {
  public:
    // The tests expect shown to be 1 after a single load, so the counter has to be added while the
    // loading screen is inactive. An OnEnable run on adding it would be counted as a showing too.
    int shown = 0;
    int hidden = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
};

// The lookups below search the scene anew on every call and keep no pointer, so after a scene
// change they cannot hand back an object of the menu that is gone. The inherited constructors let
// the derived fixtures pass their own data files to MenusTest.
class LevelSelectMenuSceneTest : public menustest::MenusTest {
  protected:
    using MenusTest::MenusTest;

    // Opens the scene with a seeded save. The package goes in through the static
    // LevelSelectMenu::packageID, set by the callback given to Open. The lambda holds its own copy
    // of the name, so it does not depend on the caller's string staying alive.
    void OpenOn(const std::string& package, const std::vector<std::string>& reached,
                const std::string& current, const std::string& replay = "") {
        Open(
            "LevelSelectMenu", reached, current, [package] { LevelSelectMenu::packageID = package; }, replay);
    }
    static LevelSelectMenu* Menu() { return eng::GameObject::FindObjectOfType<LevelSelectMenu>(); }
    // Null when no menu is in the scene, which is why tests assert on List() before they use it.
    static LevelSelectionScrollListBehaviour* List() {
        return Menu() ? Menu()->levelSelectionScrollList.get() : nullptr;
    }
    // Takes an index from 0, while the objects are named from 1: Page(0) looks up "Page1". Gives
    // null when no such object is found.
    static LevelSelectionScrollElementBehaviour* Page(int i) {
        eng::GameObject* go = eng::GameObject::Find("Page" + std::to_string(i + 1));
        return go ? go->GetComponent<LevelSelectionScrollElementBehaviour>() : nullptr;
    }
    // The page must exist, as its pointer is used unchecked. A button index past the end throws
    // from at() instead of reading outside the vector.
    static LevelButtonBehaviour* Button(int page, int i) {
        return Page(page)->levelButtonsActive.at(i).get();
    }
    // Null when there is no loading screen manager. The counter sits on the manager's own object,
    // so it sees that object being switched on and off.
    ShowCounter* CountLoadingScreen() {
        game::LoadingScreenManager* loading = game::LoadingScreenManager::Instance();
        return loading ? loading->gameObject().AddComponent<ShowCounter>() : nullptr;
    }
    // The frame has been run by the time this returns: tests check what the action did with no
    // further RunFrame. Calling OnClick this way puts the tap inside a frame, where a real one
    // would arrive.
    void InFrame(std::function<void()> action) { testsupport::RunInNextFrame(runtime, std::move(action)); }
};

TEST_F(LevelSelectMenuSceneTest, OpensOnThePageOfTheCurrentLevelWithTheStatesOfTheSave) {
    OpenOn("Forest", {"SliceSandbox", "BlockGallery", "ForestTwo", "ForestFour", "ForestFive"}, "ForestFive");
    LevelSelectionScrollListBehaviour* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Menu()->currentPackageID, "Forest");
    // The member is static, so a package left in it would outlive this menu and decide the next
    // opening as well.
    EXPECT_FALSE(LevelSelectMenu::packageID) << "used once";
    EXPECT_EQ(list->objectsToSwipe.size(), 2u);
    // Forest fills two pages with four and three buttons. ForestFive is the fifth level, so it
    // comes first on the second page, which has index 1.
    EXPECT_EQ(list->GetIdObjectSelected(), 1) << "the page of ForestFive";
    // The scene holds four pages and Forest needs two, so a leftover page must not be found by its
    // name.
    EXPECT_FALSE(eng::GameObject::Find("Page3"));
    EXPECT_EQ(list->titleLabel->text, "Count the Parts");
    EXPECT_EQ(Page(0)->titleLabel->text, "Fractions are numbers");
    const struct {
        // Both indices count from 0 and restart with the page, while the number on the button runs
        // on through the package: page 1, button 0 shows "5" after the four buttons of page 0.
        int page, i;
        S state;
        const char* number;
    } expected[] = {{0, 0, S::Available, "1"},    {0, 1, S::Available, "2"},      {0, 2, S::Unlocked, "3"},
                    {0, 3, S::HatAvailable, "4"}, {1, 0, S::IsCurrentLevel, "5"}, {1, 1, S::Unlocked, "6"},
                    {1, 2, S::Unlocked, "7"}};
    for (const auto& e : expected) {
        LevelButtonBehaviour* b = Button(e.page, e.i);
        EXPECT_EQ(b->state, e.state) << e.number;
        EXPECT_EQ(b->levelNumberLabel->text, e.number);
        // Unlocked is the state of the levels missing from the save, here 3, 6 and 7, and it is
        // the one in this table whose buttons cannot be used. Reached, hat and current levels all
        // keep navEnabled on.
        EXPECT_EQ(b->navEnabled, e.state != S::Unlocked) << e.number;
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(LevelSelectMenuSceneTest, APackageWithoutTheCurrentLevelOpensOnItsFirstPageWithNoCurrentIcon) {
    OpenOn("Tundra", {"SliceSandbox", "BlockGallery"}, "BlockGallery");
    ASSERT_NE(List(), nullptr);
    // With no page holding the current level, the selection falls back to index 0.
    EXPECT_EQ(List()->GetIdObjectSelected(), 0);
    for (int page = 0; page < 2; ++page)
        for (const auto& b : Page(page)->levelButtonsActive) {
            // Both the state and the icon are checked, since a button could have the right state
            // and still show an icon left on in the scene.
            EXPECT_NE(b->state, S::IsCurrentLevel);
            EXPECT_FALSE(b->currentLevelIcon->activeSelf());
        }
    EXPECT_EQ(Button(1, 1)->state, S::HatUnlocked);
    // A button in this state shows its hat picture in place of its number, so one object is on and
    // the other off.
    EXPECT_TRUE(Button(1, 1)->hatUnlocked->activeSelf());
    EXPECT_FALSE(Button(1, 1)->levelNumberLabel->gameObject().activeSelf());
}

TEST_F(LevelSelectMenuSceneTest, AnUnknownPackageShowsTheCurrentLevelsPackage) {
    OpenOn("Atlantis", {"SliceSandbox", "BlockGallery"}, "BlockGallery");
    ASSERT_NE(List(), nullptr);
    // The save's current level, BlockGallery, belongs to Forest, so that package is shown instead
    // of an empty menu.
    EXPECT_EQ(Menu()->currentPackageID, "Forest");
    EXPECT_EQ(List()->objectsToSwipe.size(), 2u);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning,
                        "showing the current level's package 'Forest' instead of 'Atlantis'"),
              1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(LevelSelectMenuSceneTest, AConceptWithoutARecordIsLoggedAndItsButtonsStillPlay) {
    OpenOn("Valley", {"SliceSandbox", "ValleyOne"}, "SliceSandbox");
    ASSERT_NE(List(), nullptr);
    // One error for the concept, not one for each of its three buttons. The missing record costs
    // the page its title, but states and numbers are still filled in.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "ValleyWithoutRecord"), 1);
    EXPECT_EQ(Page(0)->titleLabel->text, "");
    ASSERT_EQ(Page(0)->levelButtonsActive.size(), 3u);
    EXPECT_EQ(Button(0, 0)->state, S::Available);
    EXPECT_EQ(Button(0, 2)->levelNumberLabel->text, "3");
}

// The recorded tap on level 2: the loading screen comes up, the level loads, it goes down.
TEST_F(LevelSelectMenuSceneTest, ATapOnAReachedLevelShowsTheLoadingScreenUntilTheLevelHasLoaded) {
    // The tap comes from a recorded input file, so it passes through input handling and hit
    // testing, which the tests calling OnClick directly leave out.
    OpenOn("Tundra", {"SliceSandbox", "PhysicsStack"}, "SliceSandbox", "tap_level.json");
    ShowCounter* loading = CountLoadingScreen();
    ASSERT_NE(loading, nullptr);
    runtime.RunFrames(20);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "PhysicsStack");
    // The counter is read after PhysicsStack has replaced the menu, so the loading screen's object
    // must survive the scene change. Were it destroyed with the menu, this pointer would dangle.
    EXPECT_EQ(loading->shown, 1);
    EXPECT_EQ(loading->hidden, 1);
    EXPECT_FALSE(game::LoadingScreenManager::Instance()->gameObject().activeSelf());
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(LevelSelectMenuSceneTest, ADoubleTapOnALevelShowsTheLoadingScreenOnce) {
    OpenOn("Tundra", {"SliceSandbox", "PhysicsStack"}, "SliceSandbox");
    ShowCounter* loading = CountLoadingScreen();
    // Both taps fall in the same frame, before the scene has changed, so the second meets a load
    // already under way. It is dropped with a debug line, and the loading screen is not shown
    // again.
    InFrame([] {
        Button(0, 1)->OnClick();
        Button(0, 1)->OnClick();
    });
    runtime.RunFrame();
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "PhysicsStack");
    EXPECT_EQ(loading->shown, 1);
    EXPECT_EQ(
        log.Count(eng::LogSeverity::Debug, "Level ID = PhysicsStack ignored: a scene is already loading"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, "Loaded scene PhysicsStack"), 1);
}

TEST_F(LevelSelectMenuSceneTest, ALevelThatCannotLoadTakesTheLoadingScreenDownAndTheMenuTakesTapsAgain) {
    // The save counts TundraThree as reached, so its button takes the tap and the failure comes
    // from the load itself. As the current level it also makes its page the selected one; on
    // another page the tap would only glide there.
    OpenOn("Tundra", {"SliceSandbox", "PhysicsStack", "TundraThree"}, "TundraThree");
    ShowCounter* loading = CountLoadingScreen();
    InFrame([] { Button(1, 0)->OnClick(); });  // TundraThree has no scene
    runtime.RunFrame();
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "LevelSelectMenu");
    EXPECT_EQ(loading->shown, 1);
    EXPECT_EQ(loading->hidden, 1);
    // The flag has to fall back after the failed load. If it stayed set, the menu would ignore
    // later taps as if a scene were still loading.
    EXPECT_FALSE(Menu()->loadStarted());
    EXPECT_TRUE(Menu()->buttonTapSoundFX.currentAudioClip) << "the tap was heard";
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "Level ID = TundraThree could not be loaded"), 1);
    InFrame([] { Button(1, 0)->OnClick(); });
    // The counts add up over the whole test, so 2 means one more showing and, below, one more
    // warning from the second tap.
    EXPECT_EQ(loading->shown, 2) << "the tap was taken";
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "Level ID = TundraThree could not be loaded"), 2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

TEST_F(LevelSelectMenuSceneTest, ATapOnAPageThatIsNotSelectedGlidesToItWithoutLoading) {
    OpenOn("Tundra", {"SliceSandbox", "PhysicsStack", "TundraThree"}, "PhysicsStack");
    ASSERT_EQ(List()->GetIdObjectSelected(), 0);
    // The next page half on view, as in the middle of a drag.
    List()->SetIdxObjectSelected(0);
    // Moves all pages left by the same 800 units while the selection stays at page 0, so the
    // second page can be tapped without being the selected one.
    for (const auto& element : List()->objectsToSwipe)
        element->transform().localPosition.x -= 800.0f;
    ShowCounter* loading = CountLoadingScreen();
    InFrame([] { Button(1, 0)->OnClick(); });
    // The tap moves the selection at once; the frames run after it let the glide come to rest,
    // which the Idle state confirms.
    EXPECT_EQ(List()->GetIdObjectSelected(), 1);
    runtime.RunFrames(20);
    EXPECT_EQ(List()->state, game::SwipeBehaviour::SwipeState::Idle);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "LevelSelectMenu");
    EXPECT_EQ(loading->shown, 0);
    EXPECT_TRUE(Button(1, 0)->isClickable) << "the selected page's buttons take taps again";
    EXPECT_FALSE(Button(0, 0)->isClickable);
    // The page marks follow: two in use, the second one the shown page's.
    const auto& marks = List()->pageMarks;
    // The marks are one for each of the scene's four pages, not of the package's two, so the spare
    // ones must be switched off.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_TRUE(marks[1]->color == List()->pageMarkSelectedColor);
    EXPECT_TRUE(marks[0]->color == List()->pageMarkColor);
    EXPECT_GT(marks[1]->transform().localScale.x, marks[0]->transform().localScale.x);
    EXPECT_FALSE(marks[2]->gameObject().activeSelf());
}

TEST_F(LevelSelectMenuSceneTest, HomeAndBackReturnToTheMainMenuOnTheBrowsedWorld) {
    OpenOn("Valley", {"SliceSandbox"}, "SliceSandbox");
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::KeyDown;
    e.key = eng::KeyCode::Escape;
    eng::InputSystem::Of(runtime).Queue(e);
    // The key is only queued above. The frames run here let the menu read it and the main menu
    // scene come up.
    runtime.RunFrames(2);
    ASSERT_EQ(eng::SceneManager::GetActiveScene()->name(), "MainMenu");
    auto* worlds = eng::GameObject::FindObjectOfType<game::MainMenu>();
    ASSERT_NE(worlds, nullptr);
    // Valley has index 2 in the world list, so the main menu opens on the world just browsed and
    // not on its first one.
    EXPECT_EQ(worlds->worldSelectionScrollList->GetIdObjectSelected(), 2);
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, "Loaded scene MainMenu"), 1);
}

// One world whose concepts hold 4, 7 and 3 levels.
std::map<std::string, std::string> OneWorldOfFourteen() {
    std::string xml = "<Packages><Package ID=\"Numbers\" title=\"PACKAGE_1_TITLE\">";
    // Runs on across the concepts, so the level IDs go from N1 to N14 without a restart: the
    // second concept begins at N5, the third at N12.
    int n = 0;
    const char* concepts[] = {"SplitGroups", "EqualShares", "SymbolicRepresentation"};
    const int counts[] = {4, 7, 3};
    for (int c = 0; c < 3; ++c) {
        xml += std::string("<Concept ID=\"") + concepts[c] + "\"><World ID=\"w" + std::to_string(c) + "\">";
        for (int i = 0; i < counts[c]; ++i)
            xml += "<Level ID=\"N" + std::to_string(++n) + "\" />";
        xml += "</World></Concept>";
    }
    return {{"Xml/packages.xml", xml + "</Package></Packages>"}};
}

class LevelSelectFourteenTest : public LevelSelectMenuSceneTest {
  protected:
    LevelSelectFourteenTest() : LevelSelectMenuSceneTest(OneWorldOfFourteen()) {}
};

TEST_F(LevelSelectFourteenTest, PagesNumberTheirButtonsOnThroughThePackageFiveToARow) {
    OpenOn("Numbers", {"N1"}, "N1");
    ASSERT_NE(List(), nullptr);
    const std::size_t sizes[] = {4, 7, 3};
    // The number on each page's first button is one more than the buttons before it: 1, then 1 + 4
    // = 5, then 5 + 7 = 12.
    const int first[] = {1, 5, 12};
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(Page(p)->levelButtonsActive.size(), sizes[p]);
        for (std::size_t i = 0; i < sizes[p]; ++i)
            EXPECT_EQ(Button(p, static_cast<int>(i))->levelNumberLabel->text,
                      std::to_string(first[p] + static_cast<int>(i)));
    }
    // The seventh button: second row, second column, at half scale.
    const LevelSelectionScrollElementBehaviour* page = Page(1);
    auto* seventh = Button(1, 6)->gameObject().GetComponent<eng::RectTransform>();
    // With five to a row, index 6 gives row 6 / 5 = 1 and column 6 % 5 = 1: one button width right
    // of the left edge and one height down. Down is negative, as y grows upwards.
    EXPECT_FLOAT_EQ(seventh->anchoredPosition.x,
                    static_cast<float>(page->anchorPositionLeft + page->widthBetweenButtons));
    EXPECT_FLOAT_EQ(seventh->anchoredPosition.y, -static_cast<float>(page->heightBetweenButtons));
    EXPECT_FLOAT_EQ(seventh->transform().localScale.x, 0.5f);
    EXPECT_EQ(&seventh->transform().parent()->gameObject(), &page->panelLevelButtons->gameObject());
}

// One world of five concepts for a scene of four pages.
std::map<std::string, std::string> FiveConcepts() {
    std::string xml = "<Packages><Package ID=\"Big\" title=\"PACKAGE_1_TITLE\">";
    // The five concepts share one ID and differ in their world and level. The test expects a count
    // of 5, so each Concept element must count for itself, with repeated IDs not merged.
    for (int c = 0; c < 5; ++c)
        xml += "<Concept ID=\"SplitGroups\"><World ID=\"w" + std::to_string(c) + "\"><Level ID=\"B" +
               std::to_string(c) + "\" /></World></Concept>";
    return {{"Xml/packages.xml", xml + "</Package></Packages>"}};
}

class LevelSelectFiveConceptsTest : public LevelSelectMenuSceneTest {
  protected:
    LevelSelectFiveConceptsTest() : LevelSelectMenuSceneTest(FiveConcepts()) {}
};

TEST_F(LevelSelectFiveConceptsTest, MoreConceptsThanPagesIsLoggedWithBothCounts) {
    OpenOn("Big", {"B0"}, "B0");
    ASSERT_NE(List(), nullptr);
    // The four pages are still filled; the fifth concept gets none, and the error is the sign of
    // it.
    EXPECT_EQ(List()->objectsToSwipe.size(), 4u);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error,
                        "LevelSelectMenu: package 'Big' has 5 concepts but the scene has only 4 pages"),
              1);
}

// Screen pixels of a level button of the first page in the first row, column `col`: the
// fraction of them close to `rgb`.
double Share(SDL_Surface* s, int col, Uint8 r, Uint8 g, Uint8 b) {
    // Buttons stand 140 pixels apart: columns 0 to 3 have their centres at x = 360, 500, 640 and
    // 780. The row lies 95 above the middle of the canvas, so counted from the top it is at 720 -
    // 455 = 265.
    const int cx = 640 + (-280 + 140 * col), cy = 720 - (360 + 95);  // rows from the top
    int near = 0, all = 0;
    for (int y = cy - 40; y < cy + 40; ++y)
        for (int x = cx - 40; x < cx + 40; ++x) {
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            // A pixel matches when each of its first three bytes is less than 24 away from the
            // wanted colour, which lets blended edges and small rounding differences pass.
            near += std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24 ? 1 : 0;
            ++all;
        }
    // The cast comes before the division; dividing the two ints would give 0 for every share below
    // 1.
    return static_cast<double>(near) / all;
}

TEST_F(LevelSelectFourteenTest, TheButtonsOnScreenFollowASeededSave) {
    OpenOn("Numbers", {"N1", "N2", "N3"}, "N3");
    eng::RenderSystem* render = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
    // The renderer is added after the scene has opened, so a frame must be drawn before there are
    // pixels to read.
    runtime.RunFrame();
    SDL_Surface* frame = render->ReadPixels();
    constexpr Uint8 AVAILABLE[] = {0x4F, 0xB3, 0xE8}, LOCK[] = {0xFF, 0xC1, 0x5E}, PAW[] = {0x8B, 0x4A, 0x2B};
    const auto share = [frame](int col, const Uint8* c) { return Share(frame, col, c[0], c[1], c[2]); };
    // Columns count from 0, so column 1 is level 2. The square sampled is 80 by 80, or 6400
    // pixels: 0.3 asks for more than 1920 of them, and 0.01 allows fewer than 64 stray matches.
    EXPECT_GT(share(1, AVAILABLE), 0.3) << "level 2: the reached background";
    EXPECT_LT(share(1, LOCK), 0.01);
    EXPECT_GT(share(2, PAW), 0.05) << "level 3: the current-level icon";
    EXPECT_LT(share(1, PAW), 0.01);
    EXPECT_GT(share(3, LOCK), 0.05) << "level 4: the lock";
    EXPECT_LT(share(3, AVAILABLE), 0.01);
    SDL_FreeSurface(frame);
}

class LevelSelectJapaneseTest : public LevelSelectMenuSceneTest {
  protected:
    // Runs before the test body opens the scene, so the menu's texts are looked up in Japanese
    // from the start. The override is not part of the fixture, so the destructor must replace it
    // or it would carry over to later tests.
    LevelSelectJapaneseTest() { eng::SystemLanguages::SetOverride("ja"); }
    ~LevelSelectJapaneseTest() override { eng::SystemLanguages::SetOverride(""); }
};

TEST_F(LevelSelectJapaneseTest, AJapanesePageTitleDrawsGlyphs) {
    OpenOn("Tundra", {"SliceSandbox"}, "SliceSandbox");
    eng::RenderSystem* render = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
    LevelSelectionScrollElementBehaviour* page = Page(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel->text, "グループに わけよう");
    // The title must also switch to a font that has Japanese glyphs; the right text in a font
    // without them would not be readable.
    EXPECT_EQ(page->titleLabel->font, "Mplus1-Bold");
    runtime.RunFrame();
    SDL_Surface* with = render->ReadPixels();
    // The second picture differs from the first by this text alone, so comparing the two finds the
    // glyphs without knowing their colour or the background.
    page->titleLabel->text.clear();
    runtime.RunFrame();
    SDL_Surface* without = render->ReadPixels();
    // The title's band (canvas y 245, 38 px tall): dark glyph strokes only with the text.
    int ink = 0, columns = 0;
    // The band is 680 pixels wide around the middle of the screen, x = 640, and 48 rows high
    // around y = 360 - 245 = 115, so rows 91 to 138.
    for (int x = 300; x < 980; ++x) {
        bool lit = false;
        for (int y = 360 - 245 - 24; y < 360 - 245 + 24; ++y) {
            const auto* a = static_cast<const Uint8*>(with->pixels) + y * with->pitch + x * 4;
            const auto* b = static_cast<const Uint8*>(without->pixels) + y * without->pitch + x * 4;
            // The three channel differences are summed, and a sum of 120 or less is passed over,
            // so faint edge pixels do not count as ink.
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 120) {
                ++ink;
                lit = true;
            }
        }
        // A column counts once however many of its pixels changed. The column count thus shows how
        // far the text spreads, and ink how much is drawn; with no glyphs the pictures would match
        // and both would stay 0.
        columns += lit ? 1 : 0;
    }
    SDL_FreeSurface(with);
    SDL_FreeSurface(without);
    EXPECT_GT(columns, 200);
    EXPECT_GT(ink, 1500);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

}  // namespace
