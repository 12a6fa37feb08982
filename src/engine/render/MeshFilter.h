#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

// Holds the mesh its object's MeshRenderer draws. Each object has its own mesh: clones copy it.
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;

    // The mesh, or null.
    Mesh* mesh() const { return sharedMesh.get(); }
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
};

}  // namespace eng
