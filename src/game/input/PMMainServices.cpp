/*
 * Builds the slicing-input factory once, in a function-local static, so every call returns the
 * same object.
 */
#include "game/input/PMMainServices.h"

#include <memory>

#include "game/input/MouseSlicingInputFactory.h"

namespace game {

ISlicingInputFactory& PMMainServices::SlicingInputFactory() {
    static const std::unique_ptr<ISlicingInputFactory> factory = std::make_unique<MouseSlicingInputFactory>();
    return *factory;
}

}  // namespace game
