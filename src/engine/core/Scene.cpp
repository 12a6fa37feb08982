/*
 * Keeps each object's scene pointer and slot index matching the owning vector, so an object can
 * leave without a search.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SharedAsset.h"

namespace eng {

// Needs GameObject complete, which the header only forward-declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (o && !o->transform().parent()) roots.push_back(o.get());
    }
    // Release shuffles the vector, so the order is rebuilt from instance ids.
    std::sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return roots;
}

void Scene::Own(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    // Swap-remove: the scene's own order does not matter, the runtime keeps creation order.
    const std::size_t i = object.sceneIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    // Releasing slot 1 of 4 moves slot 3 there; a released last slot is already null here, so it
    // must skip this.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    owned->scene_ = nullptr;
    return owned;
}

}  // namespace eng
