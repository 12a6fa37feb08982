/*
 * Maintains the tree of parents and children and converts between local and world space by
 * recursing up the chain of parents. World values are not cached, so a change to a local value
 * shows in a descendant's next query, at a cost that grows with depth. Each link is held twice, as
 * parent_ and as an entry in the parent's children_, and LinkParent and Unlink change both sides
 * together. SetParent builds on them in a fixed order: record the world pose, relink, restore the
 * pose, change scene, refresh activity.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/internal/ObjectAccess.h"
#include "engine/core/internal/RuntimeAccess.h"

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Turns x and y about the z axis and leaves z alone: (1, 0) by 90 degrees gives about (0, 1). Zero
// degrees skips the trigonometry.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vector3 Scale(Vector3 v, Vector3 s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

// Dividing by a zero scale would give infinities; a flattened axis maps to 0.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
// Undoes Scale, except on an axis scaled by 0, where the original value is lost and 0 comes back.
Vector3 Unscale(Vector3 v, Vector3 s) {
    return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)};
}

void MoveToScene(GameObject& go, Scene* scene);

}  // namespace

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Relies on the link invariant: a transform with a parent is in that parent's list, so the
    // search finds it and erase gets a valid iterator.
    s.erase(std::find(s.begin(), s.end(), this));
    // The transform is already out of the list here, so a large index clamps to the last place:
    // among three children, 9 becomes 2.
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == childName) return c;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself. SetParent depends on that
// to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Unlinks first so that a transform is never in two child lists. The new child goes last among its
// siblings, and a null parent makes it a root.
void Transform::LinkParent(Transform* parent) {
    Unlink();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

void Transform::Unlink() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        throw std::invalid_argument("Cannot make '" + gameObject().name + "' a child of its own descendant");
    }
    // Taken before relinking, because these values are computed through the current chain of
    // parents.
    const Vector3 worldPosition = position();
    const float worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    LinkParent(parent);
    if (worldPositionStays) {
        // The setters convert through parent_, so they must run after LinkParent. With an
        // unrotated root parent at x 3 and scale 2, a world x of 5 is stored as local x 1.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        localScale = parent ? Unscale(worldScale, parent->lossyScale()) : worldScale;
    }
    GameObject& go = gameObject();
    if (parent && parent->gameObject().scene() != go.scene()) MoveToScene(go, parent->gameObject().scene());
    // A registered object has its activity change handled by the runtime. Otherwise the flag is
    // only recomputed, and a root counts as having an active parent.
    if (go.registered_) {
        RuntimeAccess::OnActiveChanged(Runtime::Current(), go);
    } else {
        go.RecomputeActive(parent ? parent->gameObject().activeInHierarchy() : true);
    }
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

// Angles simply add up and are not wrapped: 300 under a parent at 100 reads as 400.
float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale;
}

// Scales, rotates, then translates into the parent's space, and lets the parent do the same. For a
// root at (5, 0) with scale 2 and rotation 90, the point (1, 0) becomes (2, 0), then (0, 2), then
// (5, 2).
Vector3 Transform::TransformPoint(Vector3 p) const {
    const Vector3 inParent = localPosition + Rotate(Scale(p, localScale), localRotation);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Recurses before doing its own work, so the outermost transform is undone first; each level then
// reverses translation, rotation and scale in that order.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Unscale(Rotate(inParent - localPosition, -localRotation), localScale);
}

Vector3 Transform::TransformDirection(Vector3 d) const {
    return Rotate(d, rotation());
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Rotate(d, -rotation());
}

Vector3 Transform::TransformVector(Vector3 v) const {
    const Vector3 inParent = Rotate(Scale(v, localScale), localRotation);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return Unscale(Rotate(inParent, -localRotation), localScale);
}

namespace {

// Passes ownership from the old scene to the new one object by object. The recursion is needed
// because each descendant is owned by its scene separately. Nothing moves if either scene is null.
void MoveToScene(GameObject& go, Scene* scene) {
    if (!scene || !go.scene()) return;
    ObjectAccess::Own(*scene, ObjectAccess::Release(*go.scene(), go));
    for (Transform* child : go.transform().children())
        MoveToScene(child->gameObject(), scene);
}

}  // namespace

}  // namespace eng
