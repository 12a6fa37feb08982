// Shared main of every test program. Tests never need a display or a sound card, and never
// touch a user's saved game: SDL's drivers default to dummy ones and the per-user data folder
// (XDG_DATA_HOME, under which SDL_GetPrefPath lives) is a fresh temporary folder removed at exit.
// The engine's built-in types are registered first, as every program does, so a test's bare
// Runtime loads any scene the game can.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Engine.h"

namespace {

std::string& TempDataHome() {
    static std::string path;
    return path;
}

void RemoveTempDataHome() {
    std::error_code ec;
    if (!TempDataHome().empty()) std::filesystem::remove_all(TempDataHome(), ec);
}

void UseTempDataHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "icefall-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    TempDataHome() = pattern;
    ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    std::atexit(RemoveTempDataHome);
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    UseTempDataHome();
    eng::Engine::RegisterBuiltInTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
