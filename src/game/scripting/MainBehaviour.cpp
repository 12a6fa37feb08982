#include "game/scripting/MainBehaviour.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/LevelScreenshots.h"
#include "game/services/FlagsHelper.h"
#include "game/services/PMAnalyticsLocator.h"

namespace game {

MainBehaviour::MainBehaviour() = default;
MainBehaviour::~MainBehaviour() = default;

namespace {

constexpr const char* kWhiteScreenTemplate = "scripting/WhiteScreen";
constexpr const char* kLevelOverlayScene = "LevelOverlay";
constexpr float kWhiteFlashSeconds = 1.0f;

}  // namespace

ICEFALL_REFLECT(MainBehaviour, eng::Behaviour) {}

void MainBehaviour::Awake() {
    PMMainServices::mainBehaviour = eng::Ref<MainBehaviour>(this);
    asyncCommandsManager = std::make_unique<AsyncCommandsManager>(*this);
}

void MainBehaviour::Start() {
    // Every level opens with a white flash fading out; the flash gone, its object goes too.
    try {
        eng::GameObject* white = eng::InstantiateTemplate(kWhiteScreenTemplate);
        eng::TweenArgs args;
        args.time = kWhiteFlashSeconds;
        args.onComplete = [target = eng::Ref<eng::GameObject>(white)]() {
            if (target) eng::Object::Destroy(target.get());
        };
        eng::Tweens::AlphaTo(*white, 0.0f, std::move(args));
    } catch (const std::exception& e) {
        // A level without its flash still plays.
        eng::Log::Error(std::string("The level's white flash couldn't be shown: ") + e.what());
    }

    // The in-level overlay (pause and restart) comes with the menus; until its scene is
    // shipped the level runs without it.
    if (FlagsHelper::Available(true, "", "appletv") && eng::Resources::HasScene(kLevelOverlayScene))
        eng::SceneManager::LoadScene(kLevelOverlayScene, eng::LoadSceneMode::Additive);

    if (eng::Scene* active = eng::SceneManager::GetActiveScene()) currentLevelName = active->name();
    if (IPMAnalytics* analytics = PMAnalyticsLocator::Get()) analytics->LogLevelStarted(currentLevelName);
}

void MainBehaviour::Update() {
    LevelScreenshots::Poll();
}

void MainBehaviour::OnApplicationPause(bool paused) {
    if (IPMAnalytics* analytics = PMAnalyticsLocator::Get()) analytics->OnApplicationPause(paused);
}

void MainBehaviour::OnApplicationQuit() {
    if (IPMAnalytics* analytics = PMAnalyticsLocator::Get()) analytics->OnApplicationQuit();
}

void MainBehaviour::OnDestroy() {
    if (asyncCommandsManager) asyncCommandsManager->StopAllCommands();
    // The next level's main component may have registered already (its scene loaded before
    // this one went): it stays.
    if (PMMainServices::mainBehaviour.get() == this) PMMainServices::mainBehaviour = nullptr;
}

void MainBehaviour::CallCommandAsync(Callback callback, CommandTrigger& trigger, float delay, float frequency,
                                     EventParameters parameters, TriggerEvent triggerEvent,
                                     const std::string& commandName) {
    if (!asyncCommandsManager) return;  // not awake yet: no level to run it in
    asyncCommandsManager->AddCommand(std::move(callback), trigger, delay, frequency, std::move(parameters),
                                     std::move(triggerEvent), commandName);
}

void MainBehaviour::StopCommand(const std::string& commandName, bool isPrefix) {
    if (asyncCommandsManager) asyncCommandsManager->StopCommand(commandName, isPrefix);
}

eng::RoutineHandle MainBehaviour::StartCoroutineDelegate(CoroutineMethod coroutineMethod) {
    if (!coroutineMethod) return {};
    // Started on this component, so the routine ends with the level.
    return StartRoutine(coroutineMethod());
}

}  // namespace game
