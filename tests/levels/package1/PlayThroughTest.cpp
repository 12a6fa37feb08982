// The first package played through as a child plays it: FunMammothIntro booted, then each
// level reached by completing the one before, navigation loading the next, each played from
// its own completing replay. Every level is saved as completed, and the last one hands over to
// the main menu at the package's end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/scene/Resources.h"
#include "game/progress/IEngine.h"
#include "game/progress/IGameState.h"
#include "game/progress/IGameStateManager.h"
#include "game/progress/LevelManager.h"
#include "support/CatalogueLevelTest.h"

namespace {

class PlayThroughTest : public testsupport::CatalogueLevelTest {
  protected:
    // The package's levels in play order, up to the first one not built yet.
    static std::vector<std::string> BuiltLevels(const std::string& packageID, bool& whole) {
        std::vector<std::string> levels;
        whole = true;
        const game::LevelManager* catalogue = game::LevelManager::Instance();
        const game::PackageObject* package = catalogue ? catalogue->GetPackageByID(packageID) : nullptr;
        if (!package) return levels;
        for (const auto& learningConcept : package->concepts) {
            for (const auto& level : learningConcept->levels) {
                if (!eng::Resources::HasScene(level->ID)) {
                    whole = false;
                    return levels;
                }
                levels.push_back(level->ID);
            }
        }
        return levels;
    }
    // Whether the package after `packageID` in the catalogue has its first level built.
    static bool NextPackageIsBuilt(const std::string& packageID) {
        const game::LevelManager* catalogue = game::LevelManager::Instance();
        if (!catalogue) return false;
        const auto& packages = catalogue->GetPackages();
        for (std::size_t i = 0; i + 1 < packages.size(); ++i) {
            if (packages[i]->ID != packageID) continue;
            for (const auto& learningConcept : packages[i + 1]->concepts)
                if (!learningConcept->levels.empty())
                    return eng::Resources::HasScene(learningConcept->levels.front()->ID);
            return false;
        }
        return false;
    }
};

TEST_F(PlayThroughTest, EachLevelCompletedInTurnLeadsToTheNextAndTheLastToTheMainMenu) {
    Boot("FunMammothIntro", "FunMammothIntro.json");
    const int bootFrames = FramesUntil([] { return ActiveScene() == "FunMammothIntro"; }, 120);
    ASSERT_GT(bootFrames, 0);
    bool wholePackage = false;
    const std::vector<std::string> levels = BuiltLevels("Package1", wholePackage);
    ASSERT_FALSE(levels.empty());
    ASSERT_EQ(levels.front(), "FunMammothIntro");

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string& level = levels[i];
        SCOPED_TRACE(level);
        ASSERT_GT(FramesUntil([this, i] { return completions.size() > i; }, 90 * FPS), 0) << "never completed";
        EXPECT_EQ(completions[i], level);
        if (i + 1 == levels.size()) break;
        // Navigation brings the next level on; its replay counts from the frame the level
        // first runs, as it did when the boot took `bootFrames` to get there.
        const std::string& next = levels[i + 1];
        ASSERT_GT(FramesUntil([&next] { return ActiveScene() == next; }, 120), 0) << "did not lead to " << next;
        eng::Replay replay = eng::Replay::Load(ReplayPath(next + ".json"));
        std::vector<eng::InputEvent> shifted;
        for (eng::InputEvent event : replay.events) {
            event.frame -= bootFrames;
            if (event.frame >= 1) shifted.push_back(event);
        }
        replay.events = shifted;
        eng::InputSystem::Current().Play(std::move(replay));
    }

    game::IEngine* root = game::IEngine::Instance();
    ASSERT_NE(root, nullptr);
    for (const std::string& level : levels)
        EXPECT_TRUE(root->GameStateManager().GameState().IsLevelCompleted(level)) << level;
    if (wholePackage) {
        // Past the package's last level, navigation opens the main menu on the next world,
        // once that world's first level is built; until then the child stays on the last level
        // (navigation never makes an unbuilt level current).
        if (NextPackageIsBuilt("Package1"))
            EXPECT_GT(FramesUntil([] { return ActiveScene() == "MainMenu"; }, 120), 0) << ActiveScene();
        else
            EXPECT_LT(FramesUntil([&levels] { return ActiveScene() != levels.back(); }, 120), 0)
                << ActiveScene();
    }
    RecordProperty("levels", static_cast<int>(levels.size()));
}

}  // namespace
