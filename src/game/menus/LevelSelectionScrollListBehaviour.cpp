#include "game/menus/LevelSelectionScrollListBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/progress/LevelManager.h"
#include "game/services/LocalizationManager.h"

namespace game {

ICEFALL_REFLECT(LevelSelectionScrollListBehaviour, SwipeBehaviour) {
    type.Field("titleLabel", &LevelSelectionScrollListBehaviour::titleLabel)
        .Field("levelSelectElement", &LevelSelectionScrollListBehaviour::levelSelectElement);
}

bool LevelSelectionScrollListBehaviour::Init(const std::string& packageID, LevelSelectMenu* levelSelectMenu) {
    const LevelManager* catalogue = LevelManager::Instance();
    const PackageObject* package = catalogue ? catalogue->GetPackageByID(packageID) : nullptr;
    objectsToSwipe.clear();
    idxObjectSelected = 0;
    if (!package) {
        eng::Log::Error("LevelSelectMenu: there is no package '" + packageID +
                        "' in the level catalogue; no level is shown");
        for (const auto& page : levelSelectElement) {
            if (page) page->gameObject().SetActive(false);
        }
        SetIdxObjectSelected(0);
        return false;
    }
    if (titleLabel) {
        if (LocalizationManager* strings = LocalizationManager::Instance()) {
            titleLabel->text = strings->GetString(package->title);
            titleLabel->font = strings->GetFont(FontAssetType::FRIENDLY);
        }
    }
    const std::size_t concepts = package->concepts.size();
    if (concepts > levelSelectElement.size()) {
        eng::Log::Error("LevelSelectMenu: package '" + packageID + "' has " + std::to_string(concepts) +
                        " concepts but the scene has only " + std::to_string(levelSelectElement.size()) +
                        " pages; the levels of the concepts after the last page cannot be chosen here");
    }
    int firstLevelNumber = 1;
    for (std::size_t i = 0; i < levelSelectElement.size(); ++i) {
        LevelSelectionScrollElementBehaviour* page = levelSelectElement[i].get();
        if (!page) continue;
        if (i >= concepts) {
            page->gameObject().SetActive(false);
            continue;
        }
        const ConceptObject& conceptRecord = *package->concepts[i];
        page->gameObject().SetActive(true);
        page->Init(conceptRecord.ID, conceptRecord.levels, firstLevelNumber, levelSelectMenu);
        const int idx = static_cast<int>(objectsToSwipe.size());
        if (page->IsCurrent()) idxObjectSelected = idx;
        firstLevelNumber += static_cast<int>(conceptRecord.levels.size());
        page->SetScrollList(this, idx);
        objectsToSwipe.emplace_back(page);
    }
    SetIdxObjectSelected(idxObjectSelected);
    return true;
}

}  // namespace game
