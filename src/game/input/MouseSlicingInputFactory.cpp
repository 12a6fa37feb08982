/*
 * Picks the slicing input by owner type: VertShape gets the polygon-tested one, and any other
 * value falls through to the default one, which is not given the shape pointer.
 */
#include "game/input/MouseSlicingInputFactory.h"

#include "game/input/DefaultMouseSlicingInput.h"
#include "game/input/VertShapeMouseSlicingInput.h"

namespace game {

std::unique_ptr<ISlicingInput> MouseSlicingInputFactory::Create(eng::GameObject* gameObject,
                                                                SlicingInputOwnerType type,
                                                                VertShape* gameObjectVertShape) {
    if (type == SlicingInputOwnerType::VertShape)
        return std::make_unique<VertShapeMouseSlicingInput>(gameObject, gameObjectVertShape);
    return std::make_unique<DefaultMouseSlicingInput>(gameObject);
}

}  // namespace game
