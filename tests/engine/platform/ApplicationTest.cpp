/*
 * Checks how Application opens pages, turns SDL events into pause and quit, and picks a frame
 * rate, together with locale mapping and local time conversion. Much of what is tested belongs to
 * the whole process: the installed opener, the quit flag, the language override, the target rate
 * and the TZ variable. A test that changes one of them sets it back before it ends, because the
 * next test starts from whatever is left. Events, locales and display rates are handed in as plain
 * values, so the results do not depend on the machine's own.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/SystemLanguage.h"
#include "support/UrlRecorder.h"

namespace {

using eng::SystemLanguage;
using eng::SystemLanguages;

using RecordingOpener = testsupport::UrlRecorder;

// Keeps each notification in order of arrival, so a test can check how many were sent as well as
// their values.
class PauseRecorder : public eng::Behaviour {
  public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// The recorder writes into a vector owned by the test, which shows exactly which addresses got as
// far as the opener.
TEST(ApplicationTest, PagesOpenThroughTheInstalledOpener) {
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    std::vector<std::string> opened;
    auto previous = eng::Application::SetUrlOpener(std::make_unique<RecordingOpener>(opened));
    // SetUrlOpener hands back the opener it replaces. Null here means none was installed, which
    // holds only while other tests take theirs out again.
    EXPECT_EQ(previous, nullptr);
    EXPECT_TRUE(eng::Application::OpenURL("https://example.org/parents"));
    // An empty address is refused before the opener sees it: the list below keeps its single entry
    // and one error is logged instead.
    EXPECT_FALSE(eng::Application::OpenURL(""));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/parents"}));
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "empty address"), 1);
    // Taking the recorder out also returns its ownership. It is then destroyed before the vector
    // it writes to, since locals go in reverse order of declaration.
    auto mine = eng::Application::SetUrlOpener(nullptr);
    EXPECT_NE(mine, nullptr);
    eng::Log::SetEcho(true);
}

TEST(ApplicationTest, BackgroundAndMinimisePauseOnceAndQuitIsRequested) {
    // The quit flag outlives a single test, so it is cleared both here and at the end.
    eng::Application::ResetQuit();
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto* recorder = eng::GameObject::Create("main")->AddComponent<PauseRecorder>();
    runtime.RunFrame();  // started: it now gets the notifications

    // SDL_Event is a union whose type field is common to all kinds. The same object is reused
    // below by changing the type, and for window events the sub-event as well.
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_TRUE(eng::Application::HandleEvent(e));
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_TRUE(eng::Application::HandleEvent(e));  // already paused: not sent again
    EXPECT_TRUE(eng::Application::isPaused());
    // The type is still SDL_WINDOWEVENT from the minimise step, so changing the sub-event is
    // enough.
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    EXPECT_TRUE(eng::Application::HandleEvent(e));
    e.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_TRUE(eng::Application::HandleEvent(e));
    // Four events give two notifications: entering the background sends true, minimising adds
    // nothing, restoring sends false, and entering the foreground adds nothing because the pause
    // is already over.
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));

    // False tells the caller that the event was not one for Application, and it must leave the
    // quit flag alone.
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(eng::Application::HandleEvent(e));
    EXPECT_FALSE(eng::Application::isQuitRequested());
    e.type = SDL_QUIT;
    EXPECT_TRUE(eng::Application::HandleEvent(e));
    EXPECT_TRUE(eng::Application::isQuitRequested());
    eng::Application::ResetQuit();
}

// The language comes from the part before "_" or "-", in either case, while an encoding after "."
// or a modifier after "@" has no effect. For Chinese the script or region decides further:
// "zh_SG.UTF-8" is zh with SG, hence Simplified, while plain "zh" stays the general Chinese. The
// codes nb, nn and no share one value, and a code without an entry gives Unknown.
TEST(SystemLanguageTest, LocalesMapToTheLanguagesTheGameTellsApart) {
    const struct {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"zh", SystemLanguage::Chinese},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_SG.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"fr_CA.UTF-8", SystemLanguage::French},
        {"pt_BR", SystemLanguage::Portuguese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian},
        {"cs_CZ", SystemLanguage::Czech},
        {"en_GB@euro", SystemLanguage::English},
        {"DE", SystemLanguage::German},
        {"tlh", SystemLanguage::Unknown},
        {"C", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguages::FromLocale(c.locale), c.language) << c.locale;

    // An override is a locale string and goes through the same mapping as the table above. It is
    // replaced by an empty one afterwards so that zh_TW does not stay in force for later tests.
    SystemLanguages::SetOverride("zh_TW");
    EXPECT_EQ(SystemLanguages::Current(), SystemLanguage::ChineseTraditional);
    SystemLanguages::SetOverride("");
    EXPECT_STREQ(SystemLanguages::NameOf(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

// With nine hours added, 15:01:01 UTC on 1 January becomes 00:01:01 on 2 January, so the check
// covers the change of day as well as the hour.
TEST(LocalDateTimeTest, ConvertsToTheLocalZone) {
    // Null means TZ was not set, which is different from set but empty, so the pointer is kept to
    // choose between setenv and unsetenv later. The text is copied because setenv may invalidate
    // what getenv returned.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    ::setenv("TZ", "JST-9", 1);  // UTC+9, no daylight saving, no zone files needed
    ::tzset();
    // The conversion must happen while the test zone is in force. The result holds plain numbers,
    // so the old zone can be put back before they are checked.
    const eng::LocalDateTime d =
        eng::LocalDateTime::FromUnix(946684800 + 15 * 3600 + 61, 250);  // 2000-01-01 15:01:01 UTC
    if (before) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(d.hour, 0);
    EXPECT_EQ(d.minute, 1);
    EXPECT_EQ(d.second, 1);
    EXPECT_EQ(d.millisecond, 250);
    const eng::LocalDateTime now = eng::LocalDateTime::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

}  // namespace

namespace {

// Restores the default so later tests pace to the display.
struct TargetFrameRateReset {
    // A destructor runs however the test is left, also when an exception unwinds it.
    ~TargetFrameRateReset() { eng::Application::SetTargetFrameRate(eng::Application::DISPLAY_RATE); }
};

// The paced rate is the smaller of target and display, with a display of 0 counted as 60 and
// DISPLAY_RATE setting no limit of its own. So target 120 with display 0 gives 60, and target 60
// with display 30 gives 30.
TEST(TargetFrameRateTest, TheLoopPacesToTheTargetButNeverAboveTheDisplay) {
    TargetFrameRateReset reset;
    // Read before the first set, so this also relies on the other tests having restored the
    // default.
    EXPECT_EQ(eng::Application::DISPLAY_RATE, eng::Application::targetFrameRate()) << "default";
    struct Case {
        int target;
        int display;
        int paced;
    };
    const Case cases[] = {
        {eng::Application::DISPLAY_RATE, 144, 144},  // no target: the display's rate
        {eng::Application::DISPLAY_RATE, 0, 60},     // a display that does not say
        {60, 144, 60},                               // a fast display waits out each frame
        {60, 60, 60},
        {60, 30, 30},  // vsync holds a slow display to its own rate
        {120, 0, 60},
    };
    for (const Case& c : cases) {
        eng::Application::SetTargetFrameRate(c.target);
        // The target is stored as given, even where the display cannot reach it: 120 still reads
        // back as 120 while the loop is paced at 60.
        EXPECT_EQ(c.target, eng::Application::targetFrameRate());
        EXPECT_EQ(c.paced, eng::Application::FramePacingRate(c.display))
            << "target " << c.target << ", display " << c.display;
    }
}

TEST(TargetFrameRateTest, ARateBelowOneIsRefusedAndTheOldOneKept) {
    TargetFrameRateReset reset;
    // Starting from 60 instead of the default shows that a refused rate neither replaces the old
    // one nor resets it to DISPLAY_RATE.
    eng::Application::SetTargetFrameRate(60);
    for (int bad : {0, -2, -60}) {
        EXPECT_THROW(eng::Application::SetTargetFrameRate(bad), std::invalid_argument) << bad;
        EXPECT_EQ(60, eng::Application::targetFrameRate());
    }
}

}  // namespace
