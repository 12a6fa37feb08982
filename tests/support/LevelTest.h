#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"

namespace testsupport {

// A shipped scene played headless on the virtual clock at 1280 x 720, wired like the game
// program, optionally fed a replay that sits beside the test's source file.
class LevelTest : public ::testing::Test {
  protected:
    LevelTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::Screen::SetSize(1280, 720);
        runtime.UseVirtualClock();
    }

    // Loads `scene`; with a replay (a file name next to `testFile`), the replay's frame 1 is
    // the scene's first frame.
    void PlayScene(const std::string& scene, const std::string& testFile, const std::string& replay) {
        const std::string path =
            replay.empty() ? "" : (std::filesystem::path(testFile).parent_path() / replay).string();
        ASSERT_TRUE(eng::Engine::InstallSystems(runtime, path));
        eng::SceneManager::LoadScene(scene);
    }

    eng::Runtime runtime;
};

}  // namespace testsupport
