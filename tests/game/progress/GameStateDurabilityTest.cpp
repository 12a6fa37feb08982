// Kills a process in the middle of saving the game, again and again, and checks that the next
// start always finds the last save it reported or the one it was writing: never a new game,
// never a copy kept aside, never "User data is lost".

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "game/progress/GameState.h"
#include "game/progress/GameStateManager.h"
#include "game/progress/UserPrefsIOFactory.h"

namespace {

namespace fs = std::filesystem;

std::string LevelName(int generation) {
    return "Level" + std::to_string(generation);
}

// Generation g has completed Level1 ... Levelg, in that order, and is at Levelg.
int GenerationOf(const game::GameState& state) {
    int generation = 0;
    for (const auto& [id, completed] : state.CompletedLevels()) {
        if (!completed || id != LevelName(generation + 1)) return -1;
        ++generation;
    }
    if (generation > 0 && state.CurrentLevel() != LevelName(generation)) return -1;
    return generation;
}

// The child: one more level completed and saved per generation, forever, reporting each
// generation once its save has returned.
[[noreturn]] void SaveForever(const char* folder, int reportFd) {
    eng::Log::SetEcho(false);
    eng::PersistentData::SetPath(folder);
    game::UserPrefsIOFactory factory;
    game::GameStateManager manager(factory, eng::DevicePlatform::Other, fs::path(folder) / "no-legacy");
    auto& state = static_cast<game::GameState&>(manager.GameState());
    int generation = GenerationOf(state);
    if (generation < 0) std::_Exit(5);
    for (;;) {
        ++generation;
        state.SetLevelCompleted(LevelName(generation), true);
        state.SetLevelUnblocked(LevelName(generation), true);
        state.SetCurrentLevel(LevelName(generation));
        try {
            manager.Save();
        } catch (...) {
            std::_Exit(3);
        }
        if (::write(reportFd, &generation, sizeof generation) != sizeof generation) std::_Exit(6);
    }
}

TEST(GameStateDurabilityTest, AKilledSaveLeavesTheLastSavedOrTheNextGenerationNeverANewGame) {
    const fs::path folder =
        fs::temp_directory_path() / ("icefall-gamestate-kill-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    eng::PersistentData::SetPath(folder);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int lastGeneration = 0;
    int kills = 0;
    int midWrite = 0;  // kills after which the store held the generation being written
    for (; kills < 200; ++kills) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child starts from the parent's memory: it opens the store afresh, as a new
            // start of the game would.
            ::close(report[0]);
            eng::PlayerPrefs::Reset();
            SaveForever(folder.c_str(), report[1]);
        }
        ::close(report[1]);
        // Wait (at most 10 s) for the child's first save, then kill it at a random moment.
        pollfd p{report[0], POLLIN, 0};
        const bool started = ::poll(&p, 1, 10000) == 1;
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The last generation the child saw saved.
        int reported = -1;
        for (int g = 0; ::read(report[0], &g, sizeof g) == sizeof g;)
            reported = g;
        ::close(report[0]);
        ASSERT_TRUE(started && reported > lastGeneration)
            << "the saver did not save (status " << status << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver stopped by itself: " << status;

        eng::LogCapture log;
        eng::PlayerPrefs::Reset();
        game::UserPrefsIOFactory factory;
        game::GameStateManager manager(factory, eng::DevicePlatform::Other, folder / "no-legacy");
        const auto& state = static_cast<const game::GameState&>(manager.GameState());
        ASSERT_FALSE(state.FirstLaunch()) << "a new game after kill " << kills;
        const int generation = GenerationOf(state);
        ASSERT_TRUE(generation == reported || generation == reported + 1)
            << "after kill " << kills << ": generation " << generation << ", reported " << reported;
        ASSERT_FALSE(log.Contains("User data is lost")) << "after kill " << kills;
        ASSERT_EQ(log.lines().size(), 0u) << log.lines()[0].message;
        midWrite += generation == reported + 1 ? 1 : 0;
        lastGeneration = generation;
    }
    eng::PlayerPrefs::Reset();
    eng::PersistentData::SetPath({});
    EXPECT_EQ(kills, 200);
    std::printf(
        "%d kills, reached generation %d; %d kills landed after the write but before it was reported\n",
        kills, lastGeneration, midWrite);
    // The store and at most one leftover temporary: no copy kept aside, nothing set aside.
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.tmp") << name;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
