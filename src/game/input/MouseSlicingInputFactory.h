#pragma once

#include "game/input/ISlicingInputFactory.h"

namespace game {

// Pointer-driven inputs: a polygon-tested VertShapeMouseSlicingInput for blocks, a
// collider-following DefaultMouseSlicingInput for everything else.
class MouseSlicingInputFactory : public ISlicingInputFactory {
  public:
    std::unique_ptr<ISlicingInput> Create(eng::GameObject* gameObject, SlicingInputOwnerType type,
                                          VertShape* gameObjectVertShape) override;
};

}  // namespace game
