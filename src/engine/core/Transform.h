#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace eng {

// Position, rotation about z (degrees, counter-clockwise) and scale of an object relative
// to its parent, and the ordered list of its children. World values are computed on
// demand from the chain of parents: world = parent * translate * rotate * scale.
class Transform final : public Component {
  public:
    Vector3 localPosition;
    float localRotation = 0.0f;  // degrees about z
    Vector3 localScale = Vector3::one();

    Transform* parent() const { return parent_; }
    // Reparents; the object moves to the parent's scene. With worldPositionStays the world
    // position, rotation and (as far as a chain of scales allows) scale are kept.
    // Making an object its own ancestor is refused (std::invalid_argument).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();

    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // Index among the parent's children (0 for a root).
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // Direct child by name, or null.
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& ancestor) const;

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    float rotation() const;  // degrees
    void SetRotation(float worldDegrees);
    // World scale as the product of the chain's scales (exact without skew).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Rotation only: no scale, no translation.
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    Vector3 right() const { return TransformDirection({1.0f, 0.0f, 0.0f}); }
    Vector3 up() const { return TransformDirection({0.0f, 1.0f, 0.0f}); }

  private:
    friend class GameObject;
    friend class Runtime;
    friend struct ObjectAccess;
    // Links without scene moves or activity changes; the caller fixes those up.
    void LinkParent(Transform* parent);
    void Unlink();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace eng
