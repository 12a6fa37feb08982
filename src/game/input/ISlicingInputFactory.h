#pragma once

#include <memory>

#include "game/input/ISlicingInput.h"
#include "game/input/SlicingInputOwnerType.h"

namespace eng {
class GameObject;
}

namespace game {

class VertShape;

// Makes the slicing input of an object, so that other input kinds can be substituted.
// The caller owns the result and disposes of it when its object goes away.
class ISlicingInputFactory {
  public:
    virtual ~ISlicingInputFactory() = default;
    // `gameObjectVertShape` is the block's own shape (not copied; it must outlive the
    // input) for SlicingInputOwnerType::VertShape, and ignored (pass null) otherwise.
    virtual std::unique_ptr<ISlicingInput> Create(eng::GameObject* gameObject, SlicingInputOwnerType type,
                                                  VertShape* gameObjectVertShape) = 0;
};

}  // namespace game
