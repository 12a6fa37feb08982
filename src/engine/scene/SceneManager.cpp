/*
 * Loads, unloads and tracks scenes for a runtime, holding requests made while it is busy in a
 * queue until the frame's end. LoadScene goes straight to Perform when the runtime is idle;
 * otherwise, like LoadSceneAsync, it appends an AsyncOperation to pendingLoads_, which
 * FinishSceneLoads drains in request order. UnloadScene uses the same queue but drains it at once
 * when idle. Perform builds the new scene before unloading old ones, and Unload tells subscribers
 * before it destroys anything.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/internal/ObjectAccess.h"
#include "engine/core/internal/RuntimeAccess.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"

namespace eng {
namespace {

// Ownership passes object by object, released by the old scene and then taken by the new one. An
// object already in the target, or in no scene, is skipped, but its children are still visited.
void MoveHierarchy(GameObject& go, Scene& to) {
    if (go.scene() && go.scene() != &to) ObjectAccess::Own(to, ObjectAccess::Release(*go.scene(), go));
    for (Transform* child : go.transform().children())
        MoveHierarchy(child->gameObject(), to);
}

}  // namespace

SceneManager& SceneManager::Of(Runtime& runtime) {
    if (auto* manager = runtime.GetSubsystem<SceneManager>()) return *manager;
    return runtime.AddSubsystem(std::make_unique<SceneManager>(runtime));
}

void SceneManager::NotifyUnloading(Scene& scene) {
    // A copy: subscribers may unsubscribe (or subscribe) while they are told.
    const auto subscribers = sceneUnloading_;
    // While this scope lives the runtime counts as busy, so a LoadScene or UnloadScene from a
    // subscriber is queued instead of changing the scenes under this loop.
    RuntimeAccess::CallbackScope asCallbacks(runtime_);
    for (const auto& subscriber : subscribers)
        Guarded([&] { subscriber.second(scene); });
}

void SceneManager::Shutdown() {
    // Pointers are gathered first so that subscribers never run while the runtime's own list is
    // being walked.
    std::vector<Scene*> scenes;
    for (auto& sc : runtime_.scenes())
        scenes.push_back(sc.get());
    for (Scene* sc : scenes)
        NotifyUnloading(*sc);
    NotifyUnloading(runtime_.persistentScene());
}

// Destroys in passes, because each one may leave objects made by OnDestroy. After 16 passes with
// objects still left it gives up, and the scene stays registered; its subscribers have been told
// by then.
void SceneManager::Unload(Runtime& rt, Scene& scene) {
    Of(rt).NotifyUnloading(scene);
    // OnDestroy callbacks may create objects in this scene: they go too.
    for (int pass = 0; pass < 16 && scene.objectCount() > 0; ++pass) {
        for (GameObject* root : scene.GetRootGameObjects())
            RuntimeAccess::DestroyNow(rt, *root);
    }
    if (scene.objectCount() > 0) {
        Log::Error("Scene '" + scene.name() +
                   "' keeps making objects while it is unloaded; they stay loaded");
        return;
    }
    // The active pointer is cleared before the scene is removed, so it never refers to a scene
    // that is gone. The first remaining scene then takes over, or none if this was the last.
    if (rt.activeScene() == &scene) RuntimeAccess::SetActiveScene(rt, nullptr);
    RuntimeAccess::RemoveScene(rt, scene);
    const auto& scenes = rt.scenes();
    if (!rt.activeScene() && !scenes.empty()) RuntimeAccess::SetActiveScene(rt, scenes.front().get());
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_) {
        Guarded([&] { callback(*this); });
        return;
    }
    callbacks_.push_back(std::move(callback));
}

// Throws if the file cannot be read or built; LoadScene lets that reach its caller, while
// FinishSceneLoads catches it and records it on the operation.
Scene& SceneManager::Perform(Runtime& rt, const std::string& name, LoadSceneMode mode) {
    // Built completely before anything is unloaded: a bad file leaves the game as it was.
    const std::string file = "scenes/" + name + ".json";
    SceneBuilder::Result built = SceneBuilder::BuildSceneFromText(Resources::LoadSceneText(name), file);
    if (mode == LoadSceneMode::Single) {
        // Unload removes entries from rt.scenes(), so the loop needs its own list. With A active
        // and B loaded, unloading A makes B active, and unloading B leaves no active scene until
        // the new one is set below.
        std::vector<Scene*> old;
        for (auto& sc : rt.scenes())
            old.push_back(sc.get());
        for (Scene* sc : old)
            Unload(rt, *sc);
    }
    Scene& scene = RuntimeAccess::AddScene(rt, name);
    ObjectAccess::SetAssets(scene, std::move(built.assets));
    // An additive load takes over as active scene only when there is none. This and the assets are
    // set before Adopt, so code run by Adopt already finds both in place.
    if (mode == LoadSceneMode::Single || !rt.activeScene()) RuntimeAccess::SetActiveScene(rt, &scene);
    RuntimeAccess::Adopt(rt, scene, std::move(built.objects));
    Log::Debug("Loaded scene " + name);
    // Subscribers count as callbacks: a load they ask for waits for the frame's end, so the
    // scene handed to them stays valid while they run.
    const auto subscribers = Of(rt).sceneLoaded_;
    RuntimeAccess::CallbackScope asCallbacks(rt);
    // Not a structured binding: the browser build's clang cannot capture one in a lambda.
    for (const auto& subscriber : subscribers)
        Guarded([&] { subscriber.second(scene, mode); });
    return scene;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    if (!rt.busy()) {
        Perform(rt, std::string(name), mode);
        return;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->mode_ = mode;
    // Due in the current frame, so the next FinishSceneLoads performs it. The caller gets no
    // handle: a failure shows up only in the log and through the load-failed subscribers.
    op->dueFrame_ = rt.clock().frameCount;
    Of(rt).pendingLoads_.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->mode_ = mode;
    // Requested in frame 10, this is due in frame 11: the pass at the end of frame 10 sees 11 > 10
    // and puts it back. That holds even when the runtime is idle.
    op->dueFrame_ = rt.clock().frameCount + 1;
    Of(rt).pendingLoads_.push_back(op);
    return op;
}

void SceneManager::Complete(AsyncOperation& op) {
    // Set before the callbacks run, so that one calling OnCompleted again has its new callback run
    // at once rather than stored in a list nobody will read.
    op.done_ = true;
    auto callbacks = std::move(op.callbacks_);
    op.callbacks_.clear();
    for (auto& cb : callbacks)
        Guarded([&] { cb(op); });
}

void SceneManager::FinishSceneLoads() {
    Runtime& rt = runtime_;
    // In request order; loads asked for by the callbacks of these wait for their own frame.
    auto pending = std::move(pendingLoads_);
    pendingLoads_.clear();
    std::vector<std::shared_ptr<AsyncOperation>> later;
    for (auto& op : pending) {
        // Not due yet: kept aside in its original order for a later call.
        if (op->dueFrame_ > rt.clock().frameCount) {
            later.push_back(op);
            continue;
        }
        if (op->unload_) {
            // The name is looked up now, not when the unload was requested, so a load queued
            // earlier in the same frame can be found. A name that matches nothing still completes,
            // without an error.
            if (Scene* sc = GetSceneByName(op->sceneName_)) Unload(rt, *sc);
            Complete(*op);
            continue;
        }
        try {
            Perform(rt, op->sceneName_, op->mode_);
        } catch (const std::exception& e) {
            // Stored before anyone is told, so failed() already holds in the completion callbacks.
            // One failed load does not stop the rest of the queue.
            op->error_ = e.what();
            Log::Error("Cannot load scene '" + op->sceneName_ + "': " + e.what());
            const auto failedSubscribers = sceneLoadFailed_;
            RuntimeAccess::CallbackScope asCallbacks(rt);
            for (const auto& subscriber : failedSubscribers)
                Guarded([&] { subscriber.second(op->sceneName_, op->mode_, op->error_); });
        }
        Complete(*op);
    }
    // Postponed operations go ahead of those queued during this call, which keeps the request
    // order.
    later.insert(later.end(), std::make_move_iterator(pendingLoads_.begin()),
                 std::make_move_iterator(pendingLoads_.end()));
    pendingLoads_.swap(later);
    if (!rt.activeScene()) {
        // Objects always have somewhere to go.
        RuntimeAccess::SetActiveScene(rt, &RuntimeAccess::AddScene(rt, "Untitled"));
    }
}

void SceneManager::UnloadScene(std::string_view name) {
    Runtime& rt = Runtime::Current();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->unload_ = true;
    op->dueFrame_ = rt.clock().frameCount;
    SceneManager& manager = Of(rt);
    manager.pendingLoads_.push_back(op);
    // Outside a frame this also performs any other operation that is already due, not just this
    // unload.
    if (!rt.busy()) manager.FinishSceneLoads();
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}

// A scene missing from the runtime's list is ignored, so the active scene cannot become one that
// is not loaded.
void SceneManager::SetActiveScene(Scene& scene) {
    Runtime& rt = Runtime::Current();
    for (auto& s : rt.scenes()) {
        if (s.get() == &scene) RuntimeAccess::SetActiveScene(rt, &scene);
    }
}

// If several scenes share the name, the first in the runtime's list is returned; null if none
// matches.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Runtime::Current().scenes()) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Runtime::Current().scenes())
        out.push_back(s.get());
    return out;
}

// Accepts a GameObject or a Component, which stands for its owner. Null, dead or other objects are
// ignored.
void SceneManager::DontDestroyOnLoad(Object* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    }
    if (!go) return;
    GameObject& root = go->transform().root().gameObject();
    MoveHierarchy(root, Runtime::Current().persistentScene());
}

// The three kinds of subscription draw their ids from one counter starting at 1, so an id belongs
// to one list only.
int SceneManager::SubscribeSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback) {
    SceneManager& manager = Of(Runtime::Current());
    const int id = manager.nextSubscription_++;
    manager.sceneLoaded_.emplace_back(id, std::move(callback));
    return id;
}

// Acts on the current runtime, which must be the one subscribed on; an unknown id does nothing. A
// subscriber removed while a notification is running is still told in that round, because the loop
// walks a copy.
void SceneManager::UnsubscribeSceneLoaded(int subscription) {
    auto& subs = Of(Runtime::Current()).sceneLoaded_;
    subs.erase(
        std::remove_if(subs.begin(), subs.end(), [&](const auto& s) { return s.first == subscription; }),
        subs.end());
}

int SceneManager::SubscribeSceneLoadFailed(
    std::function<void(const std::string&, LoadSceneMode, const std::string&)> callback) {
    SceneManager& manager = Of(Runtime::Current());
    const int id = manager.nextSubscription_++;
    manager.sceneLoadFailed_.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::UnsubscribeSceneLoadFailed(int subscription) {
    auto& subs = Of(Runtime::Current()).sceneLoadFailed_;
    subs.erase(
        std::remove_if(subs.begin(), subs.end(), [&](const auto& s) { return s.first == subscription; }),
        subs.end());
}

int SceneManager::SubscribeSceneUnloading(std::function<void(Scene&)> callback) {
    SceneManager& manager = Of(Runtime::Current());
    const int id = manager.nextSubscription_++;
    manager.sceneUnloading_.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::UnsubscribeSceneUnloading(int subscription) {
    auto& subs = Of(Runtime::Current()).sceneUnloading_;
    subs.erase(
        std::remove_if(subs.begin(), subs.end(), [&](const auto& s) { return s.first == subscription; }),
        subs.end());
}

}  // namespace eng
