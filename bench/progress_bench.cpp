// What the saved game costs: a start-up load plus a save of a full game through the preference
// store (written atomically and flushed to the disk), and the text alone in memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/scene/Resources.h"
#include "game/progress/GameState.h"
#include "game/progress/GameStateIO.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/HatsManager.h"
#include "game/progress/LegacyFiles.h"
#include "game/progress/SpriteCollection.h"
#include "game/progress/UserPrefsIOFactory.h"

namespace {

namespace fs = std::filesystem;

// Everything a player can have: all 112 levels unlocked and completed, the 15 hats, one worn.
void FillFullGame(game::IGameState& state) {
    for (const std::string_view level : game::legacy::AllLevels()) {
        state.SetLevelUnblocked(std::string(level), true);
        state.SetLevelCompleted(std::string(level), true);
    }
    for (const std::string_view hat : game::legacy::LegacyHats())
        state.SetHatUnblocked(std::string(hat), true);
    state.SetCurrentHatID(std::string(game::legacy::LegacyHats()[6]));
    state.SetCurrentLevel(std::string(game::legacy::AllLevels().back()));
    state.SetDateFirstLaunchInMS(1766637000000);
}

// One start of the game as far as the save goes: the preference file read and parsed, the
// game state loaded, then one save (written to a temporary, flushed, renamed, folder flushed).
void BM_GameStateLoadAndSaveThroughThePreferenceStore(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const fs::path folder =
        fs::temp_directory_path() / ("icefall-progress-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    eng::PersistentData::SetPath(folder);
    eng::PlayerPrefs::Reset();
    {
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, folder / "no-legacy");
        FillFullGame(manager.GameState());
        manager.Save();
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        eng::PlayerPrefs::Reset();
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, folder / "no-legacy");
        if (manager.GameState().FirstLaunch()) state.SkipWithError("the full game did not load");
        manager.GameState().SetLevelCompleted("FunMammothIntro", true);
        manager.Save();
        bytes = factory.GetContentIO(game::GameStateIO::CONTENTIO_NAME).Content().size();
    }
    state.counters["save_bytes"] = static_cast<double>(bytes);
    eng::PlayerPrefs::Reset();
    eng::PersistentData::SetPath({});
    fs::remove_all(folder);
}
BENCHMARK(BM_GameStateLoadAndSaveThroughThePreferenceStore)->Unit(benchmark::kMicrosecond);

// The two halves on their own: a save of the loaded game, and a start-up load.
void BM_GameStateSaveThroughThePreferenceStore(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const fs::path folder =
        fs::temp_directory_path() / ("icefall-progress-save-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    eng::PersistentData::SetPath(folder);
    eng::PlayerPrefs::Reset();
    {
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, folder / "no-legacy");
        FillFullGame(manager.GameState());
        for (auto _ : state)
            manager.Save();
    }
    eng::PlayerPrefs::Reset();
    eng::PersistentData::SetPath({});
    fs::remove_all(folder);
}
BENCHMARK(BM_GameStateSaveThroughThePreferenceStore)->Unit(benchmark::kMicrosecond);

void BM_GameStateLoadThroughThePreferenceStore(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const fs::path folder =
        fs::temp_directory_path() / ("icefall-progress-load-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    eng::PersistentData::SetPath(folder);
    eng::PlayerPrefs::Reset();
    {
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, folder / "no-legacy");
        FillFullGame(manager.GameState());
        manager.Save();
    }
    for (auto _ : state) {
        eng::PlayerPrefs::Reset();
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, folder / "no-legacy");
        benchmark::DoNotOptimize(manager.GameState().FirstLaunch());
    }
    eng::PlayerPrefs::Reset();
    eng::PersistentData::SetPath({});
    fs::remove_all(folder);
}
BENCHMARK(BM_GameStateLoadThroughThePreferenceStore)->Unit(benchmark::kMicrosecond);

// The saved text of a full game written and read back, in memory only.
void BM_GameStateSerializeAndParse(benchmark::State& state) {
    game::GameState full("FunMammothIntro");
    FillFullGame(full);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = game::GameStateIO::Serialize(full);
        auto back = game::GameStateIO::Parse(text);
        benchmark::DoNotOptimize(back);
        bytes = text.size();
    }
    state.counters["save_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GameStateSerializeAndParse)->Unit(benchmark::kMicrosecond);

void BM_GameStateSerialize(benchmark::State& state) {
    game::GameState full("FunMammothIntro");
    FillFullGame(full);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::GameStateIO::Serialize(full));
}
BENCHMARK(BM_GameStateSerialize)->Unit(benchmark::kMicrosecond);

void BM_GameStateParse(benchmark::State& state) {
    game::GameState full("FunMammothIntro");
    FillFullGame(full);
    const std::string text = game::GameStateIO::Serialize(full);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::GameStateIO::Parse(text));
}
BENCHMARK(BM_GameStateParse)->Unit(benchmark::kMicrosecond);

// The hats catalogue as the services object reads it at start: the sheet's 16 drawings found
// and parsed (rasterised later, when drawn), then the XML read and every hat checked.
void BM_HatsCatalogueRead(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const std::string xml = eng::Resources::LoadText("Xml/hats");
    std::size_t hats = 0;
    for (auto _ : state) {
        eng::SpriteCollection::ClearCache();
        eng::Sprite::ClearCache();
        const game::SpriteCollection sheet("sprites/hats", 150.0f, {0.5f, 0.0f});
        hats = game::HatsManager::ParseHats(xml, "Xml/hats.xml", [&sheet](std::string_view name) {
                   return sheet.HasSprite(name);
               }).size();
    }
    state.counters["hats"] = static_cast<double>(hats);
}
BENCHMARK(BM_HatsCatalogueRead)->Unit(benchmark::kMicrosecond);

}  // namespace
