#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
// Defined by the physics layer; the callbacks below only pass them through.
class Collision2D;
class Collider2D;

// Base of everything attached to a GameObject. Every callback is optional; the engine
// calls them in the order of its frame (see Runtime) and never on a destroyed component.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // The object's name (components have none of their own).
    const std::string& name() const;
    // Enabled and its object active in the hierarchy: the component receives updates.
    virtual bool isActiveAndEnabled() const;
    // Plain components cannot be switched off; Behaviour adds `enabled`.
    virtual bool enabledSelf() const { return true; }

    // Life cycle. Awake runs once, when the component first belongs to an active object.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Among the components waiting for their Start in the same frame, lower orders start
    // first (ties keep creation order). Lets a component that builds data others read at
    // their start (a block's polygon) go first wherever it sits in the object tree.
    virtual int StartOrder() const { return 0; }
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // Only for components whose Awake ran.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contacts, dispatched by the physics layer after its step.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // Pointer over this object's collider, dispatched by the input layer.
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

    // Routines run on this component's scheduler; they stop when it is destroyed or its
    // object deactivated. Starting one on an inactive object logs an error and returns an
    // empty handle. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls a method registered under `methodName` (see TypeRegistry) after `seconds` of
    // scaled time, and again every `repeatRate` seconds for InvokeRepeating. Pending calls
    // survive deactivation and end when the component is destroyed. An unknown name is
    // logged as an error at once.
    void Invoke(std::string_view methodName, float seconds);
    void InvokeRepeating(std::string_view methodName, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;
    // Calls a registered method now; false when this type registered none of that name.
    bool CallMethod(std::string_view methodName);
    // The same for a registered method that takes one whole number.
    bool CallMethod(std::string_view methodName, int argument);

    // Shorthands for the same calls on the object.
    template <class T>
    T* GetComponent() const;

    // A small number for the component's class, the same for every component of that class
    // during the run; lookups by type and the runtime's update lists key on it instead of
    // asking the C++ runtime about the class at every call.
    int classId() const {
        if (classId_ < 0) classId_ = ClassIdOf(typeid(*this));
        return classId_;
    }
    static int ClassIdOf(const std::type_info& type);

    // The per-frame callbacks a class overrides, as bits; the runtime visits only the
    // objects and components that have the callback of the pass it runs.
    static constexpr std::uint8_t FIXED_UPDATE = 1;
    static constexpr std::uint8_t UPDATE = 2;
    static constexpr std::uint8_t LATE_UPDATE = 4;
    static constexpr std::uint8_t ALL_FRAME_CALLBACKS = FIXED_UPDATE | UPDATE | LATE_UPDATE;
    // Recorded by the templated ways of making components (AddComponent<T>, the type
    // registry); a class never described counts as having all three.
    template <class T>
    static void DescribeClass();
    static std::uint8_t FrameCallbacksOf(int classId);

    // A component with nothing to do can leave the Update pass until whatever it waits for
    // happens; whoever makes that happen resumes it. Resumed, it is called in its usual place
    // in the list: in the pass under way if the pass has not reached it yet, else from the
    // next frame. With `untilComponentsChange`, adding or removing any component of its
    // object resumes it too. Only the runtime's pass skips it: calling Update directly still
    // runs it. FixedUpdate and LateUpdate are not affected.
    void SuspendUpdate(bool untilComponentsChange = false);
    void ResumeUpdate();
    bool updateSuspended() const { return updateSuspended_; }

  protected:
    bool attached() const { return gameObject_ != nullptr; }

  private:
    friend class GameObject;
    friend class Runtime;
    friend struct ObjectAccess;
    static void SetFrameCallbacks(int classId, std::uint8_t callbacks);

    GameObject* gameObject_ = nullptr;
    mutable int classId_ = -1;
    // FrameCallbacksOf(classId()), taken when the component starts.
    std::uint8_t frameCallbacks_ = 0;
    bool updateSuspended_ = false;
    bool resumeOnComponentsChange_ = false;
    // Its place in the start queue: StartOrder() and the queue's count when first queued.
    int startOrder_ = 0;
    std::uint64_t startSeq_ = 0;
    bool startParked_ = false;  // waiting outside the queue until activated or enabled
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    // Last OnEnable/OnDisable delivered; keeps the pair balanced.
    bool enabledNotified_ = false;
};

// The callbacks T overrides: &T::Update names Component's own member only when neither T
// nor a class between them declares one. An override the check cannot see (a private one)
// counts as present.
template <class T>
constexpr std::uint8_t FrameCallbacksOverriddenBy() {
    std::uint8_t callbacks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        callbacks |= Component::FIXED_UPDATE;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        callbacks |= Component::UPDATE;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        callbacks |= Component::LATE_UPDATE;
    return callbacks;
}

template <class T>
void Component::DescribeClass() {
    static_assert(std::is_base_of_v<Component, T>);
    // Once per class: the id lookup hashes the class's name.
    static const bool described = [] {
        SetFrameCallbacks(ClassIdOf(typeid(T)), FrameCallbacksOverriddenBy<T>());
        return true;
    }();
    (void)described;
}

}  // namespace eng
