/*
 * Fills the swipe pages from one package and keeps the row of page marks in step with the selected
 * page. Init hands each concept to the page in the same slot, registers the pages in
 * objectsToSwipe, and selects the one that holds the current level. Update then compares
 * idxObjectSelected with markedPage_ after the base class has run, and redraws the marks only when
 * they differ. markedPage_ starts at -1, which is no page, so the first comparison always leads to
 * a drawing unless Init has drawn already.
 */
#include "game/menus/LevelSelectionScrollListBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/LevelManager.h"
#include "game/services/LocalizationManager.h"

namespace game {

ICEFALL_REFLECT(LevelSelectionScrollListBehaviour, SwipeBehaviour) {
    type.Field("titleLabel", &LevelSelectionScrollListBehaviour::titleLabel)
        .Field("levelSelectElement", &LevelSelectionScrollListBehaviour::levelSelectElement)
        .Field("pageMarks", &LevelSelectionScrollListBehaviour::pageMarks)
        .Field("pageMarkColor", &LevelSelectionScrollListBehaviour::pageMarkColor)
        .Field("pageMarkSelectedColor", &LevelSelectionScrollListBehaviour::pageMarkSelectedColor);
}

void LevelSelectionScrollListBehaviour::Update() {
    // The base update goes first, so a page change it makes is marked in the same frame.
    SwipeBehaviour::Update();
    if (markedPage_ != idxObjectSelected) ShowPageMarks();
}

void LevelSelectionScrollListBehaviour::ShowPageMarks() {
    markedPage_ = idxObjectSelected;
    // A lone page needs no marks.
    const int pages = count() > 1 ? count() : 0;
    // The marks in use are centred under the pages, at the spacing the scene gives them.
    auto* first = pageMarks.size() > 1 && pageMarks[0]
                      ? pageMarks[0]->gameObject().GetComponent<eng::RectTransform>()
                      : nullptr;
    // Both of the first two marks are needed to measure a distance; if either is missing, the
    // spacing stays as it is.
    auto* second =
        first && pageMarks[1] ? pageMarks[1]->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    // Zero means not measured yet. The distance is taken from the scene's own layout, before the
    // loop below moves the marks, and then kept.
    if (second && markSpacing_ == 0.0f) markSpacing_ = second->anchoredPosition.x - first->anchoredPosition.x;
    for (std::size_t i = 0; i < pageMarks.size(); ++i) {
        eng::Image* mark = pageMarks[i].get();
        if (!mark) continue;
        const bool used = static_cast<int>(i) < pages;
        mark->gameObject().SetActive(used);
        if (!used) continue;
        // With 4 pages and a spacing of 30, the marks land at -45, -15, 15 and 45, which is
        // centred on 0. With 3 pages they land at -30, 0 and 30.
        if (auto* rect = mark->gameObject().GetComponent<eng::RectTransform>())
            rect->anchoredPosition.x =
                (static_cast<float>(i) - static_cast<float>(pages - 1) * 0.5f) * markSpacing_;
        const bool shown = static_cast<int>(i) == idxObjectSelected;
        mark->color = shown ? pageMarkSelectedColor : pageMarkColor;
        const float scale = shown ? 1.0f : 0.6f;
        mark->transform().localScale = {scale, scale, 1.0f};
    }
}

bool LevelSelectionScrollListBehaviour::Init(const std::string& packageID, LevelSelectMenu* levelSelectMenu) {
    const LevelManager* catalogue = LevelManager::Instance();
    const PackageObject* package = catalogue ? catalogue->GetPackageByID(packageID) : nullptr;
    // Cleared before the package is checked, so a failed Init leaves no page of an earlier package
    // to swipe to.
    objectsToSwipe.clear();
    idxObjectSelected = 0;
    if (!package) {
        eng::Log::Error("LevelSelectMenu: there is no package '" + packageID +
                        "' in the level catalogue; no level is shown");
        for (const auto& page : levelSelectElement) {
            if (page) page->gameObject().SetActive(false);
        }
        SetIdxObjectSelected(0);
        ShowPageMarks();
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
    // Numbers run on across the pages: concepts with 8, 6 and 10 levels start at 1, 9 and 15.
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
        // Counts the registered pages, not the scene slots. If slot 1 is empty, the page in slot 2
        // gets index 1, and the indices stay without gaps.
        const int idx = static_cast<int>(objectsToSwipe.size());
        // IsCurrent searches the buttons that Init has just made active, so it must come after it.
        // If no page matches, the first one stays selected.
        if (page->IsCurrent()) idxObjectSelected = idx;
        firstLevelNumber += static_cast<int>(conceptRecord.levels.size());
        page->SetScrollList(this, idx);
        objectsToSwipe.emplace_back(page);
    }
    // Done once the list is complete, so the index refers to a page that is already registered.
    SetIdxObjectSelected(idxObjectSelected);
    ShowPageMarks();
    return true;
}

}  // namespace game
