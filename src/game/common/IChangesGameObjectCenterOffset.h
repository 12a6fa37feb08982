#pragma once

#include "engine/core/Vector2.h"

namespace game {

// A component whose object's visual centre is not its transform's origin (a block's polygon
// after cuts): others ask it where the shape's centre is.
class IChangesGameObjectCenterOffset {
  public:
    virtual ~IChangesGameObjectCenterOffset() = default;
    virtual eng::Vector2 GetWorldGameObjectCenterOfShape() const = 0;
    virtual eng::Vector2 GetLocalCenterOfShape() const = 0;
};

}  // namespace game
