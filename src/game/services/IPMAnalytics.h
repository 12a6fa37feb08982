#pragma once

#include <string>

namespace game {

// The analytics facade's enumerations; PMAnalytics names them as its own
// (PMAnalytics::CrossPromoOrigin::MainMenu).
struct PMAnalyticsEnums {
    // Where the sequel's button was pressed.
    enum class CrossPromoOrigin { MainMenu = 0, EndOfGame = 1 };
    // Where the rating dialog was offered.
    enum class AppRatingOrigin { ParentalMenu = 0, HalfwayThroughGame = 1, EndOfGameMenu = 2 };
    // How far the parent got: the button, then the gate behind it.
    enum class ParentalGateSteps { ButtonClicked = 0, ParentalGatePassed = 1 };
};

// The game's analytics: level attempts timed and counted, and a few funnel events. Owned by
// the service root.
class IPMAnalytics {
  public:
    virtual ~IPMAnalytics() = default;
    virtual void LogLevelStarted(const std::string& levelName) = 0;
    virtual void LogLevelCompleted(const std::string& levelName, bool completedForFirstTime) = 0;
    virtual void LogLevelNotCompleted(const std::string& levelName) = 0;
    virtual void LogLevelRating(const std::string& levelName, int rating) = 0;
    virtual void LogCrossPromoEvent(PMAnalyticsEnums::CrossPromoOrigin origin,
                                    PMAnalyticsEnums::ParentalGateSteps step) = 0;
    virtual void LogAppRatingEvent(PMAnalyticsEnums::AppRatingOrigin origin,
                                   PMAnalyticsEnums::ParentalGateSteps step) = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
    virtual void OnApplicationQuit() = 0;
};

}  // namespace game
