// The level catalogue (assets/Xml/packages.xml). The input is read by the catalogue reader;
// then, as at boot, a LevelManager reads it from the asset folder. A catalogue the reader
// refuses (DataError) must leave the manager live with an empty catalogue and one error line;
// one it reads must give the manager the same records without an error, every lookup the
// game makes must agree with the list, and every level ID must be safe to ask a scene for.
#include <string>

#include "FuzzHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Resources.h"
#include "game/common/DataError.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PackagesXMLReader.h"

namespace {

using Packages = game::LevelManager::Packages;

void Walk(const game::LevelManager& manager, const Packages& read) {
    const Packages& packages = manager.GetPackages();
    if (packages.size() != read.size()) fuzz::Finding("the manager holds another number of packages");
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const game::PackageObject& package = *packages[i];
        if (package.ID != read[i]->ID || package.concepts.size() != read[i]->concepts.size())
            fuzz::Finding("the manager's package differs from the one read");
        const int index = manager.GetPackageIndex(package.ID);
        if (index < 0 || static_cast<std::size_t>(index) > i || packages[index]->ID != package.ID)
            fuzz::Finding("GetPackageIndex does not find the first package of its ID");
        const game::PackageObject* byID = manager.GetPackageByID(package.ID);
        if (!byID || byID->ID != package.ID) fuzz::Finding("GetPackageByID does not find a listed package");
        for (std::size_t c = 0; c < package.concepts.size(); ++c) {
            const game::ConceptObject& conceptRecord = *package.concepts[c];
            if (conceptRecord.idx != static_cast<int>(c))
                fuzz::Finding("a concept's idx is not its position");
            for (const auto& level : conceptRecord.levels) {
                if (!level) fuzz::Finding("a null level");
                // Level IDs are scene names: looking one up must stay inside the asset folder.
                eng::Resources::HasScene(level->ID);
                if (level->hatID) (void)level->hatID->size();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Packages read;
    const bool readable = fuzz::Accept<game::DataError>::Run([&] {
        read = game::PackagesXMLReader::LoadFromXml(text, game::PackagesXMLReader::DEFAULT_FILE_NAME);
    });
    fuzz::ScratchAssets::Write(game::PackagesXMLReader::DEFAULT_FILE_NAME, data, size);
    fuzz::Accept<>::Run([&] {
        eng::LogCapture log;
        {
            eng::Runtime runtime;
            eng::GameObject* go = eng::GameObject::Create("Managers");
            go->SetActive(false);
            auto* manager = go->AddComponent<game::LevelManager>();
            manager->xmlPackages.path = "Xml/packages";
            go->SetActive(true);
            if (game::LevelManager::Instance() != manager)
                fuzz::Finding("the LevelManager is not the live one");
            const int errors = log.Count(eng::LogSeverity::Error);
            if (!readable) {
                if (!manager->GetPackages().empty()) fuzz::Finding("a refused catalogue left packages");
                if (errors != 1) fuzz::Finding("a refused catalogue was not logged as one error");
            } else {
                if (errors != 0) fuzz::Finding("a catalogue the reader accepts was logged as an error");
                Walk(*manager, read);
            }
        }
        if (game::LevelManager::Instance() != nullptr) fuzz::Finding("the LevelManager outlived its runtime");
    });
    return 0;
}
