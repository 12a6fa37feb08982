/*
 * Shows the loading overlay and checks that the end of a load takes it down exactly once. Showing
 * it activates its object and subscribes to scene loads, failed scene loads and the navigation's
 * failed levels; the first of these to arrive hides it and drops the handlers. Tests cause those
 * events through SceneManager or FakeNavigation, then read visibility, subscription counts and
 * HideCounter. The fixture's constructor makes the instance, so a test begins with it created and
 * hidden.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Object.h"
#include "engine/scene/Instantiate.h"
#include "game/shell/LoadingScreenManager.h"

namespace {

using eng::GameObject;
using eng::LogSeverity;
using game::LoadingScreenManager;

// Counts how often the overlay was taken down.
class HideCounter : public eng::Behaviour {
  public:
    int hidden = 0;
    void OnDisable() override { ++hidden; }
};

class LoadingScreenManagerTest : public shelltest::ShellFixture {
  protected:
    LoadingScreenManagerTest() {
        GameObject* go = GameObject::Create("LoadingScreen");
        // The counter goes on while the object is still active; adding the manager then
        // deactivates the object, which the counter hears.
        counter = go->AddComponent<HideCounter>();
        screen = go->AddComponent<LoadingScreenManager>();
        counter->hidden = 0;  // its own creation hides it once
    }
    bool Shown() const { return screen->gameObject().activeSelf(); }
    static void LoadAdditive(const char* scene) {
        // A single load would destroy the test's own navigation object, which is not marked to
        // survive one. The load is asynchronous, so callers must run frames before checking.
        eng::SceneManager::LoadSceneAsync(scene, eng::LoadSceneMode::Additive);
    }

    HideCounter* counter = nullptr;
    // Plain pointers: a test that destroys the overlay must not use screen or counter afterwards.
    LoadingScreenManager* screen = nullptr;
};

TEST_F(LoadingScreenManagerTest, TheFirstIsTheInstanceSurvivesSceneLoadsAndStartsHidden) {
    EXPECT_EQ(screen, LoadingScreenManager::Instance());
    EXPECT_FALSE(Shown());
    eng::SceneManager::LoadScene("EngineSmoke");
    runtime.RunFrame();
    EXPECT_EQ(screen, LoadingScreenManager::Instance()) << "kept across a single load";
}

TEST_F(LoadingScreenManagerTest, ShownTwiceItIsSubscribedOnceAndHiddenOnceOnTheNextLoad) {
    auto* navigation = GameObject::Create("Navigation")->AddComponent<shelltest::FakeNavigation>();
    screen->ShowLoadingScreenUntilSceneLoaded();
    screen->ShowLoadingScreenUntilSceneLoaded();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(1, screen->sceneLoadedSubscriptions());
    EXPECT_EQ(1, screen->sceneLoadFailedSubscriptions());
    runtime.RunFrame();
    EXPECT_TRUE(Shown()) << "nothing loaded yet";

    LoadAdditive("EngineSmoke");
    runtime.RunFrames(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(1, counter->hidden);
    EXPECT_EQ(0, screen->sceneLoadedSubscriptions());
    EXPECT_EQ(0, screen->sceneLoadFailedSubscriptions());
    EXPECT_TRUE(navigation->failed.empty()) << "no handler of the first showing is left";

    // No handler is left on the scene loads either: shown by other means, a load leaves it.
    screen->gameObject().SetActive(true);
    LoadAdditive("EngineSmoke");
    runtime.RunFrames(2);
    EXPECT_TRUE(Shown());
    screen->gameObject().SetActive(false);
    // Hiding it by hand on the line above raised the counter to 2. Set back to 1, it reads 2 again
    // only if the next showing ends in a single hide.
    counter->hidden = 1;
    screen->ShowLoadingScreenUntilSceneLoaded();
    LoadAdditive("EngineSmoke");
    runtime.RunFrames(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(2, counter->hidden);
}

TEST_F(LoadingScreenManagerTest, AFailedLoadTakesItDown) {
    screen->ShowLoadingScreenUntilSceneLoaded();
    LoadAdditive("NoSuchScene");
    runtime.RunFrames(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(1, counter->hidden);
    EXPECT_EQ(1, log.Count(LogSeverity::Error, "NoSuchScene"));
}

TEST_F(LoadingScreenManagerTest, ALevelTheNavigationCannotLoadTakesItDown) {
    auto* navigation = GameObject::Create("Navigation")->AddComponent<shelltest::FakeNavigation>();
    navigation->refuse = true;
    screen->ShowLoadingScreenUntilSceneLoaded();
    screen->ShowLoadingScreenUntilSceneLoaded();
    EXPECT_EQ(1, screen->levelLoadFailedSubscriptions());
    // FakeNavigation raises the failure inside this call, so the checks below run without a frame.
    navigation->GotoLevel("FunJenga");
    EXPECT_FALSE(Shown()) << "at once: no scene load is coming";
    EXPECT_EQ(1, counter->hidden);
    EXPECT_TRUE(navigation->failed.empty()) << "it unsubscribed";
}

TEST_F(LoadingScreenManagerTest, DestroyedWhileShownItLeavesNoHandlerBehind) {
    auto* navigation = GameObject::Create("Navigation")->AddComponent<shelltest::FakeNavigation>();
    screen->ShowLoadingScreenUntilSceneLoaded();
    eng::Object::DestroyImmediate(&screen->gameObject());
    EXPECT_EQ(nullptr, LoadingScreenManager::Instance());
    EXPECT_TRUE(navigation->failed.empty());
    LoadAdditive("EngineSmoke");
    // One load that succeeds and one that fails, so that a handler left on either event would be
    // called for the destroyed overlay.
    LoadAdditive("NoSuchScene");
    runtime.RunFrames(2);
    EXPECT_EQ(0, log.Count(LogSeverity::Exception));
}

TEST_F(LoadingScreenManagerTest, ASecondOneLogsAndDestroysItself) {
    GameObject* second = GameObject::Create("LoadingScreen2");
    second->AddComponent<LoadingScreenManager>();
    EXPECT_EQ(1, log.Count(LogSeverity::Error, LoadingScreenManager::MULTIPLE_INSTANCES));
    // The second object is destroyed during the next frame, so the Ref is taken while the pointer
    // is still valid.
    const eng::Ref<GameObject> secondRef(second);
    runtime.RunFrame();
    EXPECT_FALSE(secondRef) << "destroyed";
    EXPECT_EQ(screen, LoadingScreenManager::Instance());
}

TEST_F(LoadingScreenManagerTest, TheShippedTemplateIsAHiddenOverlay) {
    // The fixture's overlay has to go first, or the template's would be the second instance and
    // destroy itself.
    eng::Object::DestroyImmediate(&screen->gameObject());
    GameObject* overlay = eng::InstantiateTemplate("shell/LoadingScreen");
    ASSERT_NE(nullptr, LoadingScreenManager::Instance());
    EXPECT_EQ(overlay, &LoadingScreenManager::Instance()->gameObject());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(0, log.Count(LogSeverity::Exception));
    EXPECT_EQ(0, log.Count(LogSeverity::Error));
}

}  // namespace
