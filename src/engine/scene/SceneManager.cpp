#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"

namespace eng {
namespace {

void MoveHierarchy(GameObject& go, Scene& to) {
    if (go.scene() && go.scene() != &to) to.Own(go.scene()->Release(go));
    for (Transform* child : go.transform().children())
        MoveHierarchy(child->gameObject(), to);
}

}  // namespace

void SceneManager::Unload(Runtime& rt, Scene& scene) {
    // OnDestroy callbacks may create objects in this scene: they go too.
    for (int pass = 0; pass < 16 && scene.objectCount() > 0; ++pass) {
        for (GameObject* root : scene.GetRootGameObjects())
            rt.DestroyNow(*root);
    }
    auto& scenes = rt.scenes_;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (scene.objectCount() > 0) {
        Log::Error("Scene '" + scene.name() +
                   "' keeps making objects while it is unloaded; they stay loaded");
        return;
    }
    if (rt.activeScene_ == &scene) rt.activeScene_ = nullptr;
    if (it != scenes.end()) scenes.erase(it);
    if (!rt.activeScene_ && !scenes.empty()) rt.activeScene_ = scenes.front().get();
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_) {
        Guarded([&] { callback(*this); });
        return;
    }
    callbacks_.push_back(std::move(callback));
}

Scene& SceneManager::Perform(Runtime& rt, const std::string& name, LoadSceneMode mode) {
    // Built completely before anything is unloaded: a bad file leaves the game as it was.
    const std::string file = "scenes/" + name + ".json";
    SceneBuilder::Result built = SceneBuilder::BuildSceneFromText(Resources::LoadSceneText(name), file);
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& sc : rt.scenes_)
            old.push_back(sc.get());
        for (Scene* sc : old)
            Unload(rt, *sc);
    }
    rt.scenes_.push_back(std::make_unique<Scene>(name, rt.nextSceneHandle_++));
    Scene& scene = *rt.scenes_.back();
    scene.assets_ = std::move(built.assets);
    if (mode == LoadSceneMode::Single || !rt.activeScene_) rt.activeScene_ = &scene;
    rt.Adopt(scene, std::move(built.objects));
    Log::Debug("Loaded scene " + name);
    // Subscribers count as callbacks: a load they ask for waits for the frame's end, so the
    // scene handed to them stays valid while they run.
    const auto subscribers = rt.sceneLoaded_;
    ++rt.dispatchDepth_;
    for (const auto& [id, callback] : subscribers)
        Guarded([&] { callback(scene, mode); });
    --rt.dispatchDepth_;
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
    op->dueFrame_ = rt.clock().frameCount;
    rt.pendingLoads_.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->mode_ = mode;
    op->dueFrame_ = rt.clock().frameCount + 1;
    rt.pendingLoads_.push_back(op);
    return op;
}

void SceneManager::Complete(AsyncOperation& op) {
    op.done_ = true;
    auto callbacks = std::move(op.callbacks_);
    op.callbacks_.clear();
    for (auto& cb : callbacks)
        Guarded([&] { cb(op); });
}

void SceneManager::FinishPendingLoads(Runtime& rt) {
    // In request order; loads asked for by the callbacks of these wait for their own frame.
    auto pending = std::move(rt.pendingLoads_);
    rt.pendingLoads_.clear();
    std::vector<std::shared_ptr<AsyncOperation>> later;
    for (auto& op : pending) {
        if (op->dueFrame_ > rt.clock().frameCount) {
            later.push_back(op);
            continue;
        }
        if (op->unload_) {
            if (Scene* sc = GetSceneByName(op->sceneName_)) Unload(rt, *sc);
            Complete(*op);
            continue;
        }
        try {
            Perform(rt, op->sceneName_, op->mode_);
        } catch (const std::exception& e) {
            op->error_ = e.what();
            Log::Error("Cannot load scene '" + op->sceneName_ + "': " + e.what());
        }
        Complete(*op);
    }
    later.insert(later.end(), std::make_move_iterator(rt.pendingLoads_.begin()),
                 std::make_move_iterator(rt.pendingLoads_.end()));
    rt.pendingLoads_.swap(later);
    if (!rt.activeScene_) {
        // Objects always have somewhere to go.
        rt.scenes_.push_back(std::make_unique<Scene>("Untitled", rt.nextSceneHandle_++));
        rt.activeScene_ = rt.scenes_.back().get();
    }
}

void SceneManager::UnloadScene(std::string_view name) {
    Runtime& rt = Runtime::Current();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->unload_ = true;
    op->dueFrame_ = rt.clock().frameCount;
    rt.pendingLoads_.push_back(op);
    if (!rt.busy()) FinishPendingLoads(rt);
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene_;
}

void SceneManager::SetActiveScene(Scene& scene) {
    Runtime& rt = Runtime::Current();
    for (auto& s : rt.scenes_) {
        if (s.get() == &scene) rt.activeScene_ = &scene;
    }
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Runtime::Current().scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Runtime::Current().scenes_)
        out.push_back(s.get());
    return out;
}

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

int SceneManager::SubscribeSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback) {
    Runtime& rt = Runtime::Current();
    const int id = rt.nextSubscription_++;
    rt.sceneLoaded_.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::UnsubscribeSceneLoaded(int subscription) {
    auto& subs = Runtime::Current().sceneLoaded_;
    subs.erase(
        std::remove_if(subs.begin(), subs.end(), [&](const auto& s) { return s.first == subscription; }),
        subs.end());
}

}  // namespace eng
