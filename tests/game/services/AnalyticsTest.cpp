/*
 * Drives the analytics facade on a clock moved by hand and inspects the events that reach a
 * recorder. The level calls share one state, made of a level name, a restart count and a running
 * time: a start opens it, a completion, a failure or quitting closes it and may send an event, and
 * a pause holds the time. Cross promotion, app rating and level rating events can be sent with no
 * level open. A flag function given at construction decides whether events are sent and whether
 * levels are timed at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Stopwatch.h"
#include "engine/platform/Analytics.h"
#include "game/services/GameFlags.h"
#include "game/services/PMAnalytics.h"
#include "support/AnalyticsRecorder.h"

namespace game {
namespace {

using Origin = PMAnalytics::CrossPromoOrigin;
using RatingOrigin = PMAnalytics::AppRatingOrigin;
using Step = PMAnalytics::ParentalGateSteps;

// Stands in for the edition's own flag table, in which NoAnalytics is set and would keep these
// tests from seeing an event.
bool AllOff(GameFlag) {
    return false;
}

std::int64_t ElapsedOf(const testsupport::AnalyticsRecorder::Event& e) {
    // A missing key or a value of another type throws and so fails the test; the elapsed time has
    // to be stored as a 64-bit integer.
    return std::get<std::int64_t>(e.parameters.at("elapsedMS"));
}
int RestartsOf(const testsupport::AnalyticsRecorder::Event& e) {
    return std::get<int>(e.parameters.at("restartCnt"));
}
std::string TextOf(const testsupport::AnalyticsRecorder::Event& e, const char* key) {
    return std::get<std::string>(e.parameters.at(key));
}

// Analytics switched on (no edition flag set), on a clock the test moves.
class AnalyticsTest : public ::testing::Test {
  protected:
    // Echo is a global setting, so the destructor has to turn it on again for the tests that
    // follow.
    AnalyticsTest() { eng::Log::SetEcho(false); }
    ~AnalyticsTest() override { eng::Log::SetEcho(true); }

    eng::ManualClock clock;
    // Holds the address of the clock, which is declared first and is therefore built before it and
    // destroyed after it.
    PMAnalytics analytics{&AllOff, &clock, "1.2.3"};
    testsupport::AnalyticsRecorder sent;
    eng::LogCapture log;
};

TEST_F(AnalyticsTest, RestartsAreCountedAndAFirstCompletionIsSentWithThePlayTime) {
    analytics.LogLevelStarted("FunMammothIntro");
    clock.Advance(1000);
    analytics.LogLevelStarted("FunMammothIntro");
    clock.Advance(400);
    analytics.LogLevelStarted("FunMammothIntro");  // restarts keep the clock running
    clock.Advance(100);
    // The name passed in is not the level being timed, and the event must carry the latter. The
    // time is 1000 + 400 + 100 = 1500 ms, and three starts make two restarts.
    analytics.LogLevelCompleted("SomethingElse", true);  // the level timed is the one sent
    ASSERT_EQ(sent.events().size(), 1u);
    const auto& e = sent.events()[0];
    EXPECT_EQ(e.name, "LevelCompletedFistTime_FunMammothIntro");
    EXPECT_EQ(ElapsedOf(e), 1500);
    EXPECT_EQ(RestartsOf(e), 2);
    EXPECT_EQ(e.parameters.size(), 2u);
    EXPECT_FALSE(analytics.currentLevelName());
    EXPECT_EQ(analytics.restartCnt(), 0);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(AnalyticsTest, ALevelCompletedBeforeSendsNothingButEndsTheTiming) {
    analytics.LogLevelStarted("A");
    analytics.LogLevelStarted("A");
    // The false argument keeps the event from being sent, yet the name and the restart count are
    // cleared as after any completion.
    analytics.LogLevelCompleted("A", false);
    EXPECT_TRUE(sent.events().empty());
    EXPECT_FALSE(analytics.currentLevelName());
    EXPECT_EQ(analytics.restartCnt(), 0);
    // Nothing timed now: these send nothing either.
    analytics.LogLevelCompleted("A", true);
    analytics.LogLevelNotCompleted("A");
    analytics.OnApplicationPause(true);
    analytics.OnApplicationQuit();
    EXPECT_TRUE(sent.events().empty());
}

TEST_F(AnalyticsTest, AMinuteInTheBackgroundIsNotPlayTime) {
    analytics.LogLevelStarted("A");
    clock.Advance(2000);
    analytics.OnApplicationPause(true);
    clock.Advance(60000);
    analytics.OnApplicationPause(true);  // told twice: still paused, nothing more
    clock.Advance(60000);
    // Only 2000 + 3000 + 500 = 5500 ms count; the two minutes between pause and resume do not.
    analytics.OnApplicationPause(false);
    clock.Advance(3000);
    // A resume without a pause before it must leave the running time as it is, neither resetting
    // nor skipping any of it.
    analytics.OnApplicationPause(false);
    clock.Advance(500);
    analytics.LogLevelNotCompleted("A");
    ASSERT_EQ(sent.events().size(), 1u);
    EXPECT_EQ(sent.events()[0].name, "LevelNotCompleted_A");
    EXPECT_EQ(ElapsedOf(sent.events()[0]), 5500);
    EXPECT_EQ(RestartsOf(sent.events()[0]), 0);
    EXPECT_FALSE(analytics.currentLevelName());
}

TEST_F(AnalyticsTest, QuittingDuringALevelSendsItAsNotCompleted) {
    analytics.LogLevelStarted("B");
    clock.Advance(700);
    analytics.OnApplicationQuit();
    ASSERT_EQ(sent.events().size(), 1u);
    EXPECT_EQ(sent.events()[0].name, "LevelNotCompleted_B");
    EXPECT_EQ(ElapsedOf(sent.events()[0]), 700);
}

TEST_F(AnalyticsTest, StartingAnotherLevelLogsItAndTimesTheNewOne) {
    analytics.LogLevelStarted("A");
    analytics.LogLevelStarted("A");
    clock.Advance(900);
    // The unfinished level is dropped with a debug line and no event. Its one restart and 900 ms
    // must not carry over to the new level.
    analytics.LogLevelStarted("B");
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, PMAnalytics::LEVEL_STARTED_TWICE), 1);
    EXPECT_EQ(analytics.currentLevelName(), "B");
    EXPECT_EQ(analytics.restartCnt(), 0);
    EXPECT_EQ(analytics.elapsedMilliseconds(), 0);
    EXPECT_TRUE(sent.events().empty());
}

TEST_F(AnalyticsTest, FunnelAndRatingEventsNameTheirOriginStepAndVersion) {
    struct Row {
        std::function<void()> call;
        const char* name;
        const char* origin;
        const char* step;
    };
    // Values outside the enums, 7 and 9 here, are sent under the names MainMenu and ButtonClicked.
    // EndOfGameMenu is sent as "EndOfGame", so the sent text is not always the enumerator's name.
    const Row rows[] = {
        {[&] { analytics.LogCrossPromoEvent(Origin::MainMenu, Step::ButtonClicked); }, "CrossPromo",
         "MainMenu", "ButtonClicked"},
        {[&] { analytics.LogCrossPromoEvent(Origin::EndOfGame, Step::ParentalGatePassed); }, "CrossPromo",
         "EndOfGame", "ParentalGatePassed"},
        {[&] { analytics.LogCrossPromoEvent(static_cast<Origin>(7), static_cast<Step>(9)); }, "CrossPromo",
         "MainMenu", "ButtonClicked"},
        {[&] { analytics.LogAppRatingEvent(RatingOrigin::ParentalMenu, Step::ButtonClicked); }, "AppRating",
         "ParentalMenu", "ButtonClicked"},
        {[&] { analytics.LogAppRatingEvent(RatingOrigin::HalfwayThroughGame, Step::ParentalGatePassed); },
         "AppRating", "HalfwayThroughGame", "ParentalGatePassed"},
        {[&] { analytics.LogAppRatingEvent(RatingOrigin::EndOfGameMenu, Step::ButtonClicked); }, "AppRating",
         "EndOfGame", "ButtonClicked"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.origin + " " + row.step);
        // Each row expects exactly one event, so those of the row before have to go first.
        sent.Clear();
        row.call();
        ASSERT_EQ(sent.events().size(), 1u);
        const auto& e = sent.events()[0];
        EXPECT_EQ(e.name, row.name);
        EXPECT_EQ(TextOf(e, "origin"), row.origin);
        EXPECT_EQ(TextOf(e, "step"), row.step);
        EXPECT_EQ(TextOf(e, "version"), "1.2.3");
        EXPECT_EQ(e.parameters.size(), 3u);
    }
    sent.Clear();
    // The name argument is not used: with no level open the event name ends after the underscore,
    // and with C open it ends in C.
    analytics.LogLevelRating("ignored", 4);
    analytics.LogLevelStarted("C");
    analytics.LogLevelRating("ignored", 5);
    ASSERT_EQ(sent.events().size(), 2u);
    EXPECT_EQ(sent.events()[0].name, "LevelRating_");
    EXPECT_EQ(std::get<int>(sent.events()[0].parameters.at("rating")), 4);
    EXPECT_EQ(sent.events()[1].name, "LevelRating_C");
}

// Every call the facade takes, with time passing, as a level is played and left.
void PlayEverything(PMAnalytics& analytics, eng::ManualClock& clock) {
    analytics.LogLevelStarted("A");
    clock.Advance(100);
    analytics.LogLevelStarted("A");
    analytics.OnApplicationPause(true);
    analytics.OnApplicationPause(false);
    analytics.LogLevelCompleted("A", true);
    // With sending on, the completion just above has closed the level, so this adds no event. With
    // NoAnalytics set, A is still open here and stays so.
    analytics.LogLevelNotCompleted("A");
    analytics.LogLevelRating("A", 3);
    analytics.LogCrossPromoEvent(Origin::EndOfGame, Step::ParentalGatePassed);
    analytics.LogAppRatingEvent(RatingOrigin::EndOfGameMenu, Step::ButtonClicked);
    analytics.LogLevelStarted("B");
    analytics.OnApplicationQuit();
}

TEST(AnalyticsEditionTest, WithThisEditionsFlagsNothingIsSentAndALevelStaysTimedUntilTheNext) {
    // The expectations below hold only for an edition with this flag set, so the test stops here
    // if it is not.
    ASSERT_TRUE(GameFlags::GetValue(GameFlag::NoAnalytics));
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    testsupport::AnalyticsRecorder sent;
    eng::ManualClock clock;
    // An empty flag function makes the facade use the edition's table instead of one supplied by
    // the test.
    PMAnalytics analytics(PMAnalytics::FlagSource{}, &clock);  // the edition table
    PlayEverything(analytics, clock);
    EXPECT_TRUE(sent.events().empty());
    // Level start bookkeeping still runs: A was never sent off, so B's start logs the line.
    EXPECT_EQ(log.Count(eng::LogSeverity::Debug, PMAnalytics::LEVEL_STARTED_TWICE), 1);
    EXPECT_EQ(analytics.currentLevelName(), "B");
    eng::Log::SetEcho(true);
}

TEST(AnalyticsEditionTest, EitherFlagSwitchesSendingOffAndNoExternalLinksAlsoTheTiming) {
    for (const GameFlag off : {GameFlag::NoAnalytics, GameFlag::NoExternalLinks}) {
        SCOPED_TRACE(static_cast<int>(off));
        testsupport::AnalyticsRecorder sent;
        eng::ManualClock clock;
        // Reports exactly one flag as set, so each is shown to stop the sending without help from
        // the other.
        PMAnalytics analytics([off](GameFlag flag) { return flag == off; }, &clock, "1.2.3");
        PlayEverything(analytics, clock);
        EXPECT_TRUE(sent.events().empty());
        // With NoAnalytics the starts are still recorded and B stays open even after quitting.
        // With NoExternalLinks no start is recorded, so there is no name.
        EXPECT_EQ(analytics.currentLevelName().has_value(), off == GameFlag::NoAnalytics);
    }
    // And with neither, the same calls do send.
    testsupport::AnalyticsRecorder sent;
    eng::ManualClock clock;
    PMAnalytics analytics(&AllOff, &clock, "1.2.3");
    PlayEverything(analytics, clock);
    EXPECT_EQ(sent.events().size(), 5u);  // completed, rating, promo, app rating, B left at quit
}

TEST(AnalyticsEditionTest, BeforeTheFirstSceneTheEnginesOwnAnalyticsAreSwitchedOff) {
    // A copy, whereas the reference taken after the call sees the live settings. They are global
    // and are put back at the end for other tests.
    const eng::AnalyticsSettings saved = eng::Analytics::Settings();
    PMAnalytics::OnBeforeFirstSceneLoads();
    const eng::AnalyticsSettings& now = eng::Analytics::Settings();
    EXPECT_FALSE(now.enabled);
    EXPECT_FALSE(now.initializeOnStartup);
    EXPECT_TRUE(now.limitUserTracking);
    EXPECT_FALSE(now.deviceStatsEnabled);
    EXPECT_FALSE(now.performanceReportingEnabled);
    eng::Analytics::Settings() = saved;
}

TEST(AnalyticsEditionTest, WithoutASinkEventsGoNowhere) {
    // Also requires that no recorder from an earlier test is still installed, since one would
    // receive the event below.
    ASSERT_EQ(eng::Analytics::Sink(), nullptr);  // this edition installs none
    EXPECT_FALSE(eng::Analytics::CustomEvent("CrossPromo", {{"origin", std::string("MainMenu")}}));
    // Creating the recorder is enough to install it as the sink, after which the same kind of call
    // reports success.
    testsupport::AnalyticsRecorder sent;
    EXPECT_TRUE(eng::Analytics::CustomEvent("CrossPromo", {}));
    EXPECT_EQ(sent.events().size(), 1u);
}

}  // namespace
}  // namespace game
