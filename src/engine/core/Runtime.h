#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/ExceptionGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/ISubsystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace eng {

// The running engine: owns the scenes and the persistent set, keeps every live object in
// creation order, and runs the frame. One is current at a time (the app's, or a test's);
// the static facades (Time, SceneManager, Object::Destroy, ...) act on it. Programs start
// it through engine/Engine.h, which registers the engine's types and installs its subsystems.
class Runtime {
  public:
    static constexpr double FIXED_DELTA_TIME = 1.0 / 60.0;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 5;
    // A real-clock frame longer than this counts as this long (a debugger stop, a hitch).
    static constexpr double MAX_DELTA_TIME = 1.0 / 3.0;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // std::logic_error when there is none.
    static Runtime& Current();
    static Runtime* TryCurrent();

    // Headless runs: every frame lasts exactly `frameSeconds` of unscaled time.
    void UseVirtualClock(double frameSeconds = 1.0 / 60.0);
    void UseRealClock();
    bool virtualClock() const { return virtualClock_; }

    // One frame, timed by the clock.
    void RunFrame();
    void RunFrames(int count);
    // One frame lasting `unscaledSeconds`, whatever the clock.
    void Step(double unscaledSeconds);
    bool inFrame() const { return frameDepth_ > 0; }
    // Inside a frame or inside any callback: structural changes (scene loads) must wait.
    bool busy() const { return frameDepth_ > 0 || dispatchDepth_ > 0; }

    // Subsystems run in the order added; the runtime owns them.
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        static_assert(std::is_base_of_v<ISubsystem, T>);
        T& ref = *subsystem;
        subsystems_.push_back(std::move(subsystem));
        subsystemCache_.clear();
        return ref;
    }
    // Remembered per type until a subsystem is added: input and UI queries ask for theirs
    // many times a frame.
    template <class T>
    T* GetSubsystem() const {
        static const std::size_t slot = NextSubsystemSlot();
        if (slot < subsystemCache_.size() && subsystemCache_[slot].known)
            return static_cast<T*>(subsystemCache_[slot].found);
        T* found = nullptr;
        for (const auto& s : subsystems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        }
        if (cacheSubsystems_) {
            if (slot >= subsystemCache_.size()) subsystemCache_.resize(slot + 1);
            subsystemCache_[slot] = {static_cast<void*>(found), true};
        }
        return found;
    }

    // Runs `check` every frame from now on, just before the Update pass (added once however
    // often asked). For code that resumes suspended components (Component::SuspendUpdate) on
    // a condition of the whole frame, such as a button going down; it must do nothing else.
    void AddUpdateWakeCheck(void (*check)());
    // Components suspended while they wait for the same thing, kept with this runtime under
    // a key (any address the waiting code owns) and resumed together when it happens.
    // Destroyed components drop out by themselves.
    void AddToWakeGroup(const void* group, Component& component);
    bool WakeGroupEmpty(const void* group) const;
    // Resumes every live component of the group and empties it.
    void ResumeWakeGroup(const void* group);

    void ApplicationPause(bool paused);
    // OnApplicationQuit to every live component, once; the destructor calls it too.
    void Quit();

    // Every object in creation order; destroyed ones leave null slots until the frame ends.
    const std::vector<GameObject*>& objects() const { return objects_; }
    // Diagnostics for tests and benchmarks. How many walks over every object the Find
    // functions made so far: a frame of a scene that looks nothing up adds none. And how
    // many objects the FixedUpdate/Update/LateUpdate passes visit: those with a started
    // component that has one of them, however many objects have none.
    std::uint64_t objectScans() const { return objectScans_; }
    std::size_t updateListSize() const { return updateList_.size() - updateHoles_; }

    Scene* activeScene() const { return activeScene_; }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    struct Clock {
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedAccumulator = 0.0;
        float timeScale = 1.0f;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    const Clock& clock() const { return clock_; }
    Clock& clock() { return clock_; }
    double realtimeSinceStartup() const;

  private:
    // The engine's own classes (objects, components, the scene manager, the subsystems that
    // deliver callbacks) reach these through internal/RuntimeAccess.h.
    friend struct RuntimeAccess;
    friend class Component;  // SuspendUpdate and ResumeUpdate
    void Adopt(Scene& scene, std::vector<std::unique_ptr<GameObject>> objects);
    void OnComponentAttached(Component& component);
    void DestroyLater(Object& object, double seconds);
    void DestroyNow(Object& object);
    void OnActiveChanged(GameObject& root);
    void OnEnabledChanged(Component& component);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    void Invoke(Component& owner, std::string_view method, double seconds, double repeatRate);
    void CancelInvokes(const Component& owner, std::string_view method, bool all);
    bool IsInvoking(const Component& owner, std::string_view method) const;
    // Runs a callback the way the frame does: exceptions logged, destruction made safe.
    template <class F>
    void Dispatch(Component& c, F&& f);

    struct RoutineEntry;
    struct InvokeEntry {
        Ref<Component> owner;
        std::string method;
        double due = 0.0;
        double repeatRate = -1.0;  // negative: once
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due = 0.0;
    };

    void QueueStart(Component& component);
    // A component that waited (inactive or disabled) and may start now goes back to its
    // place: by its order, then by when it was first queued.
    void RequeueStart(Component& component);
    void RunStarts();
    void JoinUpdateList(Component& component);
    void MergeUpdateList();
    void LeaveUpdateList(GameObject& object);
    void CompactUpdateList();
    void RunFixedSteps();
    // The pass of one per-frame callback (a Component bit) over the update list.
    template <class F>
    void ForEachWithCallback(std::uint8_t callback, F&& call);
    // Every started component of every object (rare events such as a pause).
    template <class F>
    void ForEachStarted(F&& call);
    template <class F>
    void ForEachSubsystem(F&& call);
    void RunInvokes();
    void RunRoutines(bool endOfFrame);
    void ResumeRoutine(std::size_t index);
    bool WaitOver(RoutineEntry& entry, bool endOfFrame) const;
    void ArmWait(RoutineEntry& entry);
    void RunPendingDestroys();
    void Wake(GameObject& object);
    void Disable(GameObject& object);
    void DestroyObject(GameObject& object);
    void DestroyComponent(Component& component);
    void CollectGarbage();
    void CompactObjects();

    Clock clock_;
    bool virtualClock_ = true;
    double virtualFrameSeconds_ = 1.0 / 60.0;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point lastFrameAt_;
    bool quitSent_ = false;
    int frameDepth_ = 0;
    int dispatchDepth_ = 0;

    std::vector<GameObject*> objects_;
    std::size_t objectHoles_ = 0;
    // Components waiting for their Start, by StartOrder (ascending), each bucket in the
    // order they were queued. Those that cannot start yet (object inactive, behaviour
    // disabled) leave it and come back when activated or enabled, so a frame does not look
    // at them again and again.
    struct StartEntry {
        std::uint64_t seq = 0;
        Ref<Component> component;
    };
    struct StartBucket {
        int order = 0;
        std::vector<StartEntry> entries;
    };
    using StartQueue = std::vector<StartBucket>;
    StartQueue startQueue_;
    std::uint64_t nextStartSeq_ = 1;
    // The queue RunStarts is going through, and where it is.
    StartQueue* startsInProgress_ = nullptr;
    std::size_t startBucket_ = 0;
    std::size_t startEntry_ = 0;
    // Objects with a started component that has a per-frame callback, in creation order
    // (runtimeIndex_ order); destroyed ones leave empty slots until garbage is collected.
    // Each slot keeps its object's started components that have a callback, in the
    // object's order, and the union of their bits: a pass touches only the objects and
    // components with its callback, not every component of every listed object.
    struct UpdateMember {
        Component* component = nullptr;  // null once destroyed
        std::uint8_t callbacks = 0;
    };
    struct UpdateSlot {
        GameObject* object = nullptr;  // null once destroyed
        std::uint8_t callbacks = 0;
        std::vector<UpdateMember> members;
    };
    void RebuildUpdateSlot(UpdateSlot& slot);
    // A component's bits as listed: without UPDATE while suspended.
    static std::uint8_t ListedCallbacks(const Component& component);
    void OnUpdateSuspended(Component& component);
    std::vector<void (*)()> updateWakeChecks_;
    std::vector<std::pair<const void*, std::vector<Ref<Component>>>> wakeGroups_;
    // How many listed slots have each callback bit (FIXED_UPDATE, UPDATE, LATE_UPDATE):
    // a pass nobody has is skipped whole.
    void CountSlotCallbacks(std::uint8_t callbacks, bool add);
    std::size_t slotsWithCallback_[3] = {0, 0, 0};
    std::vector<UpdateSlot> updateList_;
    std::size_t updateHoles_ = 0;
    std::vector<GameObject*> joiningUpdateList_;
    // Listed objects with a component started since their slot was built.
    std::vector<GameObject*> refreshUpdateList_;
    std::uint64_t objectScans_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::unordered_map<std::uint64_t, RoutineEntry*> routinesById_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<InvokeEntry> invokes_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<Ref<GameObject>> withHoles_;
    std::vector<std::unique_ptr<ISubsystem>> subsystems_;
    struct CachedSubsystem {
        void* found = nullptr;  // the T* of the slot's type, or null for none
        bool known = false;
    };
    static std::size_t NextSubsystemSlot();
    mutable std::vector<CachedSubsystem> subsystemCache_;
    bool cacheSubsystems_ = true;  // off while the subsystems are torn down

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    Runtime* previous_ = nullptr;
};

template <class F>
void Runtime::Dispatch(Component& c, F&& f) {
    ++dispatchDepth_;
    Guarded([&] { f(c); });
    --dispatchDepth_;
    if (dispatchDepth_ == 0 && frameDepth_ == 0) CollectGarbage();
}

}  // namespace eng
