#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/core/Scene.h"

namespace eng {

class Object;
class Runtime;

// Single: everything not marked to survive is destroyed first. Additive: added to what is loaded.
enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Asynchronous loads complete at the end of the frame after the
// one they were asked in; `isDone` then holds and the completion callbacks run. A load
// that fails is done too, with `failed()` and an error naming the file and field.
class AsyncOperation {
  public:
    const std::string& sceneName() const { return sceneName_; }
    LoadSceneMode mode() const { return mode_; }
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Runs at completion (at once when already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

  private:
    friend class SceneManager;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    std::int64_t dueFrame_ = 0;
    bool done_ = false;
    bool unload_ = false;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

// Loads scenes from assets/scenes/<name>.json and keeps track of what is loaded. The static
// functions act on the current runtime. Each runtime has its own scene manager, a subsystem
// holding the loads that wait for the frame's end and the load subscribers; it performs the
// due loads at step 10 of the frame, after the deferred destroys. The engine bootstrap
// installs it, and the first call that needs it installs it on a runtime that has none.
class SceneManager final : public ISubsystem {
  public:
    // This runtime's scene manager, installed when it has none.
    static SceneManager& Of(Runtime& runtime);

    // Outside a frame the scene loads at once and a bad or missing file throws
    // (SceneLoadError, AssetNotFoundError) with nothing changed. Inside a frame or a
    // callback the load happens at the (next) frame's end; a failure is then logged and
    // nothing changes either.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys a loaded scene's objects and forgets it (at the frame's end inside a frame).
    static void UnloadScene(std::string_view name);

    // The scene new objects go to.
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static std::vector<Scene*> loadedScenes();

    // Moves the object's whole hierarchy (from its root) to the persistent set.
    static void DontDestroyOnLoad(Object* object);

    // Told after every completed load, with the scene and the mode.
    static int SubscribeSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback);
    static void UnsubscribeSceneLoaded(int subscription);
    // Told when a load that waited for the frame's end failed (LoadScene inside a frame, or
    // LoadSceneAsync), with the scene's name, the mode and the error; whoever waits for a
    // scene-loaded notification learns here that none is coming. A load outside a frame
    // throws to its caller instead.
    static int SubscribeSceneLoadFailed(
        std::function<void(const std::string&, LoadSceneMode, const std::string&)> callback);
    static void UnsubscribeSceneLoadFailed(int subscription);
    // Told before a scene's objects go, while they are all still alive: for each scene a
    // single load replaces, for a scene UnloadScene removes, and at the runtime's teardown
    // for each loaded scene and then the persistent set. Loads asked for by a subscriber
    // wait for the frame's end; an exception is logged and the unload goes on.
    static int SubscribeSceneUnloading(std::function<void(Scene&)> callback);
    static void UnsubscribeSceneUnloading(int subscription);

    // Use Of: one per runtime.
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}
    // The frame's end performs the loads and unloads that are due.
    void FinishSceneLoads() override;
    // The runtime's teardown: the unloading notification for everything still loaded.
    void Shutdown() override;

  private:
    static Scene& Perform(Runtime& rt, const std::string& name, LoadSceneMode mode);
    static void Unload(Runtime& rt, Scene& scene);
    static void Complete(AsyncOperation& op);
    void NotifyUnloading(Scene& scene);

    Runtime& runtime_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;
    std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> sceneLoaded_;
    std::vector<std::pair<int, std::function<void(const std::string&, LoadSceneMode, const std::string&)>>>
        sceneLoadFailed_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneUnloading_;
    int nextSubscription_ = 1;
};

// Free-function form, as components call it.
inline void DontDestroyOnLoad(Object* object) {
    SceneManager::DontDestroyOnLoad(object);
}

}  // namespace eng
