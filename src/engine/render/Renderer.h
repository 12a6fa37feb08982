#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"
#include "engine/render/SortingLayer.h"

namespace eng {

class DrawList;
class Material;
struct CameraView;

// Base of everything drawn: a sorting layer and an order within it, and the materials.
// The render system asks every enabled renderer on an active object to add its triangles
// to the frame's draw list; other rooms (UI) draw by deriving from it.
class Renderer : public Behaviour {
  public:
    SortingLayerName sortingLayer;
    int sortingOrder = 0;
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    const std::string& sortingLayerName() const { return sortingLayer.value; }
    // std::invalid_argument for a layer that is not defined.
    void SetSortingLayerName(std::string_view name);
    int sortingLayerID() const;

    // The first material (or null), shared with every renderer that uses it.
    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first use (a plain white one
    // when it has none); changes to it touch no other object.
    Material& material();
    std::vector<std::shared_ptr<Material>>& materials() { return sharedMaterials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> list) { sharedMaterials = std::move(list); }

    // The world-space axis-aligned box of what it draws (a zero-size box at the object
    // when it draws nothing measurable).
    virtual Bounds bounds() const;

    // Adds this renderer's triangles for one camera.
    virtual void Emit(DrawList& list, const CameraView& view) = 0;
};

}  // namespace eng
