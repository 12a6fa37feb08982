#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace eng {

// The runtime's operations for the engine's own classes. Game code reaches them through
// the public facades (GameObject, Component, Behaviour, Object, SceneManager) and never
// includes this.
struct RuntimeAccess {
    // --- the object model ---

    // Registers a batch of new objects with `scene` and wakes them (every Awake and
    // OnEnable of the batch, in creation order, before anything else runs).
    static void Adopt(Runtime& runtime, Scene& scene, std::vector<std::unique_ptr<GameObject>> objects) {
        runtime.Adopt(scene, std::move(objects));
    }
    static void OnComponentAttached(Runtime& runtime, Component& component) {
        runtime.OnComponentAttached(component);
    }
    static void OnActiveChanged(Runtime& runtime, GameObject& root) { runtime.OnActiveChanged(root); }
    static void OnEnabledChanged(Runtime& runtime, Component& component) {
        runtime.OnEnabledChanged(component);
    }
    static void DestroyLater(Runtime& runtime, Object& object, double seconds) {
        runtime.DestroyLater(object, seconds);
    }
    static void DestroyNow(Runtime& runtime, Object& object) { runtime.DestroyNow(object); }
    // The object list for a walk over every object (the Find functions), counted.
    static const std::vector<GameObject*>& ScanObjects(Runtime& runtime) {
        ++runtime.objectScans_;
        return runtime.objects_;
    }

    // --- routines and delayed calls ---

    static RoutineHandle StartRoutine(Runtime& runtime, Component& owner, Routine routine) {
        return runtime.StartRoutine(owner, std::move(routine));
    }
    static void StopRoutine(Runtime& runtime, RoutineHandle handle) { runtime.StopRoutine(handle); }
    static void StopRoutinesOf(Runtime& runtime, const Component& owner) { runtime.StopRoutinesOf(owner); }
    static bool IsRoutineRunning(const Runtime& runtime, RoutineHandle handle) {
        return runtime.IsRoutineRunning(handle);
    }
    static void Invoke(Runtime& runtime, Component& owner, std::string_view method, double seconds,
                       double repeatRate) {
        runtime.Invoke(owner, method, seconds, repeatRate);
    }
    static void CancelInvokes(Runtime& runtime, const Component& owner, std::string_view method, bool all) {
        runtime.CancelInvokes(owner, method, all);
    }
    static bool IsInvoking(const Runtime& runtime, const Component& owner, std::string_view method) {
        return runtime.IsInvoking(owner, method);
    }

    // --- callbacks from subsystems ---

    // Runs a callback the way the frame does: exceptions logged, destruction made safe.
    template <class F>
    static void Dispatch(Runtime& runtime, Component& component, F&& f) {
        runtime.Dispatch(component, std::forward<F>(f));
    }
    // While one is alive the runtime counts as inside a callback: it is busy (scene loads
    // asked for wait for the frame's end) and frees nothing.
    class CallbackScope {
      public:
        explicit CallbackScope(Runtime& runtime) : runtime_(runtime) { ++runtime_.dispatchDepth_; }
        ~CallbackScope() { --runtime_.dispatchDepth_; }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

      private:
        Runtime& runtime_;
    };

    // --- the list of scenes, kept by the scene manager ---

    // A new empty scene after the loaded ones, with the next handle.
    static Scene& AddScene(Runtime& runtime, std::string name) {
        runtime.scenes_.push_back(std::make_unique<Scene>(std::move(name), runtime.nextSceneHandle_++));
        return *runtime.scenes_.back();
    }
    // Forgets a scene (it must hold no objects); the active scene is the caller's to change.
    static void RemoveScene(Runtime& runtime, const Scene& scene) {
        auto& scenes = runtime.scenes_;
        for (auto it = scenes.begin(); it != scenes.end(); ++it) {
            if (it->get() == &scene) {
                scenes.erase(it);
                return;
            }
        }
    }
    static void SetActiveScene(Runtime& runtime, Scene* scene) { runtime.activeScene_ = scene; }
};

}  // namespace eng
