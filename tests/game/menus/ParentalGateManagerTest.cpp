// The parental gate and the parents' area, played headless from their shipped scenes with the
// device's date set to 2025 and a recorder in place of the system's browser: which years pass,
// what the keys do while confirming or resting, the order the back button closes things in,
// and that no page opens without an accepted year.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/menus/GetSequelBtnBhvr.h"
#include "game/menus/Links.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ParentMenuManager.h"
#include "game/menus/ParentalGateManager.h"
#include "support/FrameInput.h"
#include "support/LevelTest.h"
#include "support/UrlRecorder.h"

namespace {

using game::Link;
using game::ParentalGateManager;
using game::ParentMenuManager;

// The panel's page buttons and the entry of Links each opens.
struct PageButton {
    // Relative to the panel's root object, as InPanel expects it.
    const char* path;
    Link link;
};
const PageButton kPageButtons[] = {
    {"Panel/Pages/RatingButton", Link::RATE_MY_APP_URL},
    {"Panel/Pages/NewsletterButton", Link::NEWSLETTER_URL},
    {"Panel/Pages/LikeButton", Link::FACEBOOK_PAGE_URL},
    {"Panel/Pages/FeedbackButton", Link::FEEDBACK_URL},
    {"Panel/Pages/LogoButton", Link::COMPANY_URL},
    {"Panel/Pages/TwitterButton", Link::TWITTER_PAGE_URL},
    {"Panel/Pages/PrivacyPolicyButton", Link::PRIVACY_POLICY_URL},
    {"Panel/Pages/CreditsButton", Link::CREDITS_PAGE_URL},
    {"Panel/Pages/TeacherGuideButton", Link::TEACHERS_URL},
};

// Each link gets an address built from its own name, so the recorded list tells which page was
// opened and not merely that one was.
std::string TestUrl(Link link) {
    return std::string("https://pages.test/") + game::Links::NameOf(link);
}

// A caller of the gate: counts what the gate ran for it.
class GateCaller : public eng::Behaviour {
  public:
    int accepted = 0;
    int closed = 0;
    // Passes itself as the owner, since both callbacks write to its counters and must not run once
    // it has been destroyed. The result is the gate's own answer: false when it was already busy.
    bool Open() {
        return ParentalGateManager::Instance()->Open(
            this, [this](game::GatePass) { ++accepted; }, [this] { ++closed; });
    }
};

// The gate, the panel, the links, the date and the URL opener all keep state outside the fixture,
// so the constructor puts each in a known condition and the destructor undoes it. A new test that
// changes other shared state must restore it too.
class ParentalGateTest : public testsupport::LevelTest {
  protected:
    ParentalGateTest() {
        eng::Log::SetEcho(false);
        ParentalGateManager::ResetForTests();
        ParentMenuManager::ResetForTests();
        // Fixes the year that ages are counted from; with the device's real date, the years typed
        // in these tests would change sides as time passes.
        eng::LocalDateTime year2025;
        year2025.year = 2025;
        year2025.month = 6;
        year2025.day = 15;
        eng::LocalDateTime::SetOverride(year2025);
        for (int i = 0; i < static_cast<int>(Link::COUNT); ++i)
            game::Links::SetForTests(static_cast<Link>(i), TestUrl(static_cast<Link>(i)));
        // The recorder writes into the opened member, so the destructor must put the previous
        // opener back before that vector is destroyed.
        previousOpener = eng::Application::SetUrlOpener(std::make_unique<testsupport::UrlRecorder>(opened));
    }
    ~ParentalGateTest() override {
        eng::Application::SetUrlOpener(std::move(previousOpener));
        eng::LocalDateTime::SetOverride(std::nullopt);
        game::Links::ResetForTests();
        // One test stops the clock; the scale is shared, so it would carry over into the next
        // test.
        eng::Time::SetTimeScale(1.0f);
        ParentalGateManager::ResetForTests();
        ParentMenuManager::ResetForTests();
        eng::Log::SetEcho(true);
    }

    // The gate and the panel as the boot loads them, with a camera for the canvases.
    void Load() {
        // Called by each test and not by the constructor, so that a test can change links or other
        // settings before the scenes load.
        ASSERT_TRUE(eng::Engine::InstallSystems(runtime, ""));
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        // Tap and the pixel test turn UI corners into screen points through the main camera, so
        // one has to exist.
        cam->AddComponent<eng::Camera>();
        eng::SceneManager::LoadScene("ParentalGate", eng::LoadSceneMode::Additive);
        eng::SceneManager::LoadScene("ParentMenu", eng::LoadSceneMode::Additive);
        runtime.RunFrames(2);
        gate = ParentalGateManager::TryInstance();
        panel = ParentMenuManager::TryInstance();
        ASSERT_NE(gate, nullptr);
        ASSERT_NE(panel, nullptr);
        caller = eng::GameObject::Create("Caller")->AddComponent<GateCaller>();
    }

    eng::GameObject& InGate(const std::string& path) { return Child(gate->gameObject(), path); }
    eng::GameObject& InPanel(const std::string& path) { return Child(panel->gameObject(), path); }
    // Throws with the path and the root's name instead of returning null, so a renamed scene
    // object fails the test with a readable message and not a crash.
    static eng::GameObject& Child(eng::GameObject& root, const std::string& path) {
        eng::GameObject* go = testsupport::Child(root, path);
        if (!go) throw std::runtime_error("no " + path + " under " + root.name);
        return *go;
    }

    // A finger down and up on an element's centre.
    void Tap(eng::GameObject& element) {
        // The layout is brought up to date first, so the corners are the current ones. Corners 0
        // and 2 are opposite, which makes their average the centre. The press then goes through
        // the input system, so a hidden or covered element is not reached, unlike with a direct
        // Click.
        eng::UISystem::UpdateLayout();
        eng::Vector3 c[4];
        element.GetComponent<eng::RectTransform>()->GetWorldCorners(c);
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
        eng::InputEvent down;
        down.type = eng::InputEvent::Type::PointerDown;
        down.position = {s.x, s.y};
        eng::InputSystem::Current().Queue(down);
        runtime.RunFrame();
        eng::InputEvent up = down;
        up.type = eng::InputEvent::Type::PointerUp;
        eng::InputSystem::Current().Queue(up);
        runtime.RunFrame();
    }
    // Each digit is a real tap on its key and takes two frames, so a four-digit year uses eight.
    void Type(const std::string& digits) {
        for (char d : digits)
            Tap(InGate(std::string("Popup/Keys/Key") + d));
    }
    void Back() { testsupport::PressKey(runtime, eng::KeyCode::Escape); }
    // Assumes 60 frames a second and rounds to the nearest frame: 1.1 seconds is 66 frames and 0.3
    // is 18.
    void Seconds(double s) { runtime.RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
    std::string Field() const { return gate->dateFieldText->text; }
    eng::Color FieldColor() const { return gate->dateFieldBackground->color; }

    eng::LogCapture log;
    std::vector<std::string> opened;
    std::unique_ptr<eng::IUrlOpener> previousOpener;
    ParentalGateManager* gate = nullptr;
    ParentMenuManager* panel = nullptr;
    GateCaller* caller = nullptr;
};

TEST_F(ParentalGateTest, OnlyYearsThatMakeThirteenToOneHundredThirtyPass) {
    Load();
    struct Case {
        const char* year;
        bool passes;
    };
    // Alternating, so that no three refusals come in a row.
    const Case cases[] = {{"2012", true},  {"2013", false}, {"1895", true}, {"1894", false}, {"1990", true},
                          {"2025", false}, {"0000", false}, {"1960", true}, {"9999", false}};
    // Counted from 2025, 2012 makes 13 and 1895 makes 130, the two ends that pass, while 2013
    // makes 12 and 1894 makes 131. The year 9999 lies in the future and gives a negative age,
    // which must be refused as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const int before = caller->accepted;
        ASSERT_TRUE(caller->Open());
        Type(c.year);
        EXPECT_EQ(Field(), c.year);
        EXPECT_EQ(FieldColor(), c.passes ? gate->colorAgeOK : gate->colorAgeFail);
        // Just longer than the second for which an accepted year is shown before the action runs.
        Seconds(1.1);
        EXPECT_EQ(caller->accepted, before + (c.passes ? 1 : 0));
        EXPECT_EQ(gate->IsBusy(), !c.passes) << "an accepted year closes the gate after its second";
        // A refused year leaves the gate open, and the next round's Open would then return false.
        if (gate->IsBusy()) gate->Close();
    }
    EXPECT_TRUE(opened.empty()) << "the caller opened no page";
}

TEST_F(ParentalGateTest, ADigitAfterARefusalStartsAFreshEntryAndTheKeysRestWhileConfirming) {
    Load();
    caller->Open();
    Type("2013");
    EXPECT_TRUE(gate->didEnterBadAge());
    // The refused digits are dropped by the next key: the field reads 1 and not 20131, and its
    // colour goes back to normal. The three digits typed afterwards complete 1980.
    Type("1");
    EXPECT_EQ(Field(), "1");
    EXPECT_EQ(FieldColor(), gate->colorAgeNormal);
    Type("980");
    EXPECT_EQ(FieldColor(), gate->colorAgeOK);
    // A digit typed while confirming neither spoils the accepted year nor refuses it.
    Type("5");
    EXPECT_EQ(Field(), "1980");
    EXPECT_EQ(FieldColor(), gate->colorAgeOK);
    Seconds(1.1);
    EXPECT_EQ(caller->accepted, 1);
    // The close action runs after an accepted year too, so a caller can do its tidying there
    // whichever way the gate ends.
    EXPECT_EQ(caller->closed, 1);
}

TEST_F(ParentalGateTest, ClosingWhileConfirmingCancelsTheActionButRunsTheCloseAction) {
    Load();
    caller->Open();
    Type("1980");
    Tap(InGate("Popup/CloseButton"));
    EXPECT_FALSE(gate->IsBusy());
    // Twice the confirming time, so an action that was only delayed and not cancelled would show
    // up.
    Seconds(2);
    EXPECT_EQ(caller->accepted, 0);
    EXPECT_EQ(caller->closed, 1);
    // Back does the same.
    caller->Open();
    Type("1980");
    Back();
    Seconds(2);
    EXPECT_EQ(caller->accepted, 0);
    EXPECT_EQ(caller->closed, 2);
}

TEST_F(ParentalGateTest, WorksInRealTimeWhileTheGameIsPaused) {
    Load();
    // Stops game time, so the shake and the confirming second can only advance if the gate counts
    // real time.
    eng::Time::SetTimeScale(0.0f);
    caller->Open();
    auto* popup = gate->popup->GetComponent<eng::RectTransform>();
    // Taken before the refusal, as the pop-up's position is later compared with it exactly.
    const eng::Vector2 home = popup->anchoredPosition;
    Type("2020");
    runtime.RunFrames(5);
    EXPECT_NE(popup->anchoredPosition.x, home.x) << "the refused year shakes the pop-up";
    EXPECT_LE(std::abs(popup->anchoredPosition.x - home.x), ParentalGateManager::SHAKE_DISTANCE);
    // Eighteen more frames must be enough for the shake to end, and the position must be exactly
    // the starting one, or repeated refusals could make the pop-up drift.
    Seconds(0.3);
    EXPECT_EQ(popup->anchoredPosition.x, home.x) << "and it comes back home";
    Type("1980");
    Seconds(1.1);
    EXPECT_EQ(caller->accepted, 1);
}

TEST_F(ParentalGateTest, OpeningWhileOpenKeepsTheFirstCallersActions) {
    Load();
    auto* second = eng::GameObject::Create("Second")->AddComponent<GateCaller>();
    ASSERT_TRUE(caller->Open());
    EXPECT_FALSE(second->Open()) << "a busy gate says it did not open";
    Type("1980");
    Seconds(1.1);
    EXPECT_EQ(caller->accepted, 1);
    // The sum covers both callbacks: the caller that was turned away must not even hear of the
    // close.
    EXPECT_EQ(second->accepted + second->closed, 0);
}

TEST_F(ParentalGateTest, WhenTheCallerIsGoneNeitherActionRuns) {
    Load();
    int runs = 0;
    auto* owner = eng::GameObject::Create("Owner")->AddComponent<GateCaller>();
    // The callbacks touch only the test's own counter, so the test can tell if one runs after the
    // owner is gone.
    gate->Open(
        owner, [&](game::GatePass) { ++runs; }, [&] { ++runs; });
    Type("1980");
    // Destroyed after the year is accepted but before its second is over. The gate must notice
    // this when the time comes, skip both actions and still close.
    eng::Object::Destroy(&owner->gameObject());
    Seconds(1.1);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(gate->IsBusy());
}

TEST_F(ParentalGateTest, ThreeRefusalsInARowRestTheKeysForThirtySecondsEvenAcrossClosing) {
    Load();
    caller->Open();
    Type("2020");
    Type("2021");
    EXPECT_FALSE(gate->resting());
    Type("2022");
    EXPECT_TRUE(gate->resting());
    EXPECT_EQ(Field(), "0:30");
    Type("1980");
    // Only the start is compared because the countdown goes on during the eight frames of typing.
    EXPECT_EQ(Field().substr(0, 2), "0:") << "no digit is taken while resting";
    gate->Close();
    caller->Open();
    EXPECT_TRUE(gate->resting()) << "reopening does not end the rest";
    EXPECT_EQ(FieldColor(), gate->colorAgeFail);
    Seconds(10);
    // The typing has also used a little time, so slightly less than 20 seconds remain; the display
    // must not cut that down to 0:19.
    EXPECT_EQ(Field(), "0:20");
    // Together with the 10 seconds above this just passes 30, counted from the third refusal and
    // not from the reopening.
    Seconds(20.1);
    EXPECT_FALSE(gate->resting());
    EXPECT_EQ(Field(), "");
    EXPECT_EQ(FieldColor(), gate->colorAgeNormal);
    Type("1980");
    Seconds(1.1);
    EXPECT_EQ(caller->accepted, 1);
}

TEST_F(ParentalGateTest, TheTestersYearOpensEveryLevelAndNoPage) {
    const std::string cheat = ParentalGateManager::UnlockAllLevelsCheat();
    // The year exists only in some builds, so the test is skipped, not failed, where there is
    // none.
    if (cheat.empty()) GTEST_SKIP() << "this build has no testers' year";
    Load();
    Tap(InPanel("Panel/Pages/LogoButton"));  // the panel is hidden, the button is not reached
    panel->Open([] {});
    runtime.RunFrame();
    Tap(InPanel("Panel/Pages/LogoButton"));
    ASSERT_TRUE(gate->IsBusy());
    Type(cheat);
    Seconds(1.1);
    EXPECT_TRUE(ParentalGateManager::UnlockedAllLevelsCheat);
    // The gate was opened by a page button, so an empty list shows that this year does not run the
    // button's own action.
    EXPECT_TRUE(opened.empty());
}

TEST_F(ParentalGateTest, BackClosesTheGateFirstThenThePanel) {
    Load();
    int panelClosed = 0;
    panel->Open([&] { ++panelClosed; });
    runtime.RunFrame();
    Tap(InPanel("Panel/Pages/CreditsButton"));
    ASSERT_TRUE(gate->IsBusy());
    // The gate was opened from the panel, so closing the panel now would leave the gate up without
    // the screen it belongs to.
    Tap(InPanel("Panel/CloseButton"));
    EXPECT_TRUE(panel->IsOpen()) << "the panel's close button waits for the gate";
    Back();
    EXPECT_FALSE(gate->IsBusy());
    EXPECT_TRUE(panel->IsOpen());
    // The panel learns that the gate has closed and clears its flag; the second Back below needs
    // that to close the panel.
    EXPECT_FALSE(panel->isParentalGateOpen);
    Back();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(panelClosed, 1);
}

// Over the main menu, whose back button quits: the press that closes the panel does not quit
// too, whichever of them updates first; the next one does.
TEST_F(ParentalGateTest, TheBackPressThatClosesThePanelDoesNotQuit) {
    Load();
    // The quit request belongs to the application and outlives a test, so it is cleared both here
    // and at the end.
    eng::Application::ResetQuit();
    auto* menu = eng::GameObject::Create("MainMenu")->AddComponent<game::MainMenu>();
    menu->parentMenuOpened = true;
    // The close callback clears the flag during the very frame of the key press. If the panel
    // updates before the menu, the menu sees the flag already cleared and the key still pressed,
    // and it must not quit on that.
    panel->Open([menu] { menu->parentMenuOpened = false; });
    runtime.RunFrame();
    Back();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(eng::Application::isQuitRequested());
    Back();
    EXPECT_TRUE(eng::Application::isQuitRequested());
    eng::Application::ResetQuit();
}

// Every button of the gate and the panel tapped, refused years typed: nothing opens. Then
// each page button with an accepted year: exactly its page, once, a second later.
TEST_F(ParentalGateTest, NoPageOpensWithoutAnAcceptedYear) {
    Load();
    panel->Open([] {});
    runtime.RunFrame();
    std::vector<eng::Button*> buttons;
    for (eng::Button* b : eng::GameObject::FindObjectsOfType<eng::Button>(true)) {
        // The close buttons are left out because tapping one would shut the panel or the gate in
        // the middle of the loop.
        if (b->gameObject().name != "CloseButton") buttons.push_back(b);
    }
    ASSERT_GE(buttons.size(), 19u) << "nine pages and ten keys";
    int refusal = 0;
    for (eng::Button* b : buttons) {
        // Checked at the moment of the tap, because the search also returns buttons on hidden
        // objects.
        if (!b->gameObject().activeInHierarchy()) continue;
        Tap(b->gameObject());
        if (gate->IsBusy()) {
            // Alternates between too old and too young, beginning with 1700, which makes 325, and
            // then 2020, which makes 5.
            Type(refusal++ % 2 ? "2020" : "1700");
            Seconds(1.1);
            // Closed again so that the next button is tapped with nothing in front of it.
            gate->Close();
            // The keys would rest after the third; this test is about what opens.
            ParentalGateManager::ForgetRefusalsForTests();
        }
    }
    EXPECT_TRUE(opened.empty());
    for (const PageButton& page : kPageButtons) {
        SCOPED_TRACE(page.path);
        opened.clear();
        Tap(InPanel(page.path));
        ASSERT_TRUE(gate->IsBusy());
        // A second press while the gate is open does nothing (on screen the gate's backdrop
        // covers the panel; the button is pressed straight).
        InPanel(page.path).GetComponent<eng::Button>()->Click();
        Type("1980");
        // This wait and the next one bracket the confirming second: nothing at 0.9, the page by
        // 1.1.
        Seconds(0.9);
        EXPECT_TRUE(opened.empty()) << "not before the second has passed";
        Seconds(0.2);
        EXPECT_EQ(opened, std::vector<std::string>{TestUrl(page.link)});
        // Leaves time for a second opening, in case the extra press had been kept and carried out
        // later.
        Seconds(2);
        EXPECT_EQ(opened.size(), 1u);
    }
}

TEST_F(ParentalGateTest, AButtonWhosePageThisBuildLacksIsHidden) {
    // Must come after the constructor, which gives every link an address, and before Load and
    // Open, which decide what the panel shows.
    game::Links::SetForTests(Link::TWITTER_PAGE_URL, "");
    Load();
    panel->Open([] {});
    EXPECT_FALSE(InPanel("Panel/Pages/TwitterButton").activeSelf());
    // The control: only the button without a page is hidden, not the whole group.
    EXPECT_TRUE(InPanel("Panel/Pages/LikeButton").activeSelf());
}

// The follow-up game's button: on an iPhone, through the gate to the store page with the
// main menu's tag; on a platform it is not for, it opens no gate.
TEST_F(ParentalGateTest, TheSequelButtonGoesThroughTheGateToTheStorePage) {
    Load();
    auto* sequel = eng::GameObject::Create("GetSequelButton")->AddComponent<game::GetSequelBtnBhvr>();
    eng::DevicePlatforms::SetOverride(eng::DevicePlatform::Other);
    sequel->OnClicked();
    EXPECT_FALSE(gate->IsBusy());
    eng::DevicePlatforms::SetOverride(eng::DevicePlatform::IPhone);
    sequel->OnClicked();
    ASSERT_TRUE(gate->IsBusy());
    // Makes 10, so it is refused and the gate stays open; 1975 is then typed into the same gate
    // and makes 50.
    Type("2015");
    Seconds(1.1);
    EXPECT_TRUE(opened.empty());
    Type("1975");
    Seconds(1.1);
    // The platform override is not undone by the fixture's destructor, so it is removed here.
    eng::DevicePlatforms::SetOverride(std::nullopt);
    EXPECT_EQ(opened, std::vector<std::string>{TestUrl(Link::XPROMO_PM2_MAIN_MENU_APP_STORE_URL)});
    EXPECT_FALSE(gate->IsBusy());
}

// The year field on screen: white while typing, green once accepted, red when refused.
TEST_F(ParentalGateTest, TheYearFieldShowsAcceptedAndRefusedInItsColours) {
    constexpr int W = 1280, H = 720;
    Load();
    eng::RenderSystem& renderer = runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
    // Gives the colour at one point of the year field as drawn. The layout is updated to find the
    // point, then a frame is run so that the pixels read back show the current state.
    const auto fieldPixel = [&] {
        eng::UISystem::UpdateLayout();
        eng::Vector3 c[4];
        InGate("Popup/YearField").GetComponent<eng::RectTransform>()->GetWorldCorners(c);
        // Left of the digits, inside the field's face.
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(c[0] * 0.85f + c[2] * 0.15f);
        runtime.RunFrame();
        SDL_Surface* pixels = renderer.ReadPixels();
        // Screen points count y from the bottom while the surface's rows run from the top, so y =
        // 0 reads row 719. The pitch steps over whole rows, and each pixel takes four bytes, of
        // which the first three are read as red, green and blue.
        const auto* p = static_cast<const Uint8*>(pixels->pixels) +
                        (H - 1 - static_cast<int>(s.y)) * pixels->pitch + static_cast<int>(s.x) * 4;
        const eng::Color got{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
        SDL_FreeSurface(pixels);
        return got;
    };
    // A channel may differ by just under 0.06, about 15 steps of 255, which leaves room for
    // rounding and blending.
    const auto near = [](const eng::Color& a, const eng::Color& b) {
        return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
    };
    panel->Open([] {});
    caller->Open();
    runtime.RunFrame();
    EXPECT_TRUE(near(fieldPixel(), gate->colorAgeNormal));
    // Optional: pictures are saved only when the variable names a folder. The gate is closed to
    // take the panel's picture and opened again, so the checks below start from the same state
    // either way.
    if (const char* shots = std::getenv("ICEFALL_GATE_SHOTS")) {
        renderer.SaveScreenshot(std::filesystem::path(shots) / "gate.png");
        gate->Close();
        runtime.RunFrame();
        renderer.SaveScreenshot(std::filesystem::path(shots) / "panel.png");
        caller->Open();
        runtime.RunFrame();
    }
    Type("2020");
    const eng::Color refused = fieldPixel();
    EXPECT_TRUE(near(refused, gate->colorAgeFail)) << refused.r << " " << refused.g << " " << refused.b;
    Type("1980");
    const eng::Color accepted = fieldPixel();
    EXPECT_TRUE(near(accepted, gate->colorAgeOK)) << accepted.r << " " << accepted.g << " " << accepted.b;
}

// Game code opens pages through ExternalPage alone, which asks for the gate's pass.
TEST(ExternalPageSource, OnlyTheOpenerCallsTheSystem) {
    // Found from this source file's own path, so the test needs the source tree in place when it
    // runs.
    const std::filesystem::path game =
        (std::filesystem::path(__FILE__).parent_path() / "../../../src/game").lexically_normal();
    ASSERT_TRUE(std::filesystem::is_directory(game)) << game;
    std::vector<std::string> callers;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // A plain text search, so a mention in a comment or a string counts as a call too.
        if (s.find("Application::OpenURL") != std::string::npos || s.find("SDL_OpenURL") != std::string::npos)
            callers.push_back(std::filesystem::relative(entry.path(), game).string());
    }
    // The exact list fails in both directions: when another file calls the system, and when the
    // opener itself no longer does.
    EXPECT_EQ(callers, std::vector<std::string>{"services/ExternalPage.cpp"});
}

}  // namespace
