/*
 * Starts the game's root object: it builds the saved-game state and analytics, then registers
 * itself as the engine, current-hat and analytics provider. If the saved game cannot be opened, it
 * falls back to a state held in memory. The accessors hand out references to objects owned here
 * and throw on an instance that never got its state.
 */
#include "game/shell/EngineBhvr.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/InMemoryContentIOFactory.h"
#include "game/progress/UserPrefsIOFactory.h"
#include "game/services/PMAnalytics.h"

namespace game {

ICEFALL_REFLECT(EngineBhvr, eng::Behaviour) {}

void EngineBhvr::Awake() {
    // Checked before anything is built or registered, so a second root leaves the running one in
    // place.
    if (IEngine::Instance()) throw std::runtime_error(ALREADY_HAVE_ENGINE);
    // State and analytics are built before the instance is published below, so code that reaches
    // it through the locators finds them ready.
    BuildGameState();
    analytics = std::make_unique<PMAnalytics>();
    eng::DontDestroyOnLoad(&gameObject());
    IEngine::SetInstance(eng::Ref<IEngine>(this));
    ICurrentHatService::SetInstance(eng::Ref<ICurrentHatService>(this));
    PMAnalyticsLocator::SetProvider(eng::Ref<IPMAnalyticsProvider>(this));
    eng::Screen::SetSleepTimeout(eng::SleepTimeout::NeverSleep);
}

std::optional<std::string> EngineBhvr::CurrentHatID() const {
    RequireBuilt();
    return gameStateManager->GameState().CurrentHatID();
}

void EngineBhvr::SetCurrentHatAndSave(std::optional<std::string> hatID) {
    RequireBuilt();
    gameStateManager->SetCurrentHatAndSave(std::move(hatID));
}

void EngineBhvr::BuildGameState() {
    try {
        // Creating the factory belongs inside the try, so that its failure also leads to the
        // in-memory fallback.
        ioFactory = CreateIoFactory();
        gameStateManager = std::make_unique<game::GameStateManager>(*ioFactory);
        return;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("The saved game cannot be opened; this run keeps its progress in memory "
                                    "only and leaves the saved file as it is: ") +
                        e.what());
    }
    // A fresh game that nothing writes: the child plays on, and the file that could not be
    // opened (which may hold all their progress) is not written over.
    gameStateManager.reset();
    // This assignment destroys the factory the earlier manager would have been built on, which is
    // why the manager is reset first.
    ioFactory = std::make_unique<InMemoryContentIOFactory>();
    gameStateManager = std::make_unique<game::GameStateManager>(*ioFactory, eng::DevicePlatform::Other,
                                                                std::filesystem::path());
}

std::unique_ptr<IContentIOFactory> EngineBhvr::CreateIoFactory() {
    return std::make_unique<UserPrefsIOFactory>();
}

void EngineBhvr::RequireBuilt() const {
    // Only a second root that refused to start has none: the first one is the service root.
    if (!gameStateManager)
        throw std::logic_error("This EngineBhvr is not the service root: it did not start");
}

IContentIOFactory& EngineBhvr::IoFactory() {
    RequireBuilt();
    return *ioFactory;
}

IGameStateManager& EngineBhvr::GameStateManager() {
    RequireBuilt();
    return *gameStateManager;
}

IPMAnalytics& EngineBhvr::Analytics() {
    RequireBuilt();
    return *analytics;
}

void EngineBhvr::SetAnalytics(std::unique_ptr<IPMAnalytics> replacement) {
    // Refusing null keeps the dereference in Analytics() valid. The swap destroys the old object,
    // so references obtained from Analytics() before it must not be used afterwards.
    if (!replacement) throw std::invalid_argument("EngineBhvr needs an analytics facade, not none");
    analytics = std::move(replacement);
}

}  // namespace game
