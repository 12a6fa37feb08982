// The fraction templates catalogue (assets/Xml/fractions.xml).
#include "CatalogueTarget.h"
#include "game/fractions/FractionsDB.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzCatalogue(
        data, size, game::FractionsDB::FILE_NAME,
        [](std::string_view text) {
            const game::FractionsDB db = game::FractionsDB::FromXml(text);
            // Every template's list, as a block asks for it, with and without the small values.
            for (const auto& definition : db.AllDefinitions()) {
                (void)db.getAllowedFractionDataByID(definition.first, false);
                (void)db.getAllowedFractionDataByID(definition.first, true);
            }
        },
        [] { game::FractionsDB::instance.Reset(); });
    return 0;
}
