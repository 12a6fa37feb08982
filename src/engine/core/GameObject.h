#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

// Whether a component's class is, or derives from, T, remembered per class id: the C++
// runtime is asked once per (class, T) pair, not at every lookup. For an interface (a T
// outside the Component tree) the answer keeps where T sits inside the class.
template <class T>
class ComponentMatch {
  public:
    static T* Cast(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else {
            const auto id = static_cast<std::size_t>(c->classId());
            if (id >= table_.size()) table_.resize(id + 1);
            Entry& e = table_[id];
            if (e.state == UNKNOWN) {
                T* t = dynamic_cast<T*>(c);
                e.state = t ? MATCH : NO_MATCH;
                if (t) e.offset = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
            }
            if (e.state == NO_MATCH) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>) {
                return static_cast<T*>(c);
            } else {
                return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
            }
        }
    }

  private:
    enum State : std::uint8_t { UNKNOWN, MATCH, NO_MATCH };
    struct Entry {
        State state = UNKNOWN;
        std::ptrdiff_t offset = 0;
    };
    static inline std::vector<Entry> table_;
};

// A scene object: a name, a tag, a layer, an active flag, a Transform (always its first
// component) and an ordered list of components. Owned by its scene, or by the persistent
// set once marked to survive scene loads.
class GameObject final : public Object {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // A new empty object in the active scene, at the origin.
    static GameObject* Create(std::string_view name = "GameObject");

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating sends OnDisable to the enabled components of the object and its active
    // descendants and stops their routines; activating wakes and enables them.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component: Awake and OnEnable at once when the object is active, Start on the
    // next frame.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
        Component::DescribeClass<T>();
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Adds a component of a registered class; std::invalid_argument for an unknown name.
    Component* AddComponent(std::string_view className);

    // Lookups match subclasses and interfaces. The Children forms search this object and
    // then its descendants depth-first, over active objects only unless includeInactive.
    // During OnDestroy the object's other components can still be found.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c || !c->IsAlive()) continue;
            if (T* t = ComponentMatch<T>::Cast(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // By registered class name; matches the class and the classes it derives from.
    Component* GetComponent(std::string_view className) const;

    // The components in order, Transform first (none of them destroyed).
    std::vector<Component*> components() const;
    // Changes whenever a component is added or destroyed: lets a component that keeps a
    // lookup of its object's components (its joints) refresh it only when needed.
    std::uint32_t componentsVersion() const { return componentsVersion_; }
    // Calls the registered method `methodName` on every component that has one; returns
    // how many did.
    int SendMessage(std::string_view methodName);

    // Active objects across the loaded scenes and the persistent set, in creation order.
    static GameObject* Find(std::string_view objectName);
    static std::vector<GameObject*> FindByNamePrefix(std::string_view prefix);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Components of type T (or implementing T) on live objects, in creation order.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        for (GameObject* go : AllObjects()) {
            if (go && (includeInactive || go->activeInHierarchy_)) go->CollectComponents(found);
        }
        return found;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* go : AllObjects()) {
            if (!go || !(includeInactive || go->activeInHierarchy_)) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // The current runtime's objects in creation order (null slots for the destroyed).
    static const std::vector<GameObject*>& AllObjects();

    // Use Create, Instantiate or a scene load; a bare object belongs to no scene.
    explicit GameObject(std::string_view name = "GameObject");
    ~GameObject() override;

  private:
    friend class Runtime;
    friend class Component;
    friend class Transform;
    friend class Scene;

    // The loader and the cloner build objects through internal/ObjectAccess.h.
    friend struct ObjectAccess;

    void Attach(std::unique_ptr<Component> component);
    // Adds without life-cycle calls (objects being built, not yet in a scene).
    Component* AttachDetached(std::unique_ptr<Component> component);
    void RecomputeActive(bool parentActive);
    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (!c || !c->IsAlive()) continue;
            if (T* t = ComponentMatch<T>::Cast(c.get())) out.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        CollectComponents(out);
        for (Transform* child : transform_->children()) {
            child->gameObject().CollectInChildren(out, includeInactive);
        }
    }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool registered_ = false;       // in the runtime's object list
    bool hasHoles_ = false;         // components_ holds removed (null) slots
    std::size_t runtimeIndex_ = 0;  // slot in the runtime's object list
    // The runtime's list of objects with a started component that has a per-frame
    // callback: not in it, joining it at the end of this frame's starts, or in it.
    enum class UpdateListState : std::uint8_t { Out, Joining, In };
    UpdateListState updateListState_ = UpdateListState::Out;
    std::uint8_t frameCallbacks_ = 0;  // of its started components, as Component's bits
    std::size_t updateIndex_ = 0;      // slot in that list
    std::uint32_t componentsVersion_ = 0;
    // Some component may be suspended until the components change (see SuspendUpdate).
    bool resumeOnComponentsChange_ = false;
    // Bumps the version and resumes those components.
    void ComponentsChanged();
    std::size_t sceneIndex_ = 0;  // slot in the scene's owned list
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace eng
