#pragma once

#include "engine/core/Ref.h"
#include "game/progress/IContentIOFactory.h"
#include "game/progress/IGameStateManager.h"
#include "game/services/IPMAnalytics.h"
#include "game/services/PMAnalyticsLocator.h"

namespace game {

// The service root: the run's content stores, its saved game and its analytics. The start-up
// component behind it (EngineBhvr) registers itself here, so that the catalogue's navigation,
// which sits below start-up, finds the game state without knowing that component. It is
// also the analytics provider the level scripts (further below) reach through
// PMAnalyticsLocator.
class IEngine : public IPMAnalyticsProvider {
  public:
    virtual ~IEngine() = default;

    // The live service root, or null before it is made.
    static IEngine* Instance() { return instance_.get(); }

    virtual IContentIOFactory& IoFactory() = 0;
    virtual IGameStateManager& GameStateManager() = 0;
    IPMAnalytics& Analytics() override = 0;

  protected:
    static void SetInstance(eng::Ref<IEngine> live) { instance_ = std::move(live); }

  private:
    static inline eng::Ref<IEngine> instance_;
};

}  // namespace game
