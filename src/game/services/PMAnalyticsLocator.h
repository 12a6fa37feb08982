#pragma once

#include "engine/core/Ref.h"
#include "game/services/IPMAnalytics.h"

namespace game {

// Whoever owns the game's analytics (the service root); asked each time, so a replaced
// facade is the one used.
class IPMAnalyticsProvider {
  public:
    virtual ~IPMAnalyticsProvider() = default;
    virtual IPMAnalytics& Analytics() = 0;
};

// The game's analytics for code below the service root (the level's scripts). The root
// registers itself when it starts; a handle, so it reads as unset once the root is gone, and
// callers then send nothing.
class PMAnalyticsLocator {
  public:
    static void SetProvider(eng::Ref<IPMAnalyticsProvider> provider) { provider_ = std::move(provider); }
    // The analytics, or null while no provider lives.
    static IPMAnalytics* Get() {
        IPMAnalyticsProvider* provider = provider_.get();
        return provider ? &provider->Analytics() : nullptr;
    }

  private:
    static inline eng::Ref<IPMAnalyticsProvider> provider_;
};

}  // namespace game
