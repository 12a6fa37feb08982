// The jagged-edge profiles catalogue (assets/Xml/jagged_edges.xml).
#include "CatalogueTarget.h"
#include "game/common/LibraryXml.h"
#include "game/shapes/JaggedEdgesLibrary.h"

namespace {
// Positions asked of each profile: a few periods, as the edges of a big block do.
constexpr int POSITIONS = 64;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzCatalogue(
        data, size, game::JaggedEdgesLibrary::FILE_NAME,
        [](std::string_view text) {
            const auto library = game::JaggedEdgesLibrary::FromText(text);
            // It read, so the document parses and every record has an ID.
            const pugi::xml_document doc =
                game::LibraryXml::ParseLibraryDocument(text, game::JaggedEdgesLibrary::FILE_NAME);
            for (const pugi::xml_node& record : game::LibraryXml::FindAllElements(doc, "JaggedEdges")) {
                const std::string id = record.attribute("ID").value();
                for (int pos = 0; pos < POSITIONS; ++pos)
                    (void)library.GetJaggedEdgesValue(id, pos);
            }
        },
        [] { game::JaggedEdgesLibrary::instance.Reset(); });
    return 0;
}
