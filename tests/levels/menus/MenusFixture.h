#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/progress/IEngine.h"
#include "game/progress/IGameState.h"
#include "game/progress/IGameStateManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/MainMenuNavigation.h"
#include "support/LevelTest.h"

namespace menustest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The build's assets with some files replaced: a temporary folder of links to the shipped
// folders, where only the folders holding a replaced file are real (and link the rest of
// their files). The previous asset folder comes back afterwards.
class OverlaidAssets {
  public:
    explicit OverlaidAssets(const std::map<std::string, std::string>& files)
        : previous_(eng::Resources::AssetRoot()) {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("icefall_menus_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(root_);
        std::vector<std::string> real;
        for (const auto& [path, text] : files)
            real.push_back(fs::path(path).parent_path().string());
        Link(previous_, root_, "", real);
        for (const auto& [path, text] : files) {
            fs::remove(root_ / path);
            std::ofstream(root_ / path, std::ios::binary) << text;
        }
        eng::Resources::SetAssetRoot(root_);
    }
    ~OverlaidAssets() {
        eng::Resources::SetAssetRoot(previous_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    OverlaidAssets(const OverlaidAssets&) = delete;
    OverlaidAssets& operator=(const OverlaidAssets&) = delete;

  private:
    static void Link(const fs::path& from, const fs::path& to, const std::string& rel,
                     const std::vector<std::string>& real) {
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            const std::string sub = rel.empty() ? name : rel + "/" + name;
            bool holdsReplaced = false;
            for (const std::string& dir : real)
                holdsReplaced |= dir == sub || dir.rfind(sub + "/", 0) == 0;
            if (entry.is_directory() && holdsReplaced) {
                fs::create_directories(to / name);
                Link(entry.path(), to / name, sub, real);
            } else {
                fs::create_symlink(entry.path(), to / name);
            }
        }
    }

    fs::path previous_;
    fs::path root_;
};

// The test catalogue beside this file: worlds Tundra (levels 1-4), Forest (5-11) and Valley.
inline std::map<std::string, std::string> TestCatalogue() {
    const fs::path here = fs::path(__FILE__).parent_path() / "catalogue";
    return {{"Xml/packages.xml", ReadFile(here / "Xml/packages.xml")},
            {"Json/learning_concepts.json", ReadFile(here / "Json/learning_concepts.json")}};
}

// A menu scene played headless at 1280 x 720 on the test catalogue, as the game program runs
// it. The saved game is seeded before the scene opens: the levels reached and the current one.
class MenusTest : public testsupport::LevelTest {
  protected:
    explicit MenusTest(std::map<std::string, std::string> files = TestCatalogue()) : assets(files) {
        game::MainMenuNavigation::Clear();
        game::LevelSelectMenu::packageID.reset();
    }
    ~MenusTest() override {
        game::MainMenuNavigation::Clear();
        game::LevelSelectMenu::packageID.reset();
    }

    // Opens `scene` once to boot the services, writes the saved game (only `reached`
    // unlocked, `current` the current level), starts the services again from that save and
    // opens `scene` afresh. A replay's frames count from the first opening (two frames before
    // the menu a child sees).
    void Open(const std::string& scene, const std::vector<std::string>& reached, const std::string& current,
              const std::function<void()>& beforeOpening = nullptr, const std::string& replay = "") {
        PlayScene(scene, __FILE__, replay);
        runtime.RunFrame();
        if (eng::GameObject* managers = eng::GameObject::Find("Managers")) {
            Seed(reached, current);
            eng::Object::DestroyImmediate(managers);
        }
        game::MainMenuNavigation::Clear();
        game::LevelSelectMenu::packageID.reset();
        if (beforeOpening) beforeOpening();
        log.Clear();  // what the boot logged is the boot's
        eng::SceneManager::LoadScene(scene);
        runtime.RunFrame();
    }

    static void Seed(const std::vector<std::string>& reached, const std::string& current) {
        game::IEngine* root = game::IEngine::Instance();
        const game::LevelManager* catalogue = game::LevelManager::Instance();
        ASSERT_TRUE(root && catalogue);
        game::IGameState& state = root->GameStateManager().GameState();
        for (const auto& package : catalogue->GetPackages())
            for (const auto& conceptRecord : package->concepts)
                for (const auto& level : conceptRecord->levels)
                    state.SetLevelUnblocked(level->ID, false);
        for (const std::string& id : reached)
            state.SetLevelUnblocked(id, true);
        state.SetCurrentLevel(current);
        root->GameStateManager().Save();
    }

    OverlaidAssets assets;
    eng::LogCapture log;
};

}  // namespace menustest
