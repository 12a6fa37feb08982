#pragma once

// Reading helpers shared by the shape and jagged-edge libraries: both files are lists of
// records with an `ID` and `vert` children holding `x` and `y`.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Vector2.h"
#include "game/shapes/LibraryDataError.h"
#include "game/common/XmlExtensions.h"
#include "game/shapes/XmlFormatError.h"

namespace game::internal {

// Parses `text` as XML or throws LibraryDataError naming the file and the byte offset.
inline pugi::xml_document ParseLibraryDocument(std::string_view text, std::string_view fileName) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        const std::string where = "offset " + std::to_string(result.offset);
        throw LibraryDataError(
            std::string(fileName) + ": not well-formed XML at " + where + ": " + result.description(),
            std::string(fileName), where);
    }
    return doc;
}

// Every element named `elementName` in document order, wherever it stands.
inline std::vector<pugi::xml_node> FindAllElements(const pugi::xml_document& doc, const char* elementName) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node n = doc.first_child(); n;) {
        if (n.type() == pugi::node_element && std::string_view(n.name()) == elementName) found.push_back(n);
        // Depth-first, pre-order walk without recursion.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n) n = n.next_sibling();
    }
    return found;
}

// A record's `ID`; a record without one cannot be referred to and is a data error.
inline std::string ReadRecordId(const pugi::xml_node& record, std::string_view fileName, std::size_t index) {
    if (!record.attribute("ID")) {
        const std::string field =
            std::string(record.name()) + " #" + std::to_string(index + 1) + " attribute ID";
        throw LibraryDataError(std::string(fileName) + ": " + field + " is missing", std::string(fileName),
                               field);
    }
    return XmlExtensions::GetStringAttribute(record, "ID", "");
}

// One coordinate of a `vert`: present and a finite number, or a LibraryDataError naming
// the file, the record, the vert (1-based) and the attribute.
inline float ReadCoordinate(const pugi::xml_node& vert, const char* attributeName, std::string_view fileName,
                            const std::string& recordLabel, std::size_t vertIndex) {
    const std::string field =
        recordLabel + " vert " + std::to_string(vertIndex + 1) + " attribute " + attributeName;
    const auto fail = [&](const std::string& what) {
        throw LibraryDataError(std::string(fileName) + ": " + field + " " + what, std::string(fileName),
                               field);
    };
    if (!vert.attribute(attributeName)) fail("is missing");
    float value = 0.0f;
    try {
        value = XmlExtensions::GetFloatAttribute(vert, attributeName, 0.0f);
    } catch (const XmlFormatError& e) {
        fail("is not a number: '" + e.value() + "'");
    }
    if (!std::isfinite(value))
        fail("is not a finite number: '" + std::string(vert.attribute(attributeName).value()) + "'");
    return value;
}

// The `vert` children of a record, in document order, as read from the file (no flip).
inline std::vector<eng::Vector2> ReadVerts(const pugi::xml_node& record, std::string_view fileName,
                                           const std::string& recordLabel) {
    std::vector<eng::Vector2> verts;
    std::size_t index = 0;
    for (pugi::xml_node v = record.child("vert"); v; v = v.next_sibling("vert"), ++index) {
        const float x = ReadCoordinate(v, "x", fileName, recordLabel, index);
        const float y = ReadCoordinate(v, "y", fileName, recordLabel, index);
        verts.emplace_back(x, y);
    }
    return verts;
}

}  // namespace game::internal
