#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace game {

// Lets tools (re)build a block's polygon from outside.
class IPolygonRendererInitializer {
  public:
    virtual ~IPolygonRendererInitializer() = default;
    virtual void InitByShapeId(const std::string& ShapeId) = 0;
    // The component keeps its own copy of the list as its polygon source.
    virtual void InitByVertices(const std::vector<eng::Vector2>& verticesList) = 0;
};

}  // namespace game
