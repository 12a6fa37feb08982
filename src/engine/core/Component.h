#pragma once

#include <string>
#include <string_view>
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

    // Shorthands for the same calls on the object.
    template <class T>
    T* GetComponent() const;

  protected:
    bool attached() const { return gameObject_ != nullptr; }

  private:
    friend class GameObject;
    friend class Runtime;
    friend struct ObjectAccess;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    // Last OnEnable/OnDisable delivered; keeps the pair balanced.
    bool enabledNotified_ = false;
};

}  // namespace eng
