#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Stopwatch.h"
#include "engine/platform/Analytics.h"
#include "game/services/GameFlag.h"
#include "game/services/IPMAnalytics.h"

namespace game {

// The analytics facade. Times each level attempt (time paused in the background does not
// count) and counts its restarts; sends, through the engine's analytics sink, the first
// completion of a level, an abandoned level, a level rating, and the sequel and rating
// funnels. Off when the edition sets NoExternalLinks or NoAnalytics (this edition sets
// NoAnalytics): nothing is sent, and only the level-start bookkeeping runs.
class PMAnalytics : public IPMAnalytics {
  public:
    using CrossPromoOrigin = PMAnalyticsEnums::CrossPromoOrigin;
    using AppRatingOrigin = PMAnalyticsEnums::AppRatingOrigin;
    using ParentalGateSteps = PMAnalyticsEnums::ParentalGateSteps;
    // Answers a flag's value; the edition table (GameFlags::GetValue) unless a test gives
    // another.
    using FlagSource = std::function<bool(GameFlag)>;

    static constexpr const char* LEVEL_STARTED_TWICE =
        "LogLevelStarted() received before a LogLevelCompleted() was sent";

    // `clock` (the system's steady clock when null) must outlive the facade; `version` is
    // the application's version as the funnel events report it.
    explicit PMAnalytics(FlagSource flags = {}, const eng::MonotonicClock* clock = nullptr,
                         std::string version = ICEFALL_VERSION);

    void LogLevelStarted(const std::string& levelName) override;
    void LogLevelCompleted(const std::string& levelName, bool completedForFirstTime) override;
    void LogLevelNotCompleted(const std::string& levelName) override;
    void LogLevelRating(const std::string& levelName, int rating) override;
    void LogCrossPromoEvent(CrossPromoOrigin origin, ParentalGateSteps step) override;
    void LogAppRatingEvent(AppRatingOrigin origin, ParentalGateSteps step) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // Once, as the application starts and before the first scene loads: the engine's own
    // automatic analytics off (not started at launch, user tracking limited, no device
    // statistics, no performance reports).
    static void OnBeforeFirstSceneLoads();

    // The level being timed, if any, and its restarts so far.
    const std::optional<std::string>& currentLevelName() const { return currentLevelName_; }
    int restartCnt() const { return restartCnt_; }
    // Milliseconds of play of the level being timed; 0 when none.
    std::int64_t elapsedMilliseconds() const;

  private:
    bool Off() const;
    bool Flag(GameFlag flag) const;
    void SendLevelEvent(const std::string& prefix);
    void ClearLevel();

    FlagSource flags_;
    const eng::MonotonicClock* clock_;
    std::string version_;
    std::optional<std::string> currentLevelName_;
    int restartCnt_ = 0;
    std::optional<eng::Stopwatch> currentLevelStopwatch_;
};

}  // namespace game
