/*
 * Keeps one level attempt at a time, as a name, a stopwatch and a restart count, and turns its end
 * into a custom event. LogLevelStarted opens the attempt, pausing halts and resumes its stopwatch,
 * and a completed or not completed call closes it and clears all three. Quitting closes an open
 * attempt as not completed. The two funnel events stand apart from the attempt. Flags are asked
 * afresh at each logging call.
 */
#include "game/services/PMAnalytics.h"

#include "engine/core/Log.h"
#include "game/services/GameFlags.h"

namespace game {

namespace {

// Text values are made std::string here: a bare const char* would pick the variant's bool.
std::string StepName(PMAnalytics::ParentalGateSteps step) {
    return step == PMAnalytics::ParentalGateSteps::ParentalGatePassed ? "ParentalGatePassed"
                                                                      : "ButtonClicked";
}

}  // namespace

PMAnalytics::PMAnalytics(FlagSource flags, const eng::MonotonicClock* clock, std::string version)
    : flags_(std::move(flags)),
      clock_(clock ? clock : &eng::MonotonicClock::System()),
      version_(std::move(version)) {}

bool PMAnalytics::Flag(GameFlag flag) const {
    return flags_ ? flags_(flag) : GameFlags::GetValue(flag);
}

bool PMAnalytics::Off() const {
    return Flag(GameFlag::NoExternalLinks) || Flag(GameFlag::NoAnalytics);
}

std::int64_t PMAnalytics::elapsedMilliseconds() const {
    return currentLevelStopwatch_ ? currentLevelStopwatch_->ElapsedMilliseconds() : 0;
}

void PMAnalytics::OnBeforeFirstSceneLoads() {
    eng::AnalyticsSettings& settings = eng::Analytics::Settings();
    settings.enabled = false;
    settings.initializeOnStartup = false;
    settings.limitUserTracking = true;
    settings.deviceStatsEnabled = false;
    settings.performanceReportingEnabled = false;
}

void PMAnalytics::LogLevelStarted(const std::string& levelName) {
    // NoExternalLinks alone stops this call. Under NoAnalytics the name, count and stopwatch are
    // still kept, while the reporting calls return early through Off().
    if (Flag(GameFlag::NoExternalLinks)) return;
    if (currentLevelName_) {
        if (*currentLevelName_ == levelName) {
            ++restartCnt_;  // the same level again: a restart, timed on
            return;
        }
        // Another level is still open here. Its attempt is overwritten below with no event sent,
        // and its time and restarts are dropped.
        eng::Log::Debug(LEVEL_STARTED_TWICE);
    }
    currentLevelName_ = levelName;
    restartCnt_ = 0;
    currentLevelStopwatch_ = eng::Stopwatch::StartNew(*clock_);
}

// Callers must have checked that both the name and the stopwatch are set, since both are
// dereferenced here, and must call ClearLevel afterwards. For example, prefix "LevelNotCompleted_"
// and level "Level3" after 42 seconds and two restarts send "LevelNotCompleted_Level3" with
// elapsedMS 42000 and restartCnt 2.
void PMAnalytics::SendLevelEvent(const std::string& prefix) {
    currentLevelStopwatch_->Stop();
    eng::Analytics::CustomEvent(
        prefix + *currentLevelName_,
        {{"elapsedMS", currentLevelStopwatch_->ElapsedMilliseconds()}, {"restartCnt", restartCnt_}});
}

void PMAnalytics::ClearLevel() {
    currentLevelName_.reset();
    currentLevelStopwatch_.reset();
    restartCnt_ = 0;
}

void PMAnalytics::LogLevelCompleted(const std::string& /*levelName*/, bool completedForFirstTime) {
    // The level timed is the one reported, whatever the caller names.
    if (Off() || !currentLevelName_ || !currentLevelStopwatch_) return;
    currentLevelStopwatch_->Stop();
    // A repeat completion sends nothing but still closes the attempt, so the next start of the
    // same level is a new attempt and not a restart.
    if (completedForFirstTime) SendLevelEvent("LevelCompletedFistTime_");
    ClearLevel();
}

void PMAnalytics::LogLevelNotCompleted(const std::string& /*levelName*/) {
    if (Off() || !currentLevelName_ || !currentLevelStopwatch_) return;
    SendLevelEvent("LevelNotCompleted_");
    ClearLevel();
}

void PMAnalytics::LogLevelRating(const std::string& /*levelName*/, int rating) {
    if (Off()) return;
    eng::Analytics::CustomEvent("LevelRating_" + currentLevelName_.value_or(""), {{"rating", rating}});
}

void PMAnalytics::LogCrossPromoEvent(CrossPromoOrigin origin, ParentalGateSteps step) {
    if (Off()) return;
    eng::Analytics::CustomEvent(
        "CrossPromo",
        {{"origin", std::string(origin == CrossPromoOrigin::EndOfGame ? "EndOfGame" : "MainMenu")},
         {"step", StepName(step)},
         {"version", version_}});
}

void PMAnalytics::LogAppRatingEvent(AppRatingOrigin origin, ParentalGateSteps step) {
    if (Off()) return;
    const char* where = origin == AppRatingOrigin::EndOfGameMenu        ? "EndOfGame"
                        : origin == AppRatingOrigin::HalfwayThroughGame ? "HalfwayThroughGame"
                                                                        : "ParentalMenu";
    eng::Analytics::CustomEvent(
        "AppRating", {{"origin", std::string(where)}, {"step", StepName(step)}, {"version", version_}});
}

void PMAnalytics::OnApplicationPause(bool isPaused) {
    if (Off() || !currentLevelName_ || !currentLevelStopwatch_) return;
    // The same stopwatch is halted and resumed, so 10 seconds of play, 60 in the background and 5
    // more count as 15.
    if (isPaused)
        currentLevelStopwatch_->Stop();
    else
        currentLevelStopwatch_->Start();
}

void PMAnalytics::OnApplicationQuit() {
    // The argument refers into currentLevelName_, which ClearLevel resets during the call; this
    // works because the callee leaves its parameter unread.
    if (!Off() && currentLevelName_) LogLevelNotCompleted(*currentLevelName_);
}

}  // namespace game
