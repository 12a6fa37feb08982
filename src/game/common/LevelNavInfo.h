#pragma once

#include <memory>

#include "game/common/ConceptObject.h"
#include "game/common/LevelObject.h"
#include "game/common/PackageObject.h"

namespace game {

// One link of the level chain: a level with its conceptRecord and package, and its neighbours in
// catalogue order (across conceptRecord and package boundaries). The chain owns its links; Next and
// Prev point into it and are null at the ends.
class LevelNavInfo {
  public:
    const LevelObject& LevelInfo() const { return *levelInfo; }
    const ConceptObject& ConceptInfo() const { return *conceptInfo; }
    const PackageObject& PackageInfo() const { return *packageInfo; }
    LevelNavInfo* Next() const { return next; }
    LevelNavInfo* Prev() const { return prev; }

    void SetLevelInfo(std::shared_ptr<const LevelObject> level) { levelInfo = std::move(level); }
    void SetConceptInfo(std::shared_ptr<const ConceptObject> conceptRecord) { conceptInfo = std::move(conceptRecord); }
    void SetPackageInfo(std::shared_ptr<const PackageObject> package) { packageInfo = std::move(package); }
    void SetNext(LevelNavInfo* link) { next = link; }
    void SetPrev(LevelNavInfo* link) { prev = link; }

  private:
    std::shared_ptr<const LevelObject> levelInfo;
    std::shared_ptr<const ConceptObject> conceptInfo;
    std::shared_ptr<const PackageObject> packageInfo;
    LevelNavInfo* next = nullptr;
    LevelNavInfo* prev = nullptr;
};

}  // namespace game
