// The learning concepts (assets/Json/learning_concepts.json). The input is parsed directly and
// then, as at boot, read by a LearningConceptsManager from the asset folder. A file the parser
// refuses (DataError) must leave the manager live with no record and one error line; one it
// reads must give the manager the same records without an error, each found by GetConcept,
// and an unknown ID must raise std::invalid_argument.
#include <stdexcept>
#include <string>

#include "FuzzHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/DataError.h"
#include "game/progress/LearningConceptsManager.h"

namespace {

using game::LearningConcept;
using game::LearningConceptsManager;

bool Same(const LearningConcept& a, const LearningConcept& b) {
    return a.unlockedIconImgID == b.unlockedIconImgID &&
           a.lockedIconSpritesheetID == b.lockedIconSpritesheetID &&
           a.unlockedIconSpritesheetID == b.unlockedIconSpritesheetID && a.badgeStringID == b.badgeStringID &&
           a.titleStringID == b.titleStringID && a.lockedIconImgID == b.lockedIconImgID &&
           a.commonCoreRef == b.commonCoreRef && a.descriptionStringID == b.descriptionStringID;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LearningConceptsManager::Concepts parsed;
    const bool readable = fuzz::Accept<game::DataError>::Run(
        [&] { parsed = LearningConceptsManager::ParseLearningConcepts(text); });
    fuzz::ScratchAssets::Write(LearningConceptsManager::DEFAULT_FILE_NAME, data, size);
    fuzz::Accept<>::Run([&] {
        eng::LogCapture log;
        {
            eng::Runtime runtime;
            eng::GameObject* go = eng::GameObject::Create("Managers");
            go->SetActive(false);
            auto* manager = go->AddComponent<LearningConceptsManager>();
            manager->jsonLearningConcepts.path = "Json/learning_concepts";
            go->SetActive(true);
            if (LearningConceptsManager::Instance() != manager)
                fuzz::Finding("the manager is not the live one");
            const int errors = log.Count(eng::LogSeverity::Error);
            if (!readable) {
                if (!manager->GetConcepts().empty()) fuzz::Finding("a refused file left records");
                if (errors != 1) fuzz::Finding("a refused file was not logged as one error");
            } else {
                if (errors != 0) fuzz::Finding("a file the parser accepts was logged as an error");
                if (manager->GetConcepts().size() != parsed.size())
                    fuzz::Finding("the manager holds other records");
                for (const auto& record : parsed) {
                    if (!Same(manager->GetConcept(record.first), record.second))
                        fuzz::Finding("GetConcept gives another record than was read");
                }
                const std::string unknown = "\x01not a concept";
                if (parsed.count(unknown) == 0) {
                    try {
                        manager->GetConcept(unknown);
                        fuzz::Finding("GetConcept of an unknown ID returned");
                    } catch (const std::invalid_argument&) {
                    }
                }
            }
        }
        if (LearningConceptsManager::Instance() != nullptr) fuzz::Finding("the manager outlived its runtime");
    });
    return 0;
}
