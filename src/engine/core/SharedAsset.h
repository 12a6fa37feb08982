#pragma once

#include "engine/core/Object.h"

namespace eng {

// Data shared by reference between objects: command objects, condition checkers, sound
// definitions. Created once per scene or template load from the file's "assets" table and
// held by shared_ptr fields; clones keep pointing at the same asset.
class SharedAsset : public Object {
  public:
    // The id the asset had in its file ("" when made in code).
    const std::string& assetId() const { return assetId_; }

  private:
    friend struct ObjectAccess;  // the loader names assets after their id in the file
    std::string assetId_;
};

}  // namespace eng
