#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SharedAsset.h"
#include "engine/core/Transform.h"

namespace eng {

// What assembling objects needs beyond the public object model. The scene and template
// loader (SceneBuilder) and the cloner build objects detached (no scene, no callbacks) before
// a scene adopts them; the runtime, the transform and the scene manager move objects between
// scenes. The object model's classes befriend only this; game code has no use for it.
struct ObjectAccess {
    // --- objects being built ---

    // Adds a component without life-cycle calls.
    static Component* AttachDetached(GameObject& object, std::unique_ptr<Component> component) {
        return object.AttachDetached(std::move(component));
    }
    // Every slot in order, Transform first; a slot may be null, or hold a component being
    // destroyed, until the frame ends.
    static const std::vector<std::unique_ptr<Component>>& ComponentSlots(const GameObject& object) {
        return object.components_;
    }
    static bool IsDestroying(const Component& component) { return component.destroying_; }
    // The object's own flag only; RecomputeActive or the adopting scene sets the hierarchy's.
    static void SetActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }
    static void RecomputeActive(GameObject& object, bool parentActive) {
        object.RecomputeActive(parentActive);
    }
    // Links without scene moves or activity changes; the caller fixes those up.
    static void LinkParent(Transform& child, Transform* parent) { child.LinkParent(parent); }
    static void SetAssetId(SharedAsset& asset, std::string id) { asset.assetId_ = std::move(id); }

    // --- order ---

    // `a` comes before `b` in the frame's order: its object was created first, or it sits
    // earlier on the same object. Both on objects the runtime has adopted.
    static bool CreatedBefore(const Component& a, const Component& b) {
        const GameObject& ga = a.gameObject();
        const GameObject& gb = b.gameObject();
        if (&ga != &gb) return ga.runtimeIndex_ < gb.runtimeIndex_;
        for (const auto& slot : ga.components_) {
            if (slot.get() == &a) return true;
            if (slot.get() == &b) return false;
        }
        return false;
    }

    // --- scene ownership ---

    static void Own(Scene& scene, std::unique_ptr<GameObject> object) { scene.Own(std::move(object)); }
    static std::unique_ptr<GameObject> Release(Scene& scene, GameObject& object) {
        return scene.Release(object);
    }
    static void SetAssets(Scene& scene, std::map<std::string, std::shared_ptr<SharedAsset>> assets) {
        scene.assets_ = std::move(assets);
    }
};

}  // namespace eng
