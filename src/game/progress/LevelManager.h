#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/common/ILevelManager.h"
#include "game/common/PackageObject.h"

namespace game {

// The catalogue of packages, concepts and levels, read once from `xmlPackages` when the
// persistent services object is made, and kept unchanged for the run. Level navigation reads
// it at its own creation, so this component comes before it on that object.
//
// A catalogue that cannot be read is logged as an error naming the file and the element; the
// game then runs with an empty catalogue (no package, no level) rather than not at all.
class LevelManager : public eng::Behaviour, public ILevelManager {
  public:
    using Packages = std::vector<std::shared_ptr<const PackageObject>>;

    eng::TextAsset xmlPackages;

    // The live catalogue, or null.
    static LevelManager* Instance() { return instance.get(); }

    // Every package in document order (the list itself).
    const Packages& GetPackages() const { return packages; }
    // The package stored under `packageID` (a later package with the same ID replaces an
    // earlier one here), or null.
    const PackageObject* GetPackageByID(const std::string& packageID) const;
    // The index of the first package with that ID; -1, with an error logged, when none has it.
    int GetPackageIndex(const std::string& packageID) const override;

    void Awake() override;
    void OnDestroy() override;

  private:
    void Initialise();

    Packages packages;
    std::map<std::string, std::shared_ptr<const PackageObject>, std::less<>> packagesByID;
    bool registered = false;
    static inline eng::Ref<LevelManager> instance;
};

}  // namespace game
