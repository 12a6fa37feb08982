#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace {

using enginetest::Count;
using enginetest::Journal;
using enginetest::Recorder;

class SceneManagerTest : public ::testing::Test, public enginetest::SceneFixture {
  protected:
    void SetUp() override {
        WriteScene("Menu", R"({"objects": [{"name": "menu", "components": [{"type": "Recorder"}]}]})");
        WriteScene("Level", R"({"objects": [{"name": "level", "components": [{"type": "Recorder"}]}]})");
        WriteScene("Overlay", R"({"objects": [{"name": "overlay"}]})");
    }
};

// Loads a scene from its Update, once.
class Loader : public eng::Behaviour {
  public:
    std::string scene;
    void Update() override {
        if (scene.empty()) return;
        eng::SceneManager::LoadScene(scene);
        scene.clear();
        Journal().push_back("asked");
    }
};

// Asks for another scene as soon as it wakes (a level that redirects to a menu).
class LoadOnAwake : public eng::Behaviour {
  public:
    std::string scene;
    void Awake() override { eng::SceneManager::LoadScene(scene); }
};

ICEFALL_REFLECT(LoadOnAwake, eng::Behaviour) {
    type.Field("scene", &LoadOnAwake::scene);
}

TEST_F(SceneManagerTest, LoadAskedForByACallbackOfALoadWaitsForTheFramesEnd) {
    WriteScene("Redirect", R"({"objects": [{"name": "redirect", "components": [
        {"type": "LoadOnAwake", "scene": "Level"}, {"type": "Recorder"}]}]})");
    eng::SceneManager::LoadScene("Redirect");
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Redirect");
    EXPECT_EQ(Count("Awake:redirect"), 1);
    runtime.RunFrame();
    EXPECT_EQ(Count("Update:redirect"), 1);
    EXPECT_EQ(Count("OnDestroy:redirect"), 1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Level");

    // Same for a scene-loaded subscriber.
    const int sub = eng::SceneManager::SubscribeSceneLoaded([](eng::Scene& s, eng::LoadSceneMode) {
        if (s.name() == "Menu") eng::SceneManager::LoadScene("Overlay");
    });
    eng::SceneManager::LoadScene("Menu");
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Menu");
    runtime.RunFrame();
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Overlay");
    eng::SceneManager::UnsubscribeSceneLoaded(sub);
}

TEST_F(SceneManagerTest, SingleLoadDestroysEverythingNotMarkedToSurvive) {
    eng::SceneManager::LoadScene("Menu");
    eng::GameObject* keeper = eng::GameObject::Create("keeper");
    keeper->AddComponent<Recorder>();
    eng::GameObject* child = eng::GameObject::Create("keeperChild");
    child->transform().SetParent(&keeper->transform());
    eng::SceneManager::DontDestroyOnLoad(child);  // the whole hierarchy survives
    eng::SceneManager::LoadScene("Overlay", eng::LoadSceneMode::Additive);
    eng::Ref<eng::GameObject> menu(eng::GameObject::Find("menu"));
    eng::Ref<eng::GameObject> overlay(eng::GameObject::Find("overlay"));
    runtime.RunFrame();

    eng::SceneManager::LoadScene("Level");
    EXPECT_FALSE(menu);
    EXPECT_FALSE(overlay);
    EXPECT_EQ(Count("OnDestroy:menu"), 1);
    EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
    EXPECT_NE(eng::GameObject::Find("keeperChild"), nullptr);
    EXPECT_EQ(Count("OnDestroy:keeper"), 0);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_EQ(eng::SceneManager::loadedScenes().size(), 1u);
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    runtime.RunFrame();
    EXPECT_EQ(Count("Update:keeper"), 2);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsWhatIsLoadedAndUnloadRemovesOneScene) {
    eng::SceneManager::LoadScene("Menu");
    eng::SceneManager::LoadScene("Overlay", eng::LoadSceneMode::Additive);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_NE(eng::GameObject::Find("menu"), nullptr);
    EXPECT_NE(eng::GameObject::Find("overlay"), nullptr);
    eng::SceneManager::UnloadScene("Menu");
    EXPECT_EQ(eng::GameObject::Find("menu"), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Overlay");
}

TEST_F(SceneManagerTest, LoadAskedForDuringAFrameHappensAtTheFramesEnd) {
    eng::SceneManager::LoadScene("Menu");
    eng::GameObject* loader = eng::GameObject::Create("loader");
    eng::SceneManager::DontDestroyOnLoad(loader);
    loader->AddComponent<Loader>()->scene = "Level";
    runtime.RunFrame();
    EXPECT_LT(enginetest::IndexOf("asked"), enginetest::IndexOf("LateUpdate:menu"));
    EXPECT_LT(enginetest::IndexOf("LateUpdate:menu"), enginetest::IndexOf("OnDestroy:menu"));
    EXPECT_LT(enginetest::IndexOf("OnDestroy:menu"), enginetest::IndexOf("Awake:level"));
    EXPECT_NE(eng::GameObject::Find("level"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadCompletesAtTheEndOfTheNextFrameAndNotifies) {
    std::vector<std::string> loaded;
    const int sub = eng::SceneManager::SubscribeSceneLoaded([&](eng::Scene& s, eng::LoadSceneMode mode) {
        loaded.push_back(s.name() + (mode == eng::LoadSceneMode::Additive ? "+" : ""));
    });
    auto op = eng::SceneManager::LoadSceneAsync("Overlay", eng::LoadSceneMode::Additive);
    int completions = 0;
    op->OnCompleted([&](eng::AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(eng::GameObject::Find("overlay"), nullptr);
    runtime.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(eng::GameObject::Find("overlay"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Overlay+"}));
    eng::SceneManager::UnsubscribeSceneLoaded(sub);
    eng::SceneManager::LoadScene("Menu");
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(SceneManagerTest, FailedAsyncLoadIsDoneWithAnErrorAndChangesNothing) {
    eng::SceneManager::LoadScene("Menu");
    WriteScene("Broken", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    auto op = eng::SceneManager::LoadSceneAsync("Broken");
    auto missing = eng::SceneManager::LoadSceneAsync("Missing");
    runtime.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("scenes/Broken.json: objects[0].components[0].type"), std::string::npos)
        << op->error();
    EXPECT_TRUE(missing->failed());
    EXPECT_NE(eng::GameObject::Find("menu"), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Broken"), 1);
}

TEST_F(SceneManagerTest, NewObjectsGoToTheActiveScene) {
    eng::SceneManager::LoadScene("Menu");
    eng::SceneManager::LoadScene("Overlay", eng::LoadSceneMode::Additive);
    eng::SceneManager::SetActiveScene(*eng::SceneManager::GetSceneByName("Overlay"));
    EXPECT_EQ(eng::GameObject::Create("fresh")->scene()->name(), "Overlay");
}

}  // namespace
