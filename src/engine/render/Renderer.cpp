/*
 * Implements the shared part of drawable components: checked sorting layer names, a fallback box,
 * and first-material access that copies on demand.
 */
#include "engine/render/Renderer.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace eng {

void Renderer::SetSortingLayerName(std::string_view name) {
    // Checked before assigning, so a rejected name leaves the old layer in place.
    if (SortingLayer::GetLayerValueFromName(name) < 0) {
        throw std::invalid_argument("Unknown sorting layer '" + std::string(name) +
                                    "' (one of: " + SortingLayer::LayerList() + ")");
    }
    sortingLayer.value = std::string(name);
}

Bounds Renderer::bounds() const {
    return {transform().position(), Vector3::zero()};
}

int Renderer::sortingLayerID() const {
    // A negative lookup result, meaning an unknown name, becomes 0.
    return std::max(0, SortingLayer::GetLayerValueFromName(sortingLayer.value));
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials[0] = std::move(material);
    }
}

// An empty or null first slot gets a fresh instance, a shared material is replaced by its
// instance, and an existing instance is returned as it is.
Material& Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials[0]) {
        auto fresh = Material(name() + "_Material").Instantiate();
        SetSharedMaterial(fresh);
    } else if (!sharedMaterials[0]->isInstance()) {
        sharedMaterials[0] = sharedMaterials[0]->Instantiate();
    }
    return *sharedMaterials[0];
}

}  // namespace eng
