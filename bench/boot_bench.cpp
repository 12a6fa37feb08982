// What the game's start costs before the first level: the shipped catalogue read and its level
// chain built, and the persistent Managers object made from its template with a full saved
// game on disk (the save read, the catalogue, the learning concepts, the chain).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/LegacyFiles.h"
#include "game/progress/LevelNavigationManager.h"
#include "game/progress/PackagesXMLReader.h"
#include "game/progress/UserPrefsIOFactory.h"

namespace {

namespace fs = std::filesystem;

// The catalogue file read from disk (as the first boot does: nothing is cached yet), parsed,
// and the 112 levels linked into the chain.
void BM_ShippedCatalogueReadAndChainBuilt(benchmark::State& state) {
    std::size_t levels = 0;
    for (auto _ : state) {
        const std::string text = eng::Resources::LoadText("Xml/packages");
        const auto packages = game::PackagesXMLReader::LoadFromXml(text);
        const auto chain = game::LevelNavigationManager::BuildChain(packages);
        levels = chain.size();
        benchmark::DoNotOptimize(chain.data());
    }
    if (levels != 112) state.SkipWithError("the shipped catalogue does not hold 112 levels");
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_ShippedCatalogueReadAndChainBuilt)->Unit(benchmark::kMicrosecond);

// The Managers template made in a fresh run, with a saved game of every level unlocked and
// completed in the preference file: the template parsed, the preference file read and the save parsed, the
// catalogue and the learning concepts read, the chain built and the current level found.
void BM_ManagersMadeWithTheSaveLoaded(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const fs::path folder = fs::temp_directory_path() / ("icefall-boot-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    eng::PersistentData::SetPath(folder);
    eng::PlayerPrefs::Reset();
    {
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, folder / "no-legacy");
        for (const std::string_view level : game::legacy::AllLevels()) {
            manager.GameState().SetLevelUnblocked(std::string(level), true);
            manager.GameState().SetLevelCompleted(std::string(level), true);
        }
        manager.GameState().SetCurrentLevel("RewardSymbRepB");
        manager.Save();
    }
    std::string current;
    for (auto _ : state) {
        state.PauseTiming();
        eng::PlayerPrefs::Reset();
        // As at a real start: the template not parsed yet.
        eng::Resources::ClearCache();
        {
            eng::Runtime runtime;
            runtime.UseVirtualClock();
            eng::Engine::InstallSystems(runtime, "");
            state.ResumeTiming();
            eng::InstantiateTemplate("shell/Managers");
            state.PauseTiming();
            auto* navigation = game::ILevelNavigationManager::Instance();
            current = navigation ? navigation->CurrentLevelID() : std::string();
        }
        state.ResumeTiming();
    }
    if (current != "RewardSymbRepB") state.SkipWithError("the saved current level was not found");
    eng::PlayerPrefs::Reset();
    eng::PersistentData::SetPath({});
    fs::remove_all(folder);
}
BENCHMARK(BM_ManagersMadeWithTheSaveLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace
