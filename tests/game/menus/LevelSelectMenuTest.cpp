// Loading a level from the level selection when the navigation cannot: the loading screen
// never stays up, and the failure is logged.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/menus/LevelSelectMenu.h"
#include "game/shell/LoadingScreenManager.h"

namespace {

// A navigation whose GotoLevel throws, as a broken one might.
class ThrowingNavigation : public eng::Behaviour, public game::ILevelNavigationManager {
  public:
    // Adding the component makes it the current navigation. The second test relies on this, as it
    // calls LoadLevel without running a frame in between; the first test never adds one and so has
    // no navigation.
    void Awake() override { SetInstance(eng::Ref<game::ILevelNavigationManager>(this)); }
    const std::string& CurrentLevelID() const override { return none; }
    const game::LevelNavInfo* CurrentLevel() const override { return nullptr; }
    void GotoNextLevel() override {}
    void GotoPrevLevel() override {}
    void LoadMainMenu() override {}
    void GotoLevel(const std::string& levelID) override {
        // Counted before the throw, so the attempt is recorded even though the call never returns
        // normally.
        ++asked;
        throw std::runtime_error("the catalogue is gone: " + levelID);
    }
    // Three events share one source, which is enough to satisfy the interface because these tests
    // raise none of them.
    game::LevelNavEvent& LevelStartEvent() override { return start; }
    game::LevelNavEvent& LevelChangedEvent() override { return start; }
    game::LevelNavEvent& LevelUnloadedEvent() override { return start; }
    game::LevelCompletedSource& LevelCompletedEvent() override { return completed; }
    game::LevelLoadFailedSource& LevelLoadFailedEvent() override { return failed; }

    int asked = 0;
    std::string none;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelNavEventArgs> start;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelCompletedEventArgs> completed;
    game::EventHandlers<game::ILevelNavigationManager, game::LevelLoadFailedEventArgs> failed;
};

class LevelSelectMenuLoadTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the log already captures while the systems
    // and the two objects are set up.
    LevelSelectMenuLoadTest() {
        runtime.UseVirtualClock();
        eng::Engine::InstallSystems(runtime, "");
        loading = eng::GameObject::Create("LoadingScreen")->AddComponent<game::LoadingScreenManager>();
        menu = eng::GameObject::Create("LevelSelectMenu")->AddComponent<game::LevelSelectMenu>();
    }
    // Declared first and so destroyed last, after the log capture.
    eng::Runtime runtime;
    eng::LogCapture log;
    game::LoadingScreenManager* loading = nullptr;
    game::LevelSelectMenu* menu = nullptr;
};

TEST_F(LevelSelectMenuLoadTest, WithoutNavigationNothingIsShownAndTheFailureIsLogged) {
    menu->LoadLevel("Somewhere");
    EXPECT_FALSE(loading->gameObject().activeSelf());
    // The flag must not stay set after a load that could not begin, or the menu would go on as if
    // one were under way.
    EXPECT_FALSE(menu->loadStarted());
    EXPECT_EQ(log.Count(eng::LogSeverity::Error,
                        "Level ID = Somewhere cannot be loaded: there is no level navigation"),
              1);
}

TEST_F(LevelSelectMenuLoadTest, ANavigationThatThrowsTakesTheLoadingScreenDownAndGivesTheTapsBack) {
    auto* navigation = eng::GameObject::Create("Navigation")->AddComponent<ThrowingNavigation>();
    menu->LoadLevel("Somewhere");
    EXPECT_EQ(navigation->asked, 1);
    EXPECT_FALSE(loading->gameObject().activeSelf());
    EXPECT_FALSE(menu->loadStarted());
    // The text in parentheses is the exception's own message, which ThrowingNavigation builds from
    // the ID it was given. This shows both that the right level was asked for and that the reason
    // reaches the log.
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning,
                        "Level ID = Somewhere could not be loaded (the catalogue is gone: Somewhere)"),
              1);
    // The same call again checks behaviour and not just the flag: the count reaches 2 only if the
    // failed attempt left nothing that turns a later one away.
    menu->LoadLevel("Somewhere");
    EXPECT_EQ(navigation->asked, 2) << "a later tap is taken again";
    // The throw is dealt with inside LoadLevel and reported as a warning, never as an unhandled
    // exception.
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

}  // namespace
