#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"

namespace testsupport {

// A shipped scene played headless on the virtual clock at 1280 x 720, wired like the game
// program, optionally fed a replay that sits beside the test's source file.
// The descendant of `root` at a '/'-separated path of child names ("Graphics/Head/Eye"), or
// null when a step is missing.
inline eng::GameObject* Child(eng::GameObject& root, const std::string& path) {
    eng::Transform* at = &root.transform();
    std::size_t begin = 0;
    while (at && begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        at = at->Find(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return at ? &at->gameObject() : nullptr;
}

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
