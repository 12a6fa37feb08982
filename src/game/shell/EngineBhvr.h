#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/common/ICurrentHatService.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/IEngine.h"

namespace game {

// The service root on the persistent "Managers" object: the content stores, the saved game
// and the analytics, made once at creation and kept for the whole run. Everything else
// reaches them through Instance().
//
// The saved game never keeps the game from starting: GameStateManager logs a save it cannot
// read or write and goes on, and should building it still fail, the run keeps its progress
// in memory only (logged) and leaves whatever is on disk untouched.
//
// It is also where the mammoth, below the saved progress, finds the worn hat.
class EngineBhvr : public eng::Behaviour, public IEngine, public ICurrentHatService {
  public:
    static constexpr const char* ALREADY_HAVE_ENGINE = "Already have an engine singleton";

    // The live service root, or null before the first one woke.
    static IEngine* Instance() { return IEngine::Instance(); }

    IContentIOFactory& IoFactory() override;
    IGameStateManager& GameStateManager() override;
    IPMAnalytics& Analytics() override;
    // ICurrentHatService, over the saved game.
    std::optional<std::string> CurrentHatID() const override;
    void SetCurrentHatAndSave(std::optional<std::string> hatID) override;
    // Replaces the analytics facade (tests, an edition with its own); null is refused.
    void SetAnalytics(std::unique_ptr<IPMAnalytics> analytics);

    // Builds the services, survives scene loads, becomes Instance and keeps the screen on.
    // A second one throws ALREADY_HAVE_ENGINE and the first stays the service root.
    void Awake() override;

  protected:
    // The content stores over the preference store; a test may give others.
    virtual std::unique_ptr<IContentIOFactory> CreateIoFactory();

  private:
    void BuildGameState();
    void RequireBuilt() const;

    std::unique_ptr<IContentIOFactory> ioFactory;
    std::unique_ptr<game::GameStateManager> gameStateManager;
    std::unique_ptr<IPMAnalytics> analytics;
};

}  // namespace game
