/*
 * Checks when scene loads and unloads take effect, in what order callbacks run around them, and
 * which objects live on. Scenes are small JSON files, and objects with a Recorder leave entries
 * such as "OnDestroy:menu" in a shared journal, which the tests count or compare by position. A
 * load called straight from a test body is expected to be finished on return, while one asked for
 * from a callback waits for the end of a frame, so those tests call runtime.RunFrame() before
 * looking at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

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
        // No Recorder here, so the overlay object leaves nothing in the journal; tests follow it
        // with Find or a Ref instead.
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
        // Cleared after the request, so later Updates return early and a surviving Loader does not
        // ask again.
        scene.clear();
        // Pushed once LoadScene has returned: had the load run on the spot, "OnDestroy:menu" would
        // stand before this entry.
        Journal().push_back("asked");
    }
};

// Asks for another scene as soon as it wakes (a level that redirects to a menu).
class LoadOnAwake : public eng::Behaviour {
  public:
    // Filled from the JSON key of the same name, and it must be set before Awake reads it.
    std::string scene;
    void Awake() override { eng::SceneManager::LoadScene(scene); }
};

// Lets scene JSON create the component by its type name and fill its field. Loader needs no such
// entry because tests add it directly with AddComponent.
ICEFALL_REFLECT(LoadOnAwake, eng::Behaviour) {
    type.Field("scene", &LoadOnAwake::scene);
}

TEST_F(SceneManagerTest, LoadAskedForByACallbackOfALoadWaitsForTheFramesEnd) {
    WriteScene("Redirect", R"({"objects": [{"name": "redirect", "components": [
        {"type": "LoadOnAwake", "scene": "Level"}, {"type": "Recorder"}]}]})");
    // Awake asks for Level while Redirect is still loading. The request has to wait, so Redirect
    // is the active scene when this call returns and its Recorder has woken once.
    eng::SceneManager::LoadScene("Redirect");
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Redirect");
    EXPECT_EQ(Count("Awake:redirect"), 1);
    runtime.RunFrame();
    // The redirecting scene still gets one whole frame: it is updated first and destroyed only
    // when the waiting load runs.
    EXPECT_EQ(Count("Update:redirect"), 1);
    EXPECT_EQ(Count("OnDestroy:redirect"), 1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Level");

    // Same for a scene-loaded subscriber.
    const int sub = eng::SceneManager::SubscribeSceneLoaded([](eng::Scene& s, eng::LoadSceneMode) {
        // The name test stops the chain: when Overlay loads in its turn, the subscriber is called
        // again and must not ask for another load.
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
    // Parented before the child is marked below, so that keeper already belongs to the hierarchy
    // being kept. Only the child is passed, which shows that marking reaches up to its parent.
    child->transform().SetParent(&keeper->transform());
    eng::SceneManager::DontDestroyOnLoad(child);  // the whole hierarchy survives
    eng::SceneManager::LoadScene("Overlay", eng::LoadSceneMode::Additive);
    // Taken while both objects exist, so that after the load they can be tested for a destroyed
    // object, which a raw pointer could not tell.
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
    // Only Level counts as loaded: the set that holds keeper has a scene name of its own but is
    // not in this list.
    EXPECT_EQ(eng::SceneManager::loadedScenes().size(), 1u);
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    runtime.RunFrame();
    // One Update from the frame before the load and one from the frame after it, so a survivor
    // keeps running and is not updated twice in a frame.
    EXPECT_EQ(Count("Update:keeper"), 2);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsWhatIsLoadedAndUnloadRemovesOneScene) {
    eng::SceneManager::LoadScene("Menu");
    eng::SceneManager::LoadScene("Overlay", eng::LoadSceneMode::Additive);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_NE(eng::GameObject::Find("menu"), nullptr);
    EXPECT_NE(eng::GameObject::Find("overlay"), nullptr);
    // Menu is the active scene here, so removing it must also hand the active role to Overlay.
    // Outside a frame the removal is done when the call returns.
    eng::SceneManager::UnloadScene("Menu");
    EXPECT_EQ(eng::GameObject::Find("menu"), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Overlay");
}

TEST_F(SceneManagerTest, LoadAskedForDuringAFrameHappensAtTheFramesEnd) {
    eng::SceneManager::LoadScene("Menu");
    eng::GameObject* loader = eng::GameObject::Create("loader");
    // Kept out of Menu, so the loader survives the load that its own Update asks for.
    eng::SceneManager::DontDestroyOnLoad(loader);
    loader->AddComponent<Loader>()->scene = "Level";
    runtime.RunFrame();
    // Together the three comparisons fix one order: the request in Update, the old scene's
    // LateUpdate in the same frame, its destruction, then the new scene's Awake.
    EXPECT_LT(enginetest::IndexOf("asked"), enginetest::IndexOf("LateUpdate:menu"));
    EXPECT_LT(enginetest::IndexOf("LateUpdate:menu"), enginetest::IndexOf("OnDestroy:menu"));
    EXPECT_LT(enginetest::IndexOf("OnDestroy:menu"), enginetest::IndexOf("Awake:level"));
    EXPECT_NE(eng::GameObject::Find("level"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadCompletesAtTheEndOfTheNextFrameAndNotifies) {
    std::vector<std::string> loaded;
    const int sub = eng::SceneManager::SubscribeSceneLoaded([&](eng::Scene& s, eng::LoadSceneMode mode) {
        // The mode is folded into the text, so one comparison checks both: an additive load gives
        // "Overlay+", a single one "Overlay".
        loaded.push_back(s.name() + (mode == eng::LoadSceneMode::Additive ? "+" : ""));
    });
    auto op = eng::SceneManager::LoadSceneAsync("Overlay", eng::LoadSceneMode::Additive);
    int completions = 0;
    op->OnCompleted([&](eng::AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
    });
    // Nothing may happen before a frame has run, which also leaves time to attach the completion
    // handler above.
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
    // Loaded only to show that the removed subscriber stays silent: the list must keep its single
    // entry.
    eng::SceneManager::LoadScene("Menu");
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(SceneManagerTest, FailedAsyncLoadIsDoneWithAnErrorAndChangesNothing) {
    eng::SceneManager::LoadScene("Menu");
    // No component type is registered as "Nope", so the file is readable JSON but cannot be built
    // into a scene. "Missing" below has no file at all.
    WriteScene("Broken", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    auto op = eng::SceneManager::LoadSceneAsync("Broken");
    auto missing = eng::SceneManager::LoadSceneAsync("Missing");
    runtime.RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // The message must give the file and the path to the bad value within it, so that a scene's
    // author can find the entry.
    EXPECT_NE(op->error().find("scenes/Broken.json: objects[0].components[0].type"), std::string::npos)
        << op->error();
    EXPECT_TRUE(missing->failed());
    // A load that fails must leave the current scene and its objects as they were.
    EXPECT_NE(eng::GameObject::Find("menu"), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Broken"), 1);
}

TEST_F(SceneManagerTest, NewObjectsGoToTheActiveScene) {
    eng::SceneManager::LoadScene("Menu");
    eng::SceneManager::LoadScene("Overlay", eng::LoadSceneMode::Additive);
    // An additive load leaves Menu active, so without this call "fresh" would be created in Menu.
    // The lookup is dereferenced, so Overlay has to be loaded by now.
    eng::SceneManager::SetActiveScene(*eng::SceneManager::GetSceneByName("Overlay"));
    EXPECT_EQ(eng::GameObject::Create("fresh")->scene()->name(), "Overlay");
}

// What an unloading subscriber saw: the scene, and whether its objects were still whole.
struct Unloading {
    std::string scene;
    bool objectsAlive = false;
    // OnDestroy entries for the probed object at the moment of the notice; 0 means the notice came
    // first.
    int destroysBefore = 0;
};

// Records every unloading notification, checking the named object is still there.
int RecordUnloading(std::vector<Unloading>& seen) {
    // Returns the subscription id. The lambda holds a reference to the vector, so the vector must
    // outlive the subscription.
    return eng::SceneManager::SubscribeSceneUnloading([&seen](eng::Scene& scene) {
        // Picks the object that stands for the scene. Overlay has no probe of its own and falls
        // through to "menu", so its record says nothing about the overlay object.
        const std::string probe = scene.name() == "DontDestroyOnLoad" ? "keeper"
                                  : scene.name() == "Level"           ? "level"
                                                                      : "menu";
        eng::GameObject* go = eng::GameObject::Find(probe);
        seen.push_back({scene.name(), go && go->IsAlive() && go->GetComponent<Recorder>() != nullptr,
                        Count("OnDestroy:" + probe)});
    });
}

TEST_F(SceneManagerTest, UnloadingIsToldBeforeTheScenesObjectsGo) {
    struct Case {
        const char* what;
        std::function<void(eng::Runtime&)> unload;
        const char* scene;
    };
    const Case cases[] = {
        {"a single load replacing it", [](eng::Runtime&) { eng::SceneManager::LoadScene("Level"); }, "Menu"},
        {"a single load asked for in a frame",
         [](eng::Runtime& rt) {
             auto* loader = eng::GameObject::Find("menu")->AddComponent<Loader>();
             loader->scene = "Overlay";
             rt.RunFrame();
         },
         "Menu"},
        {"UnloadScene", [](eng::Runtime&) { eng::SceneManager::UnloadScene("Menu"); }, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A single load replaces whatever the previous case left, so each case starts from Menu
        // plus Overlay.
        eng::SceneManager::LoadScene("Menu");
        eng::SceneManager::LoadScene("Overlay", eng::LoadSceneMode::Additive);
        // Drops the previous case's entries, otherwise the count of "OnDestroy:menu" would grow
        // from case to case.
        Journal().clear();
        std::vector<Unloading> seen;
        // Subscribed after the set-up loads, so only scenes unloaded by the case itself are
        // recorded.
        const int sub = RecordUnloading(seen);
        c.unload(runtime);
        eng::SceneManager::UnsubscribeSceneUnloading(sub);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].scene, c.scene);
        EXPECT_TRUE(seen[0].objectsAlive);
        EXPECT_EQ(seen[0].destroysBefore, 0);
        EXPECT_EQ(Count("OnDestroy:menu"), 1);
        EXPECT_EQ(eng::GameObject::Find("menu"), nullptr);
        // Told once per scene going, and not for one that stays.
        for (const Unloading& u : seen)
            EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                    [&](const Unloading& v) { return v.scene == u.scene; }),
                      1);
        // Overlay stays in this case alone, so Menu's must be the only notice.
        if (std::string(c.what) == "UnloadScene") {
            EXPECT_EQ(seen.size(), 1u);
        }
    }

    // Unsubscribed, nothing more is told.
    std::vector<Unloading> seen;
    eng::SceneManager::UnsubscribeSceneUnloading(RecordUnloading(seen));
    eng::SceneManager::LoadScene("Menu");
    EXPECT_TRUE(seen.empty());
}

TEST_F(SceneManagerTest, UnloadingIsToldAtTeardownForEveryLoadedSceneAndThePersistentSet) {
    std::vector<Unloading> seen;
    {
        // A second runtime in its own scope: leaving the block runs the teardown, while the vector
        // declared outside is still there to be written to.
        eng::Runtime inner;
        inner.UseVirtualClock();
        eng::SceneManager::LoadScene("Level");
        eng::SceneManager::LoadScene("Menu", eng::LoadSceneMode::Additive);
        eng::GameObject* keeper = eng::GameObject::Create("keeper");
        keeper->AddComponent<Recorder>();
        eng::SceneManager::DontDestroyOnLoad(keeper);
        inner.RunFrame();
        Journal().clear();
        // The id is dropped on purpose, because the subscription has to last until the runtime
        // goes.
        RecordUnloading(seen);
        // A subscriber that throws is logged; the others are still told.
        eng::SceneManager::SubscribeSceneUnloading([](eng::Scene&) { throw std::runtime_error("boom"); });
    }
    ASSERT_EQ(seen.size(), 3u);
    // Scenes are told in the order they were loaded, and the persistent set comes last.
    EXPECT_EQ(seen[0].scene, "Level");
    EXPECT_EQ(seen[1].scene, "Menu");
    EXPECT_EQ(seen[2].scene, "DontDestroyOnLoad");
    for (const Unloading& u : seen) {
        EXPECT_TRUE(u.objectsAlive) << u.scene;
        EXPECT_EQ(u.destroysBefore, 0) << u.scene;
    }
    EXPECT_EQ(Count("OnDestroy:level"), 1);
    EXPECT_EQ(Count("OnDestroy:keeper"), 1);
}

}  // namespace
