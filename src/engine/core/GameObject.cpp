/*
 * Builds objects, attaches components to them and searches the runtime's object list. An object
 * starts bare, holding only its Transform, and Create hands it to the active scene through
 * RuntimeAccess. The registered_ flag splits the work: for a registered object, activation and new
 * components are passed on to the runtime, while for any other only the flags and lists here
 * change. AddComponent goes through Attach to AttachDetached, which stores the component and bumps
 * componentsVersion_. Both components_ and the runtime's list can hold null slots, so lookups test
 * for them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/RuntimeAccess.h"

namespace eng {

GameObject::GameObject(std::string_view objectName) : name(objectName) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    // Pushed straight into the empty list: the Transform gets index 0, and componentsVersion_
    // stays 0.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children are owned by the scene, not by their parent; a bare object being dropped
    // (a failed load) takes its links with it.
    if (transform_) {
        transform_->Unlink();
        // Without this the children would keep a pointer to the freed Transform.
        for (Transform* child : transform_->children_)
            child->parent_ = nullptr;
        transform_->children_.clear();
    }
    // Components go before the object they point at.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        it->reset();
}

GameObject* GameObject::Create(std::string_view objectName) {
    Runtime& rt = Runtime::Current();
    auto go = std::make_unique<GameObject>(objectName);
    // Taken before the moves below leave `go` empty.
    GameObject* raw = go.get();
    std::vector<std::unique_ptr<GameObject>> batch;
    batch.push_back(std::move(go));
    RuntimeAccess::Adopt(rt, *rt.activeScene(), std::move(batch));
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (registered_) {
        RuntimeAccess::OnActiveChanged(Runtime::Current(), *this);
    } else {
        const Transform* parent = transform_->parent();
        // Under an inactive parent, SetActive(true) leaves activeSelf_ true but activeInHierarchy_
        // false. An object with no parent is treated as if its parent were active.
        RecomputeActive(parent ? parent->gameObject().activeInHierarchy_ : true);
    }
}

// Leaves each child's own activeSelf_ alone, so a child switched off by itself stays off when its
// parent comes back on.
void GameObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* child : transform_->children())
        child->gameObject().RecomputeActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = AttachDetached(std::move(component));
    if (registered_) RuntimeAccess::OnComponentAttached(Runtime::Current(), *c);
}

Component* GameObject::AttachDetached(std::unique_ptr<Component> component) {
    // Tested before anything changes; on the throw the component is freed along with the
    // parameter.
    if (destroying_)
        throw std::logic_error("Cannot add a component to '" + name + "': it is being destroyed");
    component->gameObject_ = this;
    Component* raw = component.get();
    raw->classId();  // fully built here: its class is known from now on, even in its destructor
    components_.push_back(std::move(component));
    ComponentsChanged();
    return raw;
}

void GameObject::ComponentsChanged() {
    ++componentsVersion_;
    if (!resumeOnComponentsChange_) return;
    // Cleared before the loop, so a flag raised again while components resume is kept for the next
    // change.
    resumeOnComponentsChange_ = false;
    // Indexing stays valid even if components_ grows during ResumeUpdate, where an iterator could
    // dangle.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c && c->resumeOnComponentsChange_) c->ResumeUpdate();
    }
}

Component* GameObject::AddComponent(std::string_view className) {
    const TypeInfo* info = TypeRegistry::Find(className);
    // The kind test is what makes the static_cast below valid; a registered type without a create
    // function is refused like an unknown name.
    if (!info || info->kind != TypeKind::Component || !info->create) {
        throw std::invalid_argument("Unknown component type '" + std::string(className) + "'");
    }
    std::unique_ptr<Object> created = info->create();
    std::unique_ptr<Component> comp(static_cast<Component*>(created.release()));
    Component* raw = comp.get();
    Attach(std::move(comp));
    return raw;
}

Component* GameObject::GetComponent(std::string_view className) const {
    for (const auto& c : components_) {
        if (!c || !c->IsAlive()) continue;
        const TypeInfo* info = TypeRegistry::Of(*c);
        // A registered class also matches the names of its base classes; an unregistered one
        // matches its own exact name only.
        if (info ? TypeRegistry::IsA(*info, className) : TypeNameOf(*c) == className) return c.get();
    }
    return nullptr;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (const auto& c : components_) {
        if (c && c->IsAlive()) out.push_back(c.get());
    }
    return out;
}

int GameObject::SendMessage(std::string_view methodName) {
    int called = 0;
    Runtime& rt = Runtime::Current();
    // components() returns a copy, so components added by a called method do not get this message.
    for (Component* c : components()) {
        Ref<Component> alive(c);
        const TypeInfo* info = TypeRegistry::Of(*c);
        if (!info || !TypeRegistry::FindMethod(*info, methodName)) continue;
        RuntimeAccess::Dispatch(rt, *c, [&](Component& comp) { comp.CallMethod(methodName); });
        ++called;
    }
    return called;
}

namespace {

// Stops at the first match in list order; the predicate sees only active objects.
template <class Pred>
GameObject* FindFirst(Pred pred) {
    for (GameObject* go : RuntimeAccess::ScanObjects(Runtime::Current())) {
        if (go && go->activeInHierarchy() && pred(*go)) return go;
    }
    return nullptr;
}

template <class Pred>
std::vector<GameObject*> FindAll(Pred pred) {
    std::vector<GameObject*> out;
    for (GameObject* go : RuntimeAccess::ScanObjects(Runtime::Current())) {
        if (go && go->activeInHierarchy() && pred(*go)) out.push_back(go);
    }
    return out;
}

}  // namespace

const std::vector<GameObject*>& GameObject::AllObjects() {
    // This is the runtime's own list, inactive objects included, so callers do their own null and
    // activity tests.
    return RuntimeAccess::ScanObjects(Runtime::Current());
}

GameObject* GameObject::Find(std::string_view objectName) {
    return FindFirst([&](const GameObject& g) { return g.name == objectName; });
}

std::vector<GameObject*> GameObject::FindByNamePrefix(std::string_view prefix) {
    // "Enemy" matches "Enemy" and "Enemy 2" but not "BigEnemy"; an empty prefix matches every
    // active object.
    auto found = FindAll([&](const GameObject& g) { return std::string_view(g.name).starts_with(prefix); });
    // Creation order almost always is id order; objects made by OnDestroy during a scene
    // swap can land between, so sort to keep the promise.
    std::sort(found.begin(), found.end(), [](const GameObject* a, const GameObject* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    // The comparison is exact and case-sensitive; "Untagged" finds objects still carrying the
    // default tag.
    return FindFirst([&](const GameObject& g) { return g.tag == t; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    return FindAll([&](const GameObject& g) { return g.tag == t; });
}

}  // namespace eng
