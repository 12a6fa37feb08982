#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Vector2.h"

namespace game {

// Reading helpers for the game's XML catalogues. The shape and jagged-edge libraries are
// lists of records with an `ID` and `vert` children holding `x` and `y`. Every fault is a
// DataError naming the file, the record and the field.
class LibraryXml {
  public:
    // Bounds on every XML document the game reads. Catalogues are a few kilobytes and a few
    // levels deep; anything far beyond is a broken or hostile file and is refused before it
    // costs time or memory.
    static constexpr std::size_t MAX_FILE_BYTES = 16u * 1024u * 1024u;
    static constexpr int MAX_NESTING = 64;
    // Coordinates of shapes and profiles, in the file's own units: far beyond any block, and
    // small enough that a scaled or repeated point stays a finite float the renderer can draw.
    static constexpr float MAX_COORDINATE = 1e6f;

    // Parses `text` as XML, or throws naming the file and the byte offset. A text above
    // MAX_FILE_BYTES is refused unread, a document nested deeper than MAX_NESTING after
    // parsing (the parse itself does not recurse).
    static pugi::xml_document ParseLibraryDocument(std::string_view text, std::string_view fileName);

    // The two bounds on their own, for readers that word their parse errors themselves.
    static void CheckDocumentSize(std::string_view text, std::string_view fileName);
    static void CheckNesting(const pugi::xml_document& doc, std::string_view fileName);

    // Every element named `elementName` in document order, wherever it stands.
    static std::vector<pugi::xml_node> FindAllElements(const pugi::xml_document& doc,
                                                       const char* elementName);

    // A record's `ID`; a record without one cannot be referred to and is a data error.
    // `index` is the record's place among its kind (0-based; 1-based in the message).
    static std::string ReadRecordId(const pugi::xml_node& record, std::string_view fileName,
                                    std::size_t index);

    // One coordinate of a `vert`: present, a finite number and within +-MAX_COORDINATE, or an
    // error naming the file, the record, the vert (1-based) and the attribute.
    static float ReadCoordinate(const pugi::xml_node& vert, const char* attributeName,
                                std::string_view fileName, const std::string& recordLabel,
                                std::size_t vertIndex);

    // The `vert` children of a record, in document order, as read from the file (no flip).
    static std::vector<eng::Vector2> ReadVerts(const pugi::xml_node& record, std::string_view fileName,
                                               const std::string& recordLabel);
};

}  // namespace game
