/*
 * Wakes the component that brings in the shared service objects and checks what it leaves behind.
 * Place hands it three template paths, and waking it makes the managers, the loading screen and
 * the music player in that order, skipping those that already exist. The outcome is read from the
 * object list, the singleton accessors and the captured log. The objects belong to the current
 * runtime, so a case that must start without services installs a runtime of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/progress/IEngine.h"
#include "game/services/MainThemeMusicPlayer.h"
#include "game/shell/EngineBhvr.h"
#include "game/shell/EnsureSingletonsExist.h"
#include "game/shell/LoadingScreenManager.h"

namespace {

using eng::GameObject;
using eng::LogSeverity;
using game::EnsureSingletonsExist;
using game::LoadingScreenManager;

const char* MANAGERS = "shell/Managers";
const char* LOADING_SCREEN = "shell/LoadingScreen";
const char* MUSIC = "shell/MainThemeMusicPlayer";

class EnsureSingletonsExistTest : public shelltest::ShellFixture {
  protected:
    // The sleep timeout is static and outlives the runtime. Creating the service root sets it to
    // NeverSleep, so it is put back for the tests that follow.
    ~EnsureSingletonsExistTest() override { eng::Screen::SetSleepTimeout(eng::SleepTimeout::SystemSetting); }

    // A scene object carrying the component with these templates, woken as a scene load
    // wakes it (the fields are set before its creation step runs).
    static GameObject* Place(const std::string& managers, const std::string& loadingScreen,
                             const std::string& music) {
        GameObject* go = GameObject::Create("LevelRoot");
        go->SetActive(false);
        auto* ensure = go->AddComponent<EnsureSingletonsExist>();
        ensure->managersPrefab.path = managers;
        ensure->LoadingScreenPrefab.path = loadingScreen;
        ensure->mainThemeMusicPlayerPrefab.path = music;
        // The creation step runs inside this call, so callers can check objects and log right
        // after Place, with no frame in between.
        go->SetActive(true);
        return go;
    }
    static int LoadingScreens() {
        // The overlay hides itself on creation, so the search must include inactive objects
        // (true); otherwise a healthy screen would count as 0.
        return static_cast<int>(GameObject::FindObjectsOfType<LoadingScreenManager>(true).size());
    }
};

TEST(RemoveInstantiationSuffixTest, EveryCloneSuffixGoes) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // The text is removed wherever it stands, not just at the end, and as often as it occurs. A
    // name made of nothing else becomes empty, while "(Clone" lacks the closing bracket and stays
    // as it is.
    const Case cases[] = {
        {"Managers(Clone)", "Managers"},
        {"Managers(Clone)(Clone)", "Managers"},
        {"Loading(Clone)Screen", "LoadingScreen"},
        {"(Clone)", ""},
        {"MainThemeMusicPlayer", "MainThemeMusicPlayer"},
        {"(Clone", "(Clone"},
    };
    eng::Runtime runtime;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        EnsureSingletonsExist::RemoveInstantiationSuffix(*go);
        EXPECT_EQ(c.expected, go->name) << c.name;
    }
}

TEST_F(EnsureSingletonsExistTest, ASceneOpenedDirectlyGetsTheServicesAndASecondSceneMakesNoCopies) {
    Place(MANAGERS, LOADING_SCREEN, MUSIC);
    ASSERT_EQ(0, log.Count(LogSeverity::Exception));
    GameObject* managers = GameObject::Find(EnsureSingletonsExist::MANAGERS_GO_NAME);
    ASSERT_NE(nullptr, managers);
    EXPECT_NE(nullptr, managers->GetComponent<game::EngineBhvr>());
    EXPECT_NE(nullptr, game::IEngine::Instance());
    ASSERT_NE(nullptr, LoadingScreenManager::Instance());
    EXPECT_FALSE(LoadingScreenManager::Instance()->gameObject().activeSelf()) << "hidden until shown";
    GameObject* music = GameObject::Find(EnsureSingletonsExist::MAIN_THEME_PLAYER_GO_NAME);
    ASSERT_NE(nullptr, music);
    EXPECT_NE(nullptr, music->GetComponent<game::MainThemeMusicPlayer>());
    EXPECT_EQ(std::vector<std::string>{}, NamesWithClone());

    // The next scene replaces this one; the services stay, and its own EnsureSingletonsExist
    // finds them.
    runtime.RunFrame();
    eng::SceneManager::LoadScene("EngineSmoke");
    Place(MANAGERS, LOADING_SCREEN, MUSIC);
    runtime.RunFrames(2);
    EXPECT_EQ(1, CountNamed(EnsureSingletonsExist::MANAGERS_GO_NAME));
    EXPECT_EQ(1, CountNamed(EnsureSingletonsExist::MAIN_THEME_PLAYER_GO_NAME));
    EXPECT_EQ(1, LoadingScreens());
    // A count of 1 would also hold if the second scene had replaced the object; the same pointer
    // shows that the first one was kept.
    EXPECT_EQ(managers, GameObject::Find(EnsureSingletonsExist::MANAGERS_GO_NAME));
    EXPECT_EQ(0, log.Count(LogSeverity::Exception));
    EXPECT_EQ(0, log.Count(LogSeverity::Error));
}

TEST_F(EnsureSingletonsExistTest, AMissingTemplateRaisesItsMessageAndTheLaterStepsDoNotRun) {
    struct Case {
        const char* managers;
        const char* loadingScreen;
        const char* music;
        const char* message;
        int managersMade, loadingScreensMade, musicMade;
    };
    // The counts follow the order of creation: without a loading screen path the managers are
    // already made when the exception comes, which gives 1, 0, 0.
    const Case cases[] = {
        {"", LOADING_SCREEN, MUSIC, EnsureSingletonsExist::NO_MANAGERS_PREFAB, 0, 0, 0},
        {MANAGERS, "", MUSIC, EnsureSingletonsExist::NO_LOADING_SCREEN_PREFAB, 1, 0, 0},
        {MANAGERS, LOADING_SCREEN, "", EnsureSingletonsExist::NO_MAIN_THEME_PREFAB, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Services left by the case before would be found and their templates not asked for, so no
        // message would be raised. A new runtime starts without them.
        eng::Runtime run;
        run.UseVirtualClock();
        eng::Engine::InstallSystems(run, "");
        log.Clear();
        Place(c.managers, c.loadingScreen, c.music);
        EXPECT_EQ(1, log.Count(LogSeverity::Exception, c.message));
        EXPECT_EQ(1, log.Count(LogSeverity::Exception)) << "only that one";
        EXPECT_EQ(c.managersMade, CountNamed(EnsureSingletonsExist::MANAGERS_GO_NAME));
        EXPECT_EQ(c.loadingScreensMade, LoadingScreens());
        EXPECT_EQ(c.musicMade, CountNamed(EnsureSingletonsExist::MAIN_THEME_PLAYER_GO_NAME));
    }
}

TEST_F(EnsureSingletonsExistTest, ServicesAlreadyThereNeedNoTemplates) {
    Place(MANAGERS, LOADING_SCREEN, MUSIC);
    log.Clear();
    // A scene whose EnsureSingletonsExist names none: nothing is missing, so nothing is raised.
    Place("", "", "");
    EXPECT_EQ(0, log.Count(LogSeverity::Exception));
}

}  // namespace
