#pragma once

#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/scene/Template.h"

namespace eng {

// Clones and template instances. Each runs Awake (and OnEnable) of the new objects at
// once and their Start on the next frame; the new root is named "<name>(Clone)".
//
// A clone copies the hierarchy, every component and the current value of every
// editor-set field; references into the copied hierarchy point at the copies, shared
// assets stay shared, and fields that are not editor-set start from their defaults.
// std::invalid_argument when a component's type is not registered (it could not be copied).
//
// Without a parent the clone is a root of the active scene placed where the original is
// in the world; with a parent it keeps the original's local position, rotation and scale.
GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Vector3 position, float rotation,
                        Transform* parent = nullptr);

// A template instance; AssetNotFoundError or SceneLoadError when the template is missing or bad.
GameObject* Instantiate(const TemplateAsset& templateAsset, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateAsset& templateAsset, Vector3 position, float rotation,
                        Transform* parent = nullptr);
GameObject* InstantiateTemplate(std::string_view path, Transform* parent = nullptr);
// A template instance made as a clone of the template's prototype (Template::Prototype):
// the same objects, components and field values as Instantiate gives, at the cost of a
// clone instead of a read of every field from JSON, for objects made many times a frame
// (a block's outline). Like any clone it shares what clones share: a material written
// inline in the template is one material for all such copies (Renderer::material() still
// gives each its own), and components are made parents first.
GameObject* InstantiateCopy(const TemplateAsset& templateAsset, Transform* parent = nullptr);

// Clones the component's object and returns the copy's matching component.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T& original) {
    GameObject* copy = Instantiate(original.gameObject());
    const auto& from = original.gameObject().components();
    const auto& to = copy->components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i] == &original) return dynamic_cast<T*>(to[i]);
    }
    return nullptr;
}

}  // namespace eng
