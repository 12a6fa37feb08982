// Kills a process in the middle of rewriting the preference store, again and again, and
// checks that the store always opens with one whole record: the old one or the new one.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

constexpr const char* CHILD_ENV = "ICEFALL_PREFS_REWRITER";
constexpr const char* READY_FD_ENV = "ICEFALL_PREFS_READY_FD";

// A record that shows a mix: every part carries the same generation number, and it is
// large enough (about 64 KB) that a kill often lands inside the write.
std::string Record(int generation) {
    const std::string tag = "<" + std::to_string(generation) + ">";
    std::string s;
    while (s.size() < 64000)
        s += tag;
    return s;
}

// The child: rewrites the store forever, telling the parent after its first save.
[[noreturn]] void RewriteForever(const char* file, int readyFd) {
    eng::Log::SetEcho(false);
    eng::PreferenceStore store(file);
    int generation = store.GetInt("generation", 0);
    for (bool first = true;; first = false) {
        ++generation;
        store.SetInt("generation", generation);
        store.SetString("record", Record(generation));
        if (!store.Save().ok()) std::_Exit(3);
        if (first) {
            const char ready = 'r';
            (void)::write(readyFd, &ready, 1);
        }
    }
}

// Runs before the test framework when this program is started as the rewriter.
const bool kRewriter = [] {
    if (const char* file = std::getenv(CHILD_ENV)) {
        const char* fd = std::getenv(READY_FD_ENV);
        RewriteForever(file, fd ? std::atoi(fd) : -1);
    }
    return false;
}();

TEST(PreferenceDurabilityTest, AKilledWriterLeavesTheOldOrTheNewRecordNeverAMix) {
    testsupport::TempFolder folder;
    const std::string file = (folder.path() / "prefs.json").string();
    {
        eng::PreferenceStore seed(file);
        seed.SetInt("generation", 0);
        seed.SetString("record", Record(0));
        ASSERT_TRUE(seed.Save().ok());
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int lastGeneration = 0;
    int kills = 0;
    int movedOn = 0;
    for (; kills < 60; ++kills) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::setenv(CHILD_ENV, file.c_str(), 1);
            ::setenv(READY_FD_ENV, std::to_string(ready[1]).c_str(), 1);
            ::execl("/proc/self/exe", "/proc/self/exe", "--gtest_list_tests", static_cast<char*>(nullptr));
            std::_Exit(4);
        }
        ::close(ready[1]);
        // Wait (at most 10 s) until the child has saved once, then kill it at a random moment.
        pollfd p{ready[0], POLLIN, 0};
        const int polled = ::poll(&p, 1, 10000);
        char byte = 0;
        const bool started = polled == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the rewriter did not start (status " << status << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the rewriter stopped by itself: " << status;

        eng::LogCapture log;
        eng::PreferenceStore store(file);
        const int generation = store.GetInt("generation", -1);
        ASSERT_GE(generation, lastGeneration) << "after kill " << kills;
        ASSERT_EQ(store.GetString("record"), Record(generation)) << "after kill " << kills;
        ASSERT_EQ(log.lines().size(), 0u) << log.lines()[0].message;
        movedOn += generation > lastGeneration ? 1 : 0;
        lastGeneration = generation;
    }
    EXPECT_EQ(kills, 60);
    EXPECT_GT(movedOn, 0);
    std::printf("%d kills, the store moved on after %d of them, to generation %d\n", kills, movedOn,
                lastGeneration);
    // Only the store itself and at most one leftover temporary file.
    for (const std::string& name : folder.Names())
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.tmp") << name;
}

}  // namespace
