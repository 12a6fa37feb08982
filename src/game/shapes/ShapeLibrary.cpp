/*
 * Turns shape XML into a map from ID to polygon. Instance() goes through the lazy holder, whose
 * loader builds a library with Init(); Init() and FromText() both end in InitFromText(), so the
 * asset and directly supplied text are read by the same rules. Lookups then hand out pointers into
 * the map.
 */
#include "game/shapes/ShapeLibrary.h"

#include <optional>

#include "engine/scene/Resources.h"
#include "game/common/DataError.h"
#include "game/common/LibraryXml.h"
#include "game/shapes/VerticeHelper.h"

namespace game {

LazyLibrary<ShapeLibrary> ShapeLibrary::instance{[] {
    ShapeLibrary lib;
    lib.Init();
    return lib;
}};

std::string ShapeLibrary::RecordOf(std::string_view id) {
    return "VertShape '" + DataError::Excerpt(id) + "'";
}

ShapeLibrary& ShapeLibrary::Instance() {
    return instance.Get();
}

ShapeLibrary ShapeLibrary::FromText(std::string_view text, std::string_view fileName) {
    ShapeLibrary lib;
    lib.InitFromText(text, fileName);
    return lib;
}

void ShapeLibrary::Init() {
    const std::optional<std::string> text = eng::Resources::TryLoadText(ASSET_NAME);
    // Stops only when no text came back; an empty text still goes on to the parser.
    if (!text) throw eng::AssetNotFoundError("Cannot find asset file", FILE_NAME);
    InitFromText(*text, FILE_NAME);
}

void ShapeLibrary::InitFromText(std::string_view text, std::string_view fileName) {
    const pugi::xml_document doc = LibraryXml::ParseLibraryDocument(text, fileName);
    const std::vector<pugi::xml_node> records = LibraryXml::FindAllElements(doc, "VertShape");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string id = LibraryXml::ReadRecordId(records[i], fileName, i);
        const std::string record = RecordOf(id);
        // Checked before the verts are read so a repeated ID is reported as such even when
        // the repeat is also broken in other ways.
        if (library.count(id) != 0) {
            throw DataError(
                "An item with the same key has already been added. Key: " + DataError::Excerpt(id),
                std::string(fileName), record, "attribute ID");
        }
        std::vector<Vector2> vertices = LibraryXml::ReadVerts(records[i], fileName, record);
        // The file's y axis points down; the game's points up.
        for (Vector2& v : vertices)
            v.y = -v.y;
        // Must follow the flip, since negating y reverses the winding: (0,0), (1,0), (1,1) has
        // signed area +0.5 before it and -0.5 after.
        VerticeHelper::SortClockwise(vertices);
        library.emplace(id, ShapeDef(std::move(vertices)));
    }
}

// The pointer refers to the map's own entry. Loading more shapes leaves it valid, as std::map
// never moves its nodes, but it must not outlive the library.
const ShapeDef* ShapeLibrary::getShapeById(const std::string& id) const {
    const auto it = library.find(id);
    return it == library.end() ? nullptr : &it->second;
}

}  // namespace game
