#pragma once

#include <string>
#include <utility>

#include "engine/core/Ref.h"

namespace game {

// The catalogue of packages as the layers below it see it: the camera picks the backdrop of
// the current level's world by the package's index. The catalogue component registers itself
// as the live one when it is made.
class ILevelManager {
  public:
    virtual ~ILevelManager() = default;

    // The live catalogue, or null before it is made and after it is gone.
    static ILevelManager* Instance() { return instance_.get(); }

    // The index in the catalogue of the first package with that ID; -1, with the error
    // "Package ID = <id> doesn't exist" logged, when none has it.
    virtual int GetPackageIndex(const std::string& packageID) const = 0;

  protected:
    static void SetInstance(eng::Ref<ILevelManager> live) { instance_ = std::move(live); }

  private:
    static inline eng::Ref<ILevelManager> instance_;
};

}  // namespace game
