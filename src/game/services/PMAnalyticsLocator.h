#pragma once

#include "game/services/IPMAnalytics.h"

namespace game {

// The game's analytics for code below the service root (the level's scripts): the root sets
// it when its analytics exist and clears it before they go. Not owned; null while unset,
// and callers then send nothing.
class PMAnalyticsLocator {
  public:
    static IPMAnalytics* Get() { return analytics_; }
    static void Set(IPMAnalytics* analytics) { analytics_ = analytics; }
    // Clears only when it still points at `analytics` (a newer root may have set its own).
    static void Clear(const IPMAnalytics* analytics) {
        if (analytics_ == analytics) analytics_ = nullptr;
    }

  private:
    static inline IPMAnalytics* analytics_ = nullptr;
};

}  // namespace game
